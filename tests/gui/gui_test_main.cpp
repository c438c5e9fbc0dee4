// Main of the GUI tests: a temporary home for everything the toolkit, WebKit and
// the program write, then the toolkit, then the tests.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "easyencrypt/encrypt.h"
#include "gui_test.h"
#include "ui/statora_app.h"

namespace guitest {

namespace {
// The path is a function-local static, so main can remove the folder at exit. It stays empty until
// makeHermeticHome runs.
std::string& home() {
    static std::string path;
    return path;
}

// mkdtemp replaces the XXXXXX in the buffer itself, hence pattern.data(). HOME and the three XDG
// folders then point inside the new folder, so nothing touches the real user's files; without a
// folder, the program aborts.
void makeHermeticHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "statora-gui-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    home() = pattern;
    setenv("HOME", pattern.c_str(), 1);
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        const std::string folder = pattern + "/" + name;
        std::filesystem::create_directories(folder);
        setenv(name, folder.c_str(), 1);
    }
    const std::string runtime = pattern + "/runtime";
    std::filesystem::create_directories(runtime);
    // The XDG base directory spec requires the runtime folder to be readable and writable by its
    // owner only.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);
}

// The reader's start-up handler for exceptions, without its main window.
class TestApp : public Statora {
public:
    bool OnInit() override { return true; }
};
}  // namespace

// HOME is redirected before the toolkit starts, so this folder lies inside the temporary home.
std::string userDataDir() { return wxStandardPaths::Get().GetUserDataDir().utf8_string(); }

// Removing the whole folder means a test never reads a database left by an earlier test. The
// returned file is not created here.
std::string freshDatabasePath() {
    std::filesystem::remove_all(userDataDir());
    std::filesystem::create_directories(userDataDir());
    return userDataDir() + "/misc.dat";
}

core::InstallationSettings fixtureSettings() {
    core::InstallationSettings s;
    s.updateServerUrl = "http://127.0.0.1:9";
    s.webSiteAddress = "www.example.org";
    s.androidAppsUrl = "https://example.org/android";
    s.iosAppsUrl = "https://example.org/ios";
    s.feedbackMailAddress = "feedback@example.org";
    // The content key of LawFixture ("Kq7Lw2") under the key "Tobias".
    s.defaultLawNameKey = "Tobias";
    s.strDefaultLawName = easyencrypt::encrypt(easyencrypt::encrypt("Kq7Lw2", "Tobias"), "Tobias");
    return s;
}

// Each pass handles queued events, then every native event waiting, then idle processing, then
// sleeps 5 ms. The final done() call counts a condition that turned true on the last pass. The
// loop needs the active event loop that main installs.
bool runEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        wxTheApp->ProcessPendingEvents();
        while (wxEventLoopBase::GetActive()->Pending()) wxEventLoopBase::GetActive()->Dispatch();
        wxTheApp->ProcessIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

// Unlike runEventsUntil, this never forces idle processing; each DispatchTimeout waits up to 10 ms
// for a single event.
bool runToolkitLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end)
        wxEventLoopBase::GetActive()->DispatchTimeout(10);
    return done();
}

// The event runs synchronously through the button's handlers and then its parents', with no native
// click involved.
void click(wxWindow* button) {
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

void runEventsFor(std::chrono::milliseconds time) {
    runEventsUntil([] { return false; }, time);
}

// Choices are tried in order: a queued step, then the handler, then recording. Message boxes
// always skip to recording. Returning wxID_NONE lets the dialog run modally for real, and
// CallAfter makes the step run inside that modal loop. A step that leaves the dialog open gets a
// Cancel so the test cannot hang.
int DialogRecorder::Enter(wxDialog* dialog) {
    auto* box = dynamic_cast<wxMessageDialog*>(dialog);
    if (box == nullptr && !steps_.empty()) {
        ++dialogsRun_;
        Step step = std::move(steps_.front());
        steps_.pop_front();
        dialog->CallAfter([dialog, step] {
            step(dialog);
            if (dialog->IsModal()) {
                ADD_FAILURE() << "the step left the dialog open: " << dialog->GetTitle();
                dialog->EndModal(wxID_CANCEL);
            }
        });
        return wxID_NONE;
    }
    if (box == nullptr && onShow_) {
        ++dialogsRun_;
        wxTheApp->CallAfter([this, dialog] { onShow_(dialog); });
        return wxID_NONE;
    }
    // A dialog other than a message box has no message, so its title fills both fields and its
    // window style stands in for the box style.
    Shown entry{dialog->GetTitle(), dialog->GetTitle(), dialog->GetWindowStyle()};
    if (box != nullptr) {
        entry.message = box->GetMessage();
        entry.style = box->GetMessageDialogStyle();
    }
    shown_.push_back(entry);
    // With nothing queued, a yes/no box gets wxID_NO and any other gets wxID_OK.
    if (answers_.empty()) return entry.style & wxYES_NO ? wxID_NO : wxID_OK;
    const int id = answers_.front();
    answers_.pop_front();
    return id;
}

class LogRecorder::Target : public wxLog {
public:
    std::vector<wxString> lines;

protected:
    void DoLogRecord(wxLogLevel, const wxString& msg, const wxLogRecordInfo&) override {
        lines.push_back(msg);
    }
};

// target_ is declared before previous_, so it already exists when it is handed to SetActiveTarget,
// which returns the old target to restore later.
LogRecorder::LogRecorder() : target_(new Target), previous_(wxLog::SetActiveTarget(target_)) {}

// Restoring the previous target hands back this recorder's target, which is then deleted.
LogRecorder::~LogRecorder() { delete wxLog::SetActiveTarget(previous_); }

const std::vector<wxString>& LogRecorder::lines() const { return target_->lines; }

}  // namespace guitest

namespace {
// Asserts must not open a dialog that waits for a click nobody makes.
void failOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
    ADD_FAILURE() << "wx assertion " << cond << " " << msg << " in " << func << " at " << file
                  << ":" << line;
}
}  // namespace

// Test flags are parsed first. The temporary home is set up before the toolkit starts, so the
// toolkit reads the redirected environment. If start-up or OnInit fails, main returns 2. The tests
// run without the app's main loop, so an event loop is created and made active for the helpers,
// and it is removed again before the toolkit is torn down.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    guitest::makeHermeticHome();
    wxSetAssertHandler(failOnAssert);
    wxApp::SetInstance(new guitest::TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 2;
    wxEventLoopBase* loop = wxTheApp->GetTraits()->CreateEventLoop();
    wxEventLoopBase::SetActive(loop);
    const int result = RUN_ALL_TESTS();
    wxEventLoopBase::SetActive(nullptr);
    delete loop;
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::error_code ignored;
    // The error_code overload keeps a failed cleanup from throwing, so the test result is still
    // returned.
    std::filesystem::remove_all(guitest::home(), ignored);
    return result;
}
