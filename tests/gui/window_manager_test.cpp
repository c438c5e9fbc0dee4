// The main window started as the reader starts it, shown and then maximised,
// under a window manager (openbox, skipped when it is not installed), then
// restored.
#include "window_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/display.h>
#include <wx/weakref.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gui_test.h"
#include "support/law_fixture.h"
#include "ui/installation.h"
#include "ui/my_frame.h"

namespace {
// What this process writes to standard error while it lives.
class StandardErrorCapture {
public:
    StandardErrorCapture()
        : path_(std::filesystem::temp_directory_path() / "statora-stderr-XXXXXX") {
        std::string name = path_.string();
        const int file = mkstemp(name.data());
        path_ = name;
        std::fflush(stderr);
        saved_ = dup(2);
        dup2(file, 2);
        close(file);
    }
    ~StandardErrorCapture() {
        restore();
        std::filesystem::remove(path_);
    }
    std::string text() {
        restore();
        std::ifstream in(path_);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }
    std::filesystem::path path_;
    int saved_ = -1;
};
}  // namespace

TEST(WindowManagerTest, StartsMaximisedWithoutGtkWarningsAndRestoresToTwoThirdsOfTheDisplay) {
    if (!guitest::WindowManager::installed()) GTEST_SKIP() << "openbox is not installed";
    LawFixture law(guitest::freshDatabasePath());
    ui::setInstallationSettings(guitest::fixtureSettings());
    guitest::WindowManager manager;
    ASSERT_TRUE(guitest::runEventsUntil(guitest::WindowManager::running));

    wxWeakRef<MyFrame> frame;
    std::string written;
    {
        StandardErrorCapture capture;
        frame = new MyFrame();
        frame->Show(true);
        frame->Maximize(true);
        EXPECT_TRUE(guitest::runEventsUntil([&] { return frame->IsMaximized(); }));
        guitest::runEventsFor(std::chrono::milliseconds(500));
        written = capture.text();
    }
    EXPECT_EQ(written.find("Gtk-"), std::string::npos) << written;

    frame->Maximize(false);
    const wxRect area = wxDisplay(frame.get()).GetClientArea();
    const wxSize restored(area.width * 2 / 3, area.height * 2 / 3);
    // The window manager's frame counts in the size, or not, as wxGTK learns of it.
    EXPECT_TRUE(guitest::runEventsUntil([&] {
        const wxSize size = frame->GetSize();
        return !frame->IsMaximized() && std::abs(size.x - restored.x) <= 10 &&
               std::abs(size.y - restored.y) <= 40;
    })) << "restored to "
        << frame->GetSize().x << " x " << frame->GetSize().y << ", not about " << restored.x
        << " x " << restored.y;
    guitest::destroyWindow(frame);
}
