/*
 * Tests the about dialog both when built directly and when opened through the main frame's About
 * command, with its page written into a temporary working directory. ErrorLog captures error-level
 * messages for the fixture's lifetime, so tests can assert that a missing page is logged. Once a
 * test has written a page, TearDown turns any logged error into a failure. Browser launches are
 * recorded in launched instead of opening anything. The command tests seed the zoom through store,
 * and because pages load asynchronously, shownText pumps events until the web view yields body
 * text.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/log.h>
#include <wx/weakref.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "gui_test.h"
#include "include/constants.h"
#include "platform/browser.h"
#include "support/law_fixture.h"
#include "support/temp_dir.h"
#include "support/working_directory.h"
#include "ui/custom_dialog.h"
#include "ui/installation.h"
#include "ui/my_frame.h"

using guitest::childrenOf;
using guitest::click;
using guitest::DialogRecorder;

namespace {

// Each Feedback click is expected to pass exactly this link to the browser launcher, once per
// click.
const char kMailLink[] = "mailto:feedback@example.org?subject=Statora-Feedback";

// Error messages logged while it lives, in place of the toolkit's log window.
class ErrorLog : public wxLog {
public:
    // The replaced target is kept at construction so the destructor can put it back, and later
    // tests log as before.
    ErrorLog() : previous_(wxLog::SetActiveTarget(this)) {}
    ~ErrorLog() override { wxLog::SetActiveTarget(previous_); }
    const std::vector<wxString>& errors() const { return errors_; }

protected:
    // wxLogLevel values fall as severity rises, so this keeps fatal errors and errors and drops
    // warnings, messages and debug output; nothing is forwarded to the previous target.
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override {
        if (level <= wxLOG_Error) errors_.push_back(text);
    }

private:
    wxLog* previous_;
    std::vector<wxString> errors_;
};

// front() on an empty list is undefined, so call this only on windows that hold at least one web
// view.
wxWebView* pageOf(wxWindow* dialog) { return childrenOf<wxWebView>(dialog).front(); }

// Returns the first button whose label matches exactly, or null; callers assert on the result or
// pass it straight to click.
wxButton* buttonLabelled(wxWindow* dialog, const wxString& label) {
    for (wxButton* button : childrenOf<wxButton>(dialog))
        if (button->GetLabel() == label) return button;
    return nullptr;
}

// The text of the page once it has loaded something with a body text, or what
// the page holds when the time is up.
wxString shownText(wxWebView* page) {
    wxString text;
    // Each poll pumps events for 100 ms, clears the last script result, and succeeds only when the
    // view is idle, the script ran and the text is non-empty; after 20 seconds the last text read
    // is returned, possibly empty.
    guitest::runEventsUntil(
        [&] {
            guitest::runEventsFor(std::chrono::milliseconds(100));
            text.clear();
            return !page->IsBusy() &&
                   page->RunScript(wxS("document.body ? document.body.innerText : ''"), &text) &&
                   !text.empty();
        },
        std::chrono::seconds(20));
    return text;
}

}  // namespace

// Members are built in declaration order: the temporary directory exists before the process moves
// into it, and the log target is installed before any dialog can log. Destruction runs in reverse.
class AboutDialogTest : public ::testing::Test {
protected:
    TempDir workDir;
    // The page is read from the working directory.
    WorkingDirectory inWorkDir{workDir.path()};
    ErrorLog log;
    std::vector<wxString> launched;

    void SetUp() override {
        // Known installation settings, so the dialog and the frame read predictable values.
        ui::setInstallationSettings(guitest::fixtureSettings());
        // Replaces the real browser with a recorder; TearDown clears it so later tests do not
        // write into a destroyed fixture.
        platform::setBrowserLauncher([this](const wxString& url) { launched.push_back(url); });
    }
    void TearDown() override {
        platform::setBrowserLauncher(nullptr);
        // Errors count as failures only when a page was written; the missing-page tests expect the
        // log entry and check it themselves.
        if (pageExpected)
            for (const wxString& error : log.errors()) ADD_FAILURE() << "logged: " << error;
    }

    // Without a page the missing file is logged; with one nothing is.
    bool pageExpected = false;
    void writePage(const std::string& html) {
        pageExpected = true;
        // Binary mode writes the bytes unchanged, so the UTF-8 case reaches the dialog exactly as
        // given; each call overwrites the previous page.
        std::ofstream(workDir.file("aboutus.html"), std::ios::binary) << html;
    }
};

TEST_F(AboutDialogTest, BuildsTheDialogAroundThePage) {
    writePage("<html><body><p>About</p></body></html>");
    // Built without a parent, as checked below, so nothing else will destroy it; the test calls
    // Destroy itself.
    auto* dialog = new CustomDialog(strappName, wxWEBVIEW_ZOOM_MEDIUM);
    dialog->Layout();
    // The expected title is the application name followed by a trailing space.
    EXPECT_EQ(dialog->GetTitle(), wxString("Statora "));
    EXPECT_EQ(dialog->GetSize(), wxSize(450, 350));
    EXPECT_EQ(dialog->GetParent(), nullptr);

    wxWebView* page = pageOf(dialog);
    EXPECT_EQ(page->GetPosition(), wxPoint(10, 10));
    // 430 is the dialog's 450 width less 10 on each side; with no containing sizer the page keeps
    // this fixed geometry.
    EXPECT_EQ(page->GetSize(), wxSize(430, 250));
    EXPECT_EQ(page->GetContainingSizer(), nullptr);

    wxButton* feedback = buttonLabelled(dialog, wxS("Feedback"));
    wxButton* close = buttonLabelled(dialog, wxS("CLOSE"));
    ASSERT_TRUE(feedback && close);
    for (wxButton* button : {feedback, close}) EXPECT_EQ(button->GetSize(), wxSize(70, 30));
    // One row below the page, Feedback first, centred in the dialog.
    EXPECT_EQ(feedback->GetPosition().y, close->GetPosition().y);
    EXPECT_GT(feedback->GetPosition().y, page->GetRect().GetBottom());
    EXPECT_LT(feedback->GetPosition().x, close->GetPosition().x);
    const int left = feedback->GetPosition().x;
    // GetRight is inclusive, so subtracting 1 more makes this the margin right of Close,
    // comparable with left; 4 pixels of tolerance absorbs centring round-off.
    const int right = dialog->GetClientSize().x - close->GetRect().GetRight() - 1;
    EXPECT_NEAR(left, right, 4);
    dialog->Destroy();
}

TEST_F(AboutDialogTest, ShowsThePageAsUtf8AtTheGivenZoom) {
    const struct {
        wxWebViewZoom zoom;
        const char* page;
        wxString expected;
    } cases[] = {
        {wxWEBVIEW_ZOOM_TINY,
         "<html><body><p>Gr\xC3\xB6\xC3\x9F"
         "e \xC2\xA7 3</p></body></html>",
         wxString::FromUTF8("Gr\xC3\xB6\xC3\x9F"
                            "e \xC2\xA7 3")},
        {wxWEBVIEW_ZOOM_LARGEST, "<p>Statora</p>", wxS("Statora")},
    };
    // Each case overwrites the page and opens a fresh dialog, so the zoom checked is the one
    // passed to that constructor.
    for (const auto& c : cases) {
        writePage(c.page);
        auto* dialog = new CustomDialog(strappName, c.zoom);
        dialog->Show();
        wxWebView* page = pageOf(dialog);
        EXPECT_EQ(page->GetZoom(), c.zoom);
        EXPECT_EQ(page->GetZoomType(), wxWEBVIEW_ZOOM_TYPE_LAYOUT);
        // Trim drops whitespace that innerText may append; the first case proves multibyte UTF-8
        // is decoded, not read byte by byte.
        EXPECT_EQ(shownText(page).Trim(), c.expected);
        dialog->Destroy();
    }
}

TEST_F(AboutDialogTest, TheShippedPageNamesTheProgramAndItsVersion) {
    // Copies the shipped page instead of calling writePage, so pageExpected is set by hand on the
    // next line.
    std::filesystem::copy_file(STATORA_ABOUT_PAGE, workDir.file("aboutus.html"));
    pageExpected = true;
    auto* dialog = new CustomDialog(strappName, wxWEBVIEW_ZOOM_MEDIUM);
    dialog->Show();
    // The name and the version constant must appear joined in the rendered text.
    EXPECT_TRUE(shownText(pageOf(dialog)).Contains(strappName + APP_VERSION));
    dialog->Destroy();
}

TEST_F(AboutDialogTest, AMissingPageIsLoggedAndLeavesThePageEmpty) {
    auto* dialog = new CustomDialog(strappName, wxWEBVIEW_ZOOM_MEDIUM);
    dialog->Show();
    // A fixed 300 ms gives the failed load time to log; pageExpected stays false, so TearDown
    // accepts the error.
    guitest::runEventsFor(std::chrono::milliseconds(300));
    ASSERT_FALSE(log.errors().empty());
    EXPECT_TRUE(log.errors()[0].Contains(wxS("aboutus.html"))) << log.errors()[0];
    // Starts as a sentinel, so the check proves the script replaced it with an empty body.
    wxString text = wxS("unset");
    EXPECT_TRUE(
        pageOf(dialog)->RunScript(wxS("document.body ? document.body.innerText : ''"), &text));
    EXPECT_EQ(text, wxString());
    dialog->Destroy();
}

// Adds a database and the main frame for the About menu command; each step queued with then acts
// on the dialog the command shows.
class AboutCommandTest : public AboutDialogTest {
protected:
    std::unique_ptr<LawFixture> law;
    wxWeakRef<MyFrame> frame;
    DialogRecorder dialogs;

    void SetUp() override {
        AboutDialogTest::SetUp();
        // A fresh database per test, created before the frame so the frame reads it.
        law = std::make_unique<LawFixture>(guitest::freshDatabasePath());
        frame = new MyFrame();
        frame->Show();
    }
    void TearDown() override {
        // The frame goes first, before the base TearDown resets the launcher and reports logged
        // errors.
        guitest::destroyWindow(frame);
        AboutDialogTest::TearDown();
    }

    void store(const char* size) {
        // Deleting first keeps the table at one row, so the zoom read is the value just stored.
        law->exec("delete from ldgq2rb2781r");
        law->exec("insert into ldgq2rb2781r values (?)", {std::string(size)});
    }
    void about(DialogRecorder::Step step) {
        dialogs.then(std::move(step));
        // Sends the menu command straight to the frame. The step must be queued before this call,
        // because the dialog runs modally inside it.
        wxCommandEvent menu(wxEVT_MENU, wxID_ABOUT);
        frame->HandleWindowEvent(menu);
    }
};

TEST_F(AboutCommandTest, FeedbackMailsAndStaysOpenCloseEndsTheDialog) {
    writePage("<p>About</p>");
    store("LARGEST");
    wxWeakRef<wxDialog> shown;
    bool openAfterFeedback = false;
    about([&](wxDialog* dialog) {
        shown = dialog;
        EXPECT_EQ(dialog->GetTitle(), wxString("Statora "));
        EXPECT_EQ(pageOf(dialog)->GetZoom(), wxWEBVIEW_ZOOM_LARGEST);
        click(buttonLabelled(dialog, wxS("Feedback")));
        // The second click shows Feedback neither ends nor disables the dialog, since it must
        // launch the link again.
        click(buttonLabelled(dialog, wxS("Feedback")));
        // Read inside the modal loop, before CLOSE ends it.
        openAfterFeedback = dialog->IsModal();
        click(buttonLabelled(dialog, wxS("CLOSE")));
    });
    EXPECT_TRUE(openAfterFeedback);
    EXPECT_EQ(launched, (std::vector<wxString>{kMailLink, kMailLink}));
    // shown is a weak reference, so it turns null only once the dialog is destroyed, not merely
    // hidden.
    EXPECT_TRUE(guitest::runEventsUntil([&] { return !shown; })) << "dialog not destroyed";
}

TEST_F(AboutCommandTest, EachOpeningTakesTheZoomStoredAtThatMoment) {
    writePage("<p>About</p>");
    std::vector<wxWebViewZoom> zooms;
    // Storing between openings shows the zoom is read each time the command runs: TINY first, then
    // LARGE.
    for (const char* size : {"TINY", "LARGE"}) {
        store(size);
        about([&](wxDialog* dialog) {
            zooms.push_back(pageOf(dialog)->GetZoom());
            dialog->Close();  // the title bar's close box
        });
    }
    EXPECT_EQ(zooms, (std::vector<wxWebViewZoom>{wxWEBVIEW_ZOOM_TINY, wxWEBVIEW_ZOOM_LARGE}));
    EXPECT_EQ(dialogs.dialogsRun(), 2);
}

TEST_F(AboutCommandTest, WithoutThePageTheDialogStillWorks) {
    store("MEDIUM");
    about([&](wxDialog* dialog) {
        click(buttonLabelled(dialog, wxS("Feedback")));
        click(buttonLabelled(dialog, wxS("CLOSE")));
    });
    EXPECT_EQ(dialogs.dialogsRun(), 1);
    EXPECT_EQ(launched, std::vector<wxString>{kMailLink});
    // No page was written, so this logged error is expected; the buttons and the launcher still
    // work.
    EXPECT_FALSE(log.errors().empty());
}
