#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/image.h>

#include "core/act_search.h"
#include "core/catalogue.h"
#include "core/law_keys.h"
#include "sample_frame.h"
#include "search_dialog_driver.h"
#include "ui/installation.h"

namespace {
const char kCountry[] = "Mozilla Foundation";
const char kAct[] = "Mozilla Public License, Version 2.0";

wxString lastLine(const guitest::LogRecorder& log) {
    return log.lines().empty() ? wxString() : log.lines().back();
}
}  // namespace

class SearchTest : public SampleFrameTest {
protected:
    void openSearch() {
        wxCommandEvent menu(wxEVT_MENU, ID_MENU_SEARCH_ACT);
        frame->HandleWindowEvent(menu);
    }
    void findInPage(const wxString& text) {
        findField()->SetValue(text);
        wxCommandEvent search(wxEVT_SEARCH, ID_SEARCH_IND_SEC);
        search.SetEventObject(findField());
        findField()->HandleWindowEvent(search);
    }
    // As Enter in the find field: the event waits for the event loop.
    void queueFindInPage(const wxString& text) {
        findField()->SetValue(text);
        wxCommandEvent search(wxEVT_SEARCH, ID_SEARCH_IND_SEC);
        search.SetEventObject(findField());
        findField()->GetEventHandler()->AddPendingEvent(search);
    }
    int countOnPage(const char* lowerCaseText) {
        return wxAtoi(script(wxString::Format(
            "String((document.body.innerText.toLowerCase().match(/%s/g) || []).length)",
            lowerCaseText)));
    }
    // How many pixels of the page view the screen shows in the yellow of the
    // highlighted matches, once the view shows the page's text and has had
    // time to paint.
    int yellowOnScreen() {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
        const std::string file = guitest::userDataDir() + "/page.png";
        int yellow = 0, dark = 0;
        for (int attempt = 0; attempt < 20 && dark == 0; ++attempt) {
            guitest::runEventsFor(std::chrono::milliseconds(300));
            const wxRect area = page()->GetScreenRect();
            const std::string command =
                wxString::Format("import -window root -crop %dx%d+%d+%d %s", area.width,
                                 area.height, area.x, area.y, file)
                    .ToStdString();
            if (std::system(command.c_str()) != 0) {
                ADD_FAILURE() << command;
                return -1;
            }
            const wxImage shot(file, wxBITMAP_TYPE_PNG);
            yellow = dark = 0;
            for (int y = 0; y < shot.GetHeight(); ++y)
                for (int x = 0; x < shot.GetWidth(); ++x) {
                    const int r = shot.GetRed(x, y), g = shot.GetGreen(x, y),
                              b = shot.GetBlue(x, y);
                    yellow += r > 0xf0 && g > 0xf0 && b < 0x10;  // #ffff00 of page_finder.js
                    dark += r + g + b < 0x60;                    // the page's text
                }
        }
        EXPECT_GT(dark, 0) << "the view does not show the page";
        return yellow;
    }
    // How many matches the page shows highlighted.
    int marks() {
        return wxAtoi(script("var h = CSS.highlights.get('statora-find'); String(h ? h.size : 0)"));
    }
};

TEST_F(SearchTest, WithoutAViewedActBothSayWhatIsMissing) {
    openSearch();
    findInPage("licence");
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].message,
              wxString("Please Select Country and Act and click on View Data"));
    EXPECT_EQ(dialogs.shown()[1].message, wxString("Please Select Country and Act"));
}

TEST_F(SearchTest, FindInPageCountsStepsAndEnds) {
    showSection(kCountry, kAct, {"1.", "1.1"});
    const int count = countOnPage("contribut");
    ASSERT_GE(count, 2);

    guitest::LogRecorder log;
    findInPage("CONTRIBUT");
    EXPECT_EQ(lastLine(log), wxString::Format("Matches: %d ", count));
    EXPECT_EQ(marks(), count);
    for (int position = 1; position < count; ++position) {
        findInPage("CONTRIBUT");
        EXPECT_EQ(lastLine(log), wxString::Format("Matches: %d ", position));
    }
    EXPECT_TRUE(dialogs.shown().empty());
    findInPage("CONTRIBUT");  // past the last: no wrap-around
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].message, wxString("Search not found"));

    findInPage("no such words here");
    EXPECT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(marks(), 0);
}

TEST_F(SearchTest, AFindThatComesWhileOneRunsRunsAfterIt) {
    showSection(kCountry, kAct, {"1.", "1.1"});
    const int count = countOnPage("contribut");
    ASSERT_GE(count, 2);

    guitest::LogRecorder log;
    queueFindInPage("contribut");  // Enter twice, quickly
    queueFindInPage("contribut");
    guitest::runEventsUntil([&] { return log.lines().size() >= 2 || !dialogs.shown().empty(); });
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.shown().front().message;
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], wxString::Format("Matches: %d ", count));
    EXPECT_EQ(log.lines()[1], wxString("Matches: 1 "));
}

// The toolkit's log shows its messages in a message box when it goes idle.
TEST_F(SearchTest, TheMatchCountShowsWithoutFurtherInput) {
    showSection(kCountry, kAct, {"1.", "1.1"});
    const int count = countOnPage("contribut");
    findInPage("contribut");
    ASSERT_TRUE(guitest::runToolkitLoopUntil([&] { return !dialogs.shown().empty(); },
                                             std::chrono::seconds(2)));
    EXPECT_EQ(dialogs.shown().back().message, wxString::Format("Matches: %d ", count));

    // The same after a section chosen in the search within the act.
    SearchDialogDriver driver(dialogs);
    driver.onShow = [](SearchDialogDriver::Controls& c) {
        c.search("Larger Work");
        c.list->SelectRow(0);
        c.press(c.view);
    };
    openSearch();
    ASSERT_TRUE(driver.ran);
    ASSERT_TRUE(guitest::runToolkitLoopUntil(
        [&] { return dialogs.shown().back().message.StartsWith("Matches: "); },
        std::chrono::seconds(5)))
        << dialogs.shown().back().message;
    EXPECT_EQ(dialogs.shown().back().message,
              wxString::Format("Matches: %d for \"Larger Work\"", marks()));
}

TEST_F(SearchTest, TheDialogListsSearchesAndShowsTheChosenSection) {
    showSection(kCountry, kAct, {"1.", "1.1"});
    const std::string table = "ue3zbagl3q";
    const std::string key = core::deriveActKey(
        core::GetMasterDBNameInApp(db, core::getDefaultLawName(ui::installationSettings()),
                                   kCountry, kAct),
        core::getDefaultLawName(ui::installationSettings()));
    const auto all = core::listSections(db, table, key);
    const auto matching = core::searchSections(db, table, key, "Larger Work");
    ASSERT_GT(matching.size(), 1u);  // the last row is not the first

    SearchDialogDriver driver(dialogs);
    driver.onShow = [&](SearchDialogDriver::Controls& c) {
        EXPECT_EQ(c.list->GetItemCount(), static_cast<int>(all.size()));
        EXPECT_EQ(c.box->GetValue(), wxString("Search..."));
        c.search("Larger Work");
        ASSERT_EQ(c.list->GetItemCount(), static_cast<int>(matching.size()));
        for (std::size_t row = 0; row < matching.size(); ++row)
            EXPECT_EQ(c.list->GetTextValue(static_cast<unsigned>(row), 0),
                      wxString::FromUTF8(matching[row].text));
        c.press(c.view);  // nothing selected yet: the dialog stays
        // A new search drops the selection with the rows.
        c.list->SelectRow(0);
        c.search("Larger Work");
        EXPECT_EQ(c.list->GetSelectedRow(), wxNOT_FOUND);
        c.list->SelectRow(static_cast<unsigned>(matching.size() - 1));
        c.press(c.view);
    };
    guitest::LogRecorder log;
    openSearch();
    ASSERT_TRUE(driver.ran);

    ASSERT_GE(dialogs.shown().size(), 3u);
    const wxString counted = wxString::Format("Total %i Records Found For \"Larger Work\"",
                                              static_cast<int>(matching.size()));
    EXPECT_EQ(dialogs.shown()[0].message, counted);
    EXPECT_EQ(dialogs.shown()[1].message, wxString("Please Select Act to view data."));
    EXPECT_EQ(dialogs.shown()[2].message, counted);
    // The find runs once the chosen section's page has loaded.
    ASSERT_TRUE(guitest::runEventsUntil([&] { return lastLine(log).StartsWith("Matches: "); }))
        << "log: " << lastLine(log) << " dialogs: " << dialogs.shown().size() << " "
        << dialogs.shown().back().message;
    EXPECT_EQ(title(), wxString::FromUTF8(matching.back().text).AfterLast('.'));
    EXPECT_EQ(lastLine(log), wxString::Format("Matches: %d for \"Larger Work\"", marks()));
    EXPECT_GT(marks(), 0);
}

TEST_F(SearchTest, CloseLeavesThePageAsItWas) {
    showSection(kCountry, kAct, {"1.", "1.1"});
    const wxString shown = title();
    SearchDialogDriver driver(dialogs);
    driver.onShow = [](SearchDialogDriver::Controls& c) { c.press(c.close); };
    openSearch();
    ASSERT_TRUE(driver.ran);
    guitest::runEventsFor(std::chrono::milliseconds(200));
    EXPECT_EQ(title(), shown);
    EXPECT_TRUE(dialogs.shown().empty());
}

// What the screen shows, not only what the page's script holds: nothing that
// an earlier find highlighted stays painted (WebKitGTK does not repaint every
// area of a highlight that is dropped).
TEST_F(SearchTest, NothingOfAnEarlierFindStaysOnScreen) {
    showSection(kCountry, kAct, {"1.", "1.1"});
    const struct {
        const char* needle;
        bool yellow;  // whether matches other than the selected one are shown
    } steps[] = {
        {"contribut", true}, {"Contributor\"", false},  // a single match: the selected one
        {"contribut", true}, {"no such words here", false}, {"contribut", true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.needle);
        findInPage(step.needle);
        const int yellow = yellowOnScreen();
        EXPECT_EQ(yellow > 0, step.yellow) << yellow << " yellow pixels";
    }
    // A new page in the view: none of the old page's highlighting.
    openSection({"1.", "1.2"});
    EXPECT_EQ(yellowOnScreen(), 0);
}
