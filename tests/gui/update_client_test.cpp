/*
 * Drives the main window's update checks through its menu commands against a local update server.
 * Each test checks what is requested, what the law database then holds, which message boxes show
 * and what is logged. Every test gets a fresh law database and a window whose settings point at
 * the server. Replies are registered with serve before a command is sent, and settled then runs
 * events until no web request is active, so the assertions read finished results. Message boxes
 * are recorded rather than shown, with their answers queued beforehand, and opening a web address
 * only appends it to opened.
 */
#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/weakref.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/update_protocol.h"
#include "gui_test.h"
#include "platform/browser.h"
#include "support/law_fixture.h"
#include "support/log_recorder.h"
#include "support/update_server.h"
#include "ui/installation.h"
#include "ui/my_frame.h"
#include "updates/progress.h"
#include "updates/web_request.h"

namespace {
// Without a stored version the database check asks about version 1 (see TheStoredVersionIsSent),
// and scripts that leave DbVersion alone keep later checks on this same path.
const std::string kCheck1 = core::databaseVersionCheckPath(1);
const std::string kSoftware = core::softwareVersionCheckPath("5.4");
const std::string kScript7 = core::databaseScriptPath(7);

const wxString kNoActUpdates =
    "No Act/Law Updates available. Please try again later. \n\nvisit www.example.org to get "
    "latest product updates and information.";
const wxString kNoSoftwareUpdates =
    "No Software Updates available. Please try again later. \n\nvisit www.example.org to get "
    "latest product updates and information.";
const wxString kNewVersion = "A New Version is now available. Do you wish to download?";

// True when the style carries any of the four standard icons; most boxes here are expected to
// carry none.
bool hasIcon(long style) {
    return style & (wxICON_EXCLAMATION | wxICON_HAND | wxICON_QUESTION | wxICON_INFORMATION);
}
}  // namespace

class UpdateClientTest : public ::testing::Test {
protected:
    std::unique_ptr<LawFixture> law;
    UpdateServer server;
    wxWeakRef<MyFrame> frame;
    guitest::DialogRecorder dialogs;
    LogRecorder log;
    std::vector<wxString> opened;

    // The browser launcher is replaced before the window exists, so a Yes answer only records the
    // address; TearDown clears it again.
    void SetUp() override {
        law = std::make_unique<LawFixture>(guitest::freshDatabasePath());
        useServer(server.address());
        platform::setBrowserLauncher([this](const wxString& url) { opened.push_back(url); });
        frame = new MyFrame();
        frame->Show();
    }

    // A test that leaves a request running fails here, before the window is destroyed.
    void TearDown() override {
        EXPECT_TRUE(settled());
        platform::setBrowserLauncher(nullptr);
        guitest::destroyWindow(frame);
    }

    // Only the update server address differs from the fixture's settings; tests call this again
    // mid-test to aim later requests at a refusing or missing address.
    void useServer(const std::string& address) {
        core::InstallationSettings settings = guitest::fixtureSettings();
        settings.updateServerUrl = address;
        ui::setInstallationSettings(settings);
    }

    // Sends the command straight to the frame's handlers, as choosing the menu item would.
    void menu(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->HandleWindowEvent(event);
    }
    // Every request has been answered and handled.
    bool settled() {
        return guitest::runEventsUntil(
            [] { return updates::WebSession::GetDefault().GetActiveCount() == 0; });
    }
    void checkForActUpdates() {
        menu(ID_CHK_FOR_DATABASE_UPDATE);
        ASSERT_TRUE(settled());
    }
    std::string rows() {
        // All Name values joined with '|', e.g. "a|b" after rows a and b were inserted.
        return law->scalar("select group_concat(Name, '|') from StatoraWindowsDesktop");
    }
    std::vector<wxString> errors() {
        std::vector<wxString> found;
        for (const auto& [level, text] : log.lines())
            if (level == wxLOG_Error) found.push_back(text);
        return found;
    }
};

// Only the exact reply "no update" stops with a message; a trailing newline or another case is
// read as version 0 and fetches script 0, and a leading number, even after a space and before
// other text, names the script, so " 12 new acts" fetches script 12.
TEST_F(UpdateClientTest, TheVersionReplyDecidesWhatFollows) {
    const struct {
        std::string reply;
        std::vector<std::string> requests;
        bool message;
    } cases[] = {
        {"no update", {kCheck1}, true},
        {"no update\n", {kCheck1, core::databaseScriptPath(0)}, false},
        {"No update", {kCheck1, core::databaseScriptPath(0)}, false},
        {"7", {kCheck1, kScript7}, false},
        {"7\n", {kCheck1, kScript7}, false},
        {" 12 new acts", {kCheck1, core::databaseScriptPath(12)}, false},
    };
    // Empty scripts answer every version a reply can name, so each fetch succeeds, changes nothing
    // and keeps the stored version, and kCheck1 stays right for the next case.
    for (int version : {0, 7, 12}) server.serve(core::databaseScriptPath(version), "");
    for (const auto& c : cases) {
        // Requests and dialogs build up over the loop, so only those after these marks belong to
        // this case.
        server.clearRequests();
        const std::size_t shownBefore = dialogs.shown().size();
        server.serve(kCheck1, c.reply);
        checkForActUpdates();
        EXPECT_EQ(server.requests(), c.requests) << c.reply;
        ASSERT_EQ(dialogs.shown().size(), shownBefore + (c.message ? 1 : 0)) << c.reply;
        if (c.message) {
            const auto& box = dialogs.shown().back();
            EXPECT_EQ(box.message, kNoActUpdates);
            EXPECT_EQ(box.caption, wxString("Statora "));
            EXPECT_FALSE(hasIcon(box.style));
        }
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(UpdateClientTest, TheStoredVersionIsSent) {
    const struct {
        const char* stored;
        std::string request;
    } cases[] = {{nullptr, kCheck1}, {"5", core::databaseVersionCheckPath(5)}};
    for (const auto& c : cases) {
        if (c.stored) law->exec(std::string("insert into DBUpgrade values (") + c.stored + ")");
        server.serve(c.request, "no update");
        server.clearRequests();
        checkForActUpdates();
        EXPECT_EQ(server.requests(), std::vector<std::string>{c.request});
    }
}

TEST_F(UpdateClientTest, AScriptRunsItsStatementsAndOnlyItsOwnStatementRaisesTheVersion) {
    // Stored 5 makes the check ask about 5, and its reply keeps pointing at script 7 until a
    // script raises the version itself.
    law->exec("insert into DBUpgrade values (5)");
    server.serve(core::databaseVersionCheckPath(5), "7");
    // The first script only inserts rows, so the version stays 5 and script 7 is fetched again;
    // the second holds an empty statement between two semicolons and sets the version to 7. Rows
    // are never deleted between cases, hence a|b|c.
    const struct {
        std::string script;
        std::string rows;
        std::string version;
    } cases[] = {
        {"insert into StatoraWindowsDesktop values ('a');\n"
         "insert into StatoraWindowsDesktop values ('b');\n",
         "a|b", "5"},
        {"insert into StatoraWindowsDesktop values ('c');;"
         "update DBUpgrade set DbVersion = 7;",
         "a|b|c", "7"},
    };
    for (const auto& c : cases) {
        server.serve(kScript7, c.script);
        checkForActUpdates();
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(law->scalar("select DbVersion from DBUpgrade"), c.version);
    }
    EXPECT_TRUE(dialogs.shown().empty()) << "no message follows an update";
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(UpdateClientTest, StatementsReachTheDatabaseAsTheScriptHasThem) {
    // No version is stored and no script here raises it, so every case asks check 1 and gets
    // script 7.
    server.serve(kCheck1, "7");
    const std::string beyondAscii =
        "Gesetz \xC3\xBC"
        "ber \xC2\xA7 5 \xE2\x80\x94 \xE2\x9C\x93";
    const std::string large(100000, 'x');  // the script is larger than one piece read
    const struct {
        std::string script;
        std::string rows;
    } cases[] = {
        {"insert into StatoraWindowsDesktop values ('" + beyondAscii + "')", beyondAscii},
        {"insert into StatoraWindowsDesktop values ('caf\xE9')", "<none>"},  // not UTF-8
        {"insert into StatoraWindowsDesktop values ('" + large + "');", large},
    };
    for (const auto& c : cases) {
        // Emptied per case so the one-row query reads only this case's row.
        law->exec("delete from StatoraWindowsDesktop");
        server.serve(kScript7, c.script);
        checkForActUpdates();
        EXPECT_EQ(law->scalar("select Name from StatoraWindowsDesktop"), c.rows)
            << c.script.substr(0, 60);
    }
}

TEST_F(UpdateClientTest, TheProgressDialogsNameTheVersionBeingFetched) {
    std::vector<wxString> titles;
    // Records each progress title and hands back a Progress that shows nothing and returns true
    // from every Update and Pulse.
    updates::setProgressOpener([&titles](const wxString& title, const wxString&, int) {
        titles.push_back(title);
        struct Quiet : updates::Progress {
            bool Update(int, const wxString&) override { return true; }
            bool Pulse(const wxString&) override { return true; }
        };
        return std::make_unique<Quiet>();
    });
    // Stored 3 and reply 7 give a title naming 7 twice, not the stored 3.
    law->exec("insert into DBUpgrade values (3)");
    server.serve(core::databaseVersionCheckPath(3), "7");
    server.serve(kScript7, "select 1;");
    checkForActUpdates();
    // The opener holds the local titles vector by reference, so it is cleared before that vector
    // goes away.
    updates::setProgressOpener(nullptr);
    EXPECT_EQ(titles, (std::vector<wxString>{"Downloading V (7 of 7) database",
                                             "Please do not close this window..."}));
}

TEST_F(UpdateClientTest, FailedRequestsAreLoggedAndOnlyTheSoftwareCheckSaysSo) {
    // Stored 2 leads to script 7, served with status 500; stored 3 leads to script 8, which is
    // never served. The other cases fail before any script: a refused address, or a base under
    // which no check is found.
    server.serve("/statoradesktop/checkdbversion.php?checkdbversion=2", "7");
    server.serve(kScript7, UpdateServer::Reply{500, "down"});
    const struct {
        std::string name;
        std::string address;
        int menuId;
        const char* stored;
        bool unableToConnect;
    } cases[] = {
        {"refused check", UpdateServer::refusingAddress(), ID_CHK_FOR_DATABASE_UPDATE, nullptr,
         false},
        {"missing check", server.address() + "/none", ID_CHK_FOR_DATABASE_UPDATE, nullptr, false},
        {"broken script", server.address(), ID_CHK_FOR_DATABASE_UPDATE, "2", false},
        {"missing script", server.address(), ID_CHK_FOR_DATABASE_UPDATE, "3", false},
        {"refused software", UpdateServer::refusingAddress(), ID_CHK_FOR_UPDATE, nullptr, true},
        {"missing software", server.address() + "/none", ID_CHK_FOR_UPDATE, nullptr, true},
    };
    server.serve("/statoradesktop/checkdbversion.php?checkdbversion=3", "8");
    for (const auto& c : cases) {
        law->exec("delete from DBUpgrade");
        if (c.stored) law->exec(std::string("insert into DBUpgrade values (") + c.stored + ")");
        useServer(c.address);
        log.clear();
        const std::size_t shownBefore = dialogs.shown().size();
        menu(c.menuId);
        ASSERT_TRUE(settled());
        ASSERT_EQ(log.lines().size(), 1u) << c.name;
        EXPECT_EQ(log.lines()[0].first, wxLOG_Error);
        const wxString line = log.lines()[0].second;
        // Every failure, whichever check it hit, gives one error line with this prefix and some
        // detail after it.
        EXPECT_TRUE(line.StartsWith("Could not load logo: ")) << line;
        EXPECT_GT(line.size(), wxString("Could not load logo: ").size()) << c.name;
        // Only the software check shows a box, with the toolkit's default caption and no icon.
        ASSERT_EQ(dialogs.shown().size(), shownBefore + (c.unableToConnect ? 1 : 0)) << c.name;
        if (c.unableToConnect) {
            EXPECT_EQ(dialogs.shown().back().message, wxString("Unable to connect!"));
            EXPECT_EQ(dialogs.shown().back().caption, wxString(wxMessageBoxCaptionStr));
            EXPECT_FALSE(hasIcon(dialogs.shown().back().style));
        }
    }
}

TEST_F(UpdateClientTest, TheSoftwareCheckOffersOnlyAWebAddress) {
    // A query and a percent escape are expected to reach the browser unchanged.
    const std::string address = "https://example.org/statora-5.5.deb?from=5.4&x=%20";
    // Surrounding whitespace and line breaks are trimmed before the address is offered; Yes opens
    // it, No does not. "no update" with a newline, a file address and an address split by a line
    // break give one error and no box, unlike the database check, which reads a trailing newline
    // as version 0.
    const struct {
        std::string reply;
        int answer;
        std::vector<wxString> shown;
        std::vector<wxString> opened;
        std::size_t errors;
    } cases[] = {
        {"no update", wxID_OK, {kNoSoftwareUpdates}, {}, 0},
        {address, wxID_YES, {kNewVersion}, {wxString(address)}, 0},
        {address, wxID_NO, {kNewVersion}, {}, 0},
        {address + "\n", wxID_YES, {kNewVersion}, {wxString(address)}, 0},
        {"\r\n " + address + "\t\r\n", wxID_YES, {kNewVersion}, {wxString(address)}, 0},
        {"no update\n", 0, {}, {}, 1},
        {"file:///etc/passwd", 0, {}, {}, 1},
        {"https://example.org/a\nb", 0, {}, {}, 1},
    };
    for (const auto& c : cases) {
        server.serve(kSoftware, c.reply);
        // 0 marks the cases that show no box, so no answer is queued for them.
        if (c.answer != 0) dialogs.answer(c.answer);
        const std::size_t shownBefore = dialogs.shown().size();
        opened.clear();
        log.clear();
        menu(ID_CHK_FOR_UPDATE);
        ASSERT_TRUE(settled());
        std::vector<wxString> shown;
        for (std::size_t i = shownBefore; i < dialogs.shown().size(); ++i) {
            const auto& box = dialogs.shown()[i];
            shown.push_back(box.message);
            EXPECT_EQ(box.caption, wxString("Statora "));
            // Only the new-version question carries Yes/No buttons and the question icon.
            EXPECT_EQ(bool(box.style & wxYES_NO), box.message == kNewVersion);
            EXPECT_EQ(bool(box.style & wxICON_QUESTION), box.message == kNewVersion);
        }
        EXPECT_EQ(shown, c.shown) << c.reply;
        EXPECT_EQ(opened, c.opened) << c.reply;
        EXPECT_EQ(errors().size(), c.errors) << c.reply;
    }
    // Requests are never cleared here, so this is the first case's request; it pins the path and
    // version the software check sends.
    EXPECT_EQ(server.requests().front(), "/statoradesktop/statorawindows.php?version=5.4");
}

TEST_F(UpdateClientTest, ACheckAtLaunchKeepsQuietWithoutAnUpdate) {
    server.serve(kSoftware, "no update");
    // Unlike the menu command, a launch check with no update shows no box and sends only the
    // software check.
    frame->CheckForUpdateOnLaunch(1);
    ASSERT_TRUE(settled());
    EXPECT_EQ(server.requests(), std::vector<std::string>{kSoftware});
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(UpdateClientTest, ChecksUnderWayTogetherEachGetTheirOwnReply) {
    server.serve(kCheck1, "7");
    server.serve(kScript7, "insert into StatoraWindowsDesktop values ('s');");
    server.serve(kSoftware, "https://example.org/new");
    // Replies are held until both requests have arrived, so the two checks are under way at once
    // and any mix-up of replies would show.
    server.hold();
    menu(ID_CHK_FOR_UPDATE);
    menu(ID_CHK_FOR_DATABASE_UPDATE);
    ASSERT_TRUE(server.waitForRequests(2));
    server.release();
    // Queued before settled runs the events that show the new-version box.
    dialogs.answer(wxID_YES);
    ASSERT_TRUE(settled());
    const auto requests = server.requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), kScript7), 1);
    // Had the database check read the software reply, which has no leading number, it would have
    // fetched script 0, as "No update" does.
    EXPECT_EQ(std::count(requests.begin(), requests.end(), core::databaseScriptPath(0)), 0);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].message, kNewVersion);
    EXPECT_EQ(opened, std::vector<wxString>{"https://example.org/new"});
    EXPECT_EQ(rows(), "s");
}

TEST_F(UpdateClientTest, TheVersionQueryShowsTheReplyAsItCame) {
    // The reply is not read as a number: the box shows it whole.
    server.serve(kCheck1, "6 (2024-05-01)");
    frame->CheckForDBVersion();
    ASSERT_TRUE(settled());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].message, wxString("6 (2024-05-01)"));
    EXPECT_EQ(dialogs.shown()[0].caption, wxString("Statora "));
    EXPECT_FALSE(hasIcon(dialogs.shown()[0].style));
    EXPECT_EQ(server.requests(), std::vector<std::string>{kCheck1}) << "no script is fetched";

    // A refused query shows no further box and logs one error.
    useServer(UpdateServer::refusingAddress());
    frame->CheckForDBVersion();
    ASSERT_TRUE(settled());
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(UpdateClientTest, AnUpdateLeavesTheShownTreeAndPageAsTheyAre) {
    auto* tree = static_cast<wxTreeCtrl*>(frame->FindWindow(ID_TREEVIEWCTRL));
    const wxTreeItemId root = tree->AddRoot("Road Act");
    tree->AppendItem(root, "1. Roads");
    const wxTreeItemId section = tree->AppendItem(root, "2. Lanes");
    tree->Expand(root);
    tree->SelectItem(section);
    wxWebView* page = nullptr;
    // The web view must be one of the frame's direct children for the test to go on.
    for (wxWindow* child : frame->GetChildren())
        if (auto* view = dynamic_cast<wxWebView*>(child)) page = view;
    ASSERT_NE(page, nullptr);
    page->SetPage("<html><head><title>Lanes</title></head><body>2. Lanes</body></html>", "");
    ASSERT_TRUE(guitest::runEventsUntil([&] { return page->GetCurrentTitle() == "Lanes"; }));
    int navigations = 0;
    // Counts every navigation that starts; Skip lets the view go on handling it.
    page->Bind(wxEVT_WEBVIEW_NAVIGATING, [&navigations](wxWebViewEvent& event) {
        ++navigations;
        event.Skip();
    });

    server.serve(kCheck1, "7");
    server.serve(kScript7, "insert into StatoraWindowsDesktop values ('new act');");
    checkForActUpdates();
    // Gives anything the update queued for later time to run before the tree and page are checked.
    guitest::runEventsFor(std::chrono::milliseconds(100));
    ASSERT_EQ(rows(), "new act");

    // Root and both sections, with selection, title and navigation count unchanged, so the update
    // neither rebuilt the tree nor reloaded the page.
    EXPECT_EQ(tree->GetCount(), 3u);
    EXPECT_EQ(tree->GetItemText(tree->GetSelection()), wxString("2. Lanes"));
    EXPECT_EQ(page->GetCurrentTitle(), wxString("Lanes"));
    EXPECT_EQ(navigations, 0);
    EXPECT_TRUE(dialogs.shown().empty());
}
