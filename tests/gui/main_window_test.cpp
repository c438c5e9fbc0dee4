/*
 * Drives the reader's main window against a fixture database. Each test first empties the per-user
 * folder and builds a fresh database there with four catalogue rows, installs the fixture
 * settings, and then opens a MyFrame. Tests act on the window mostly by sending command events
 * straight to its handlers, then check its controls, menus, message boxes and stored reads. The
 * DialogRecorder member answers every modal dialog the window runs, and TearDown destroys whatever
 * window is left.
 */
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/weakref.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "easyencrypt/encrypt.h"
#include "gui_test.h"
#include "platform/browser.h"
#include "platform/message_box.h"
#include "support/law_fixture.h"
#include "ui/installation.h"
#include "ui/my_frame.h"
#include "ui/stored_text.h"

using guitest::childrenOf;
using guitest::DialogRecorder;

namespace {
// Copies the box's entries in display order, so a test can compare the whole list, order included,
// in one check.
std::vector<wxString> itemsOf(wxComboBox* box) {
    std::vector<wxString> items;
    for (unsigned i = 0; i < box->GetCount(); ++i) items.push_back(box->GetString(i));
    return items;
}

}  // namespace

// The members are built in declaration order and destroyed in reverse. The recorder is therefore
// live from before SetUp until after TearDown, and answers any box that appears while the window
// closes.
class MainWindowTest : public ::testing::Test {
protected:
    std::unique_ptr<LawFixture> law;
    wxWeakRef<MyFrame> frame;
    DialogRecorder dialogs;

    // The Atlantis row takes an extra 0. The tests below expect Atlantis never to appear in the
    // country list and never to load acts.
    void SetUp() override {
        law = std::make_unique<LawFixture>(guitest::freshDatabasePath());
        ui::setInstallationSettings(guitest::fixtureSettings());
        law->addCatalogueRow("Ruritania", "Tax Act", "aaaaaaaaa2", "k2");
        law->addCatalogueRow("Ruritania", "Road Act", "aaaaaaaaa1", "k1");
        law->addCatalogueRow("Freedonia", "Duck Act", "bbbbbbbbb1", "k3");
        law->addCatalogueRow("Atlantis", "Sunk Act", "ccccccccc1", "k4", 0);
    }

    // frame is a weak reference, so a test that has already closed the window leaves it null, and
    // destroyWindow then only runs events.
    void TearDown() override { guitest::destroyWindow(frame); }

    // The weak reference empties itself once the toolkit deletes the window; tests use it as their
    // "is the window gone" check.
    MyFrame* open() {
        frame = new MyFrame();
        frame->Show();
        return frame;
    }
    wxComboBox* countryBox() {
        return static_cast<wxComboBox*>(frame->FindWindow(ID_WXCOMBOCNTRY));
    }
    // Relies on the act box being the second combo box child the frame creates, after the country
    // box.
    wxComboBox* actBox() { return childrenOf<wxComboBox>(frame)[1]; }
    wxWebView* page() { return childrenOf<wxWebView>(frame).front(); }

    // The handler runs synchronously with the text as the event string; the control's own value
    // stays unchanged, so tests set that value separately where a handler reads it.
    void send(wxEventType type, int id, const wxString& text) {
        wxCommandEvent event(type, id);
        event.SetString(text);
        frame->HandleWindowEvent(event);
    }
};

TEST_F(MainWindowTest, StartsWithTitleStatusAndControls) {
    open();
    EXPECT_EQ(frame->GetTitle(), wxString("Statora  - V 5.4"));
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxString("Welcome to Statora"));
    // Atlantis is missing and the others are sorted, and no country starts selected.
    EXPECT_EQ(itemsOf(countryBox()), (std::vector<wxString>{"Freedonia", "Ruritania"}));
    EXPECT_EQ(countryBox()->GetValue(), wxString());
    EXPECT_EQ(itemsOf(actBox()), std::vector<wxString>{"Select Act/Law"});
    auto* find = static_cast<wxSearchCtrl*>(frame->FindWindow(ID_SEARCH_IND_SEC));
    EXPECT_EQ(find->GetValue(), wxString("Search within Section"));
    EXPECT_EQ(static_cast<wxButton*>(frame->FindWindow(ID_VIEWACT))->GetLabel(),
              wxString("View Data"));
    EXPECT_EQ(static_cast<wxTreeCtrl*>(frame->FindWindow(ID_TREEVIEWCTRL))->GetCount(), 0u);
}

TEST_F(MainWindowTest, MenusHoldTheirEntriesInOrder) {
    open();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 2u);
    EXPECT_EQ(bar->GetMenuLabel(0), wxString("&Help"));
    EXPECT_EQ(bar->GetMenuLabel(1), wxString("&Tools"));

    const struct {
        int menu;
        std::vector<int> ids;
        std::vector<wxString> labels;
    } menus[] = {
        {0,
         {wxID_ABOUT, ID_CHK_FOR_UPDATE, ID_CHK_FOR_DATABASE_UPDATE, wxID_SEPARATOR,
          ID_VIEW_ANDROID_APPS, ID_VIEW_IOS_APPS},
         {"", "&Check for Software Updates", "Check for &Act/Law Updates", "",
          "View Android apps on Google Play Store", "View iOS apps on Apple App Store"}},
        {1,
         {ID_MENU_PLAY_AUDIO, ID_MENU_AUDIO_SETTING, ID_MENU_SEARCH_ACT, ID_MENU_FONT_SIZE},
         {"Play Audio", "Audio Settings", "Search within Act", "Select Font Size"}},
    };
    for (const auto& m : menus) {
        const wxMenuItemList& items = bar->GetMenu(m.menu)->GetMenuItems();
        ASSERT_EQ(items.size(), m.ids.size());
        for (std::size_t i = 0; i < m.ids.size(); ++i) {
            wxMenuItem* item = items[i];
            if (m.ids[i] == wxID_SEPARATOR) {
                EXPECT_TRUE(item->IsSeparator());
                continue;
            }
            EXPECT_EQ(item->GetId(), m.ids[i]);
            // For the About entry only the id is checked, never its label.
            if (m.ids[i] != wxID_ABOUT) {
                EXPECT_EQ(item->GetItemLabel(), m.labels[i]);
            }
        }
    }
}

TEST_F(MainWindowTest, ChoosingACountryLoadsItsActs) {
    open();
    const std::vector<wxString> ruritania = {"Road Act", "Tax Act"};
    send(wxEVT_COMBOBOX, ID_WXCOMBOCNTRY, "Ruritania");
    EXPECT_EQ(itemsOf(actBox()), ruritania);
    send(wxEVT_TEXT_ENTER, ID_WXCOMBOCNTRY, "Freedonia");
    EXPECT_EQ(itemsOf(actBox()), std::vector<wxString>{"Duck Act"});

    // Nothing else loads acts: unknown or inactive countries, other event kinds,
    // other controls, and the country name in another letter case.
    send(wxEVT_COMBOBOX, ID_WXCOMBOCNTRY, "Atlantis");
    // Same name in lower case: the lookup is case-sensitive, so nothing loads.
    send(wxEVT_COMBOBOX, ID_WXCOMBOCNTRY, "ruritania");
    send(wxEVT_TEXT, ID_WXCOMBOCNTRY, "Ruritania");
    send(wxEVT_COMBOBOX, actBox()->GetId(), "Ruritania");
    send(wxEVT_TEXT_ENTER, ID_SEARCH_IND_SEC, "Ruritania");
    EXPECT_EQ(itemsOf(actBox()), std::vector<wxString>{"Duck Act"});
}

TEST_F(MainWindowTest, NamesWithInvalidBytesShowInTheLists) {
    // A lone 0xFF byte is not valid UTF-8.
    law->addCatalogueRow("Bad\xFFland", "Any Act", "ddddddddd1", "k5");
    law->addCatalogueRow("Ruritania", "Roa\xFF Act", "aaaaaaaaa3", "k6");
    open();
    EXPECT_EQ(itemsOf(countryBox()),
              (std::vector<wxString>{L"Bad\uFFFDland", "Freedonia", "Ruritania"}));
    send(wxEVT_COMBOBOX, ID_WXCOMBOCNTRY, "Ruritania");
    EXPECT_EQ(itemsOf(actBox()), (std::vector<wxString>{"Road Act", L"Roa\uFFFD Act", "Tax Act"}));
}

TEST_F(MainWindowTest, RestoredTheWindowTakesTwoThirdsOfTheDisplayAndCanBeMadeSmaller) {
    open();
    const wxRect area = wxDisplay(frame.get()).GetClientArea();
    const wxRect rect = frame->GetRect();
    // For a 1920 x 1080 client area this expects about 1280 x 720, give or take one pixel for the
    // integer division.
    EXPECT_NEAR(rect.width, area.width * 2 / 3, 1);
    EXPECT_NEAR(rect.height, area.height * 2 / 3, 1);
    // Equal margins on the left and right, and on the top and bottom, mean the window is centred
    // on the display.
    EXPECT_NEAR(rect.x - area.x, area.GetRight() - rect.GetRight(), 1);
    EXPECT_NEAR(rect.y - area.y, area.GetBottom() - rect.GetBottom(), 1);

    // Made as small as it may be, it fits a 1366 x 768 screen, and row 1 and
    // the page still show.
    const wxSize smallest = frame->GetMinSize();
    // The limits are 683 pixels wide and 434 high: half the screen, plus 50 rows of height for the
    // title and status bars.
    EXPECT_LE(smallest.x, 1366 / 2);
    EXPECT_LE(smallest.y, 768 / 2 + 50);
    // Layout is called explicitly so the children's rectangles reflect the new size before they
    // are measured.
    frame->SetSize(smallest);
    frame->Layout();
    const wxRect client(frame->GetClientSize());
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             countryBox(), actBox(), frame->FindWindow(ID_VIEWACT), page()}) {
        EXPECT_TRUE(client.Contains(control->GetRect())) << control->GetClassInfo()->GetClassName();
        EXPECT_GT(control->GetSize().x, 50);
    }
    EXPECT_GT(page()->GetSize().y, 150);
}

TEST_F(MainWindowTest, LoadingActsEmptiesTheTypedTextAndTreeReadsUseTheViewedAct) {
    // The test writes the DBUpgrade row straight into the table and shares it with
    // TheOpenWindowSeesWhatOthersAndUpdatesChanged.
    law->exec("insert into DBUpgrade values (6)");
    law->addActStructure("aaaaaaaaa1", "k1", "0,1,1", {"0", "1,2"});
    law->addActStructure("aaaaaaaaa2", "k2", "0,1", {"0", "1"});
    open();

    // Atlantis loads no acts, yet its load must still clear the typed text and leave the list
    // empty.
    for (const char* country : {"Ruritania", "Atlantis"}) {
        actBox()->SetValue("typed");
        frame->LoadActList(country);
        EXPECT_EQ(actBox()->GetValue(), wxString()) << country;
    }
    EXPECT_TRUE(itemsOf(actBox()).empty());

    // The level map and group lists of a table, deciphered with the act key of
    // the act that View last took from the boxes, whichever table is asked for.
    const auto readWith = [](const char* readKey, const char* storedKey, const char* text) {
        // When both keys match, this gives back the plain text, which is why the first and third
        // cases list the values directly.
        return easyencrypt::decrypt(easyencrypt::encrypt(text, storedKey), readKey);
    };
    const struct {
        const char* viewed;
        const char* table;
        std::string map;
        std::vector<std::string> groups;
    } cases[] = {
        {"Road Act", "aaaaaaaaa1", "0,1,1", {"0", "1,2"}},
        {"Road Act",
         "aaaaaaaaa2",
         readWith("k1", "k2", "0,1"),
         {readWith("k1", "k2", "0"), readWith("k1", "k2", "1")}},
        {"Tax Act", "aaaaaaaaa2", "0,1", {"0", "1"}},
        {"Tax Act",
         "aaaaaaaaa1",
         readWith("k2", "k1", "0,1,1"),
         {readWith("k2", "k1", "0"), readWith("k2", "k1", "1,2")}},
    };
    for (const auto& c : cases) {
        // Each case reloads the acts, then sets both box values by hand, because send never
        // changes what a control shows and View reads the boxes.
        send(wxEVT_COMBOBOX, ID_WXCOMBOCNTRY, "Ruritania");
        countryBox()->SetStringSelection("Ruritania");
        actBox()->SetValue(c.viewed);
        send(wxEVT_BUTTON, ID_VIEWACT, "");
        // The expected map goes through fromStoredText because GetUIMap returns the converted
        // form, not the stored string.
        EXPECT_EQ(frame->GetUIMap(c.table), ui::fromStoredText(c.map))
            << c.viewed << " / " << c.table;
        EXPECT_EQ(frame->GetUIFancyAdapter(c.table), c.groups) << c.viewed << " / " << c.table;
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// Close(false) lets the window veto the close. Its question box is answered from the recorder's
// queue, one answer per Close.
TEST_F(MainWindowTest, ClosingAsksAndNoKeepsTheWindow) {
    open();
    dialogs.answer(wxID_NO);
    frame->Close(false);
    // A short event run gives a pending destruction its chance to happen before the check.
    guitest::runEventsFor(std::chrono::milliseconds(50));
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->IsBeingDeleted());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].message, wxString("Do you really want to quit?"));
    EXPECT_EQ(dialogs.shown()[0].caption, wxString("Statora "));
    EXPECT_TRUE(dialogs.shown()[0].style & wxICON_QUESTION);

    dialogs.answer(wxID_YES);
    frame->Close(false);
    EXPECT_TRUE(guitest::runEventsUntil([this] { return !frame; }));
    // A count of two means the second close raised only its own question.
    EXPECT_EQ(dialogs.shown().size(), 2u);
}

// A forced close may not be vetoed, so any recorded box fails the test.
TEST_F(MainWindowTest, AForcedCloseDoesNotAsk) {
    open();
    frame->Close(true);
    EXPECT_TRUE(guitest::runEventsUntil([this] { return !frame; }));
    for (const auto& d : dialogs.shown())
        ADD_FAILURE() << "shown: " << d.message << " / " << d.caption;
}

TEST_F(MainWindowTest, AStandardExceptionInAHandlerIsShownAndTheWindowStays) {
    open();
    std::vector<std::pair<std::string, std::string>> boxes;
    // The capturing handler stands in for the box that reports the exception.
    platform::setPlainMessageBoxHandler(
        [&boxes](const std::string& text, const std::string& caption) {
            boxes.emplace_back(text, caption);
        });
    // The throwing handler is bound to an id no menu entry uses. The exception passes through
    // HandleWindowEvent to the exception handler TestApp inherits from Statora.
    frame->Bind(
        wxEVT_MENU, [](wxCommandEvent&) { throw std::runtime_error("no such act"); },
        wxID_HIGHEST + 1);
    wxCommandEvent menu(wxEVT_MENU, wxID_HIGHEST + 1);
    frame->HandleWindowEvent(menu);
    // The handler is reset before any ASSERT. A failed assert returns early and would otherwise
    // leave the handler pointing at the local vector.
    platform::setPlainMessageBoxHandler(nullptr);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "no such act");
    EXPECT_EQ(boxes[0].second, "C++ Exception Caught");
    guitest::runEventsFor(std::chrono::milliseconds(20));
    EXPECT_TRUE(frame);
}

TEST_F(MainWindowTest, TheStoredFontSizeSetsThePageZoom) {
    const struct {
        const char* stored;
        wxWebViewZoom zoom;
    } cases[] = {{nullptr, wxWEBVIEW_ZOOM_MEDIUM},
                 {"LARGEST", wxWEBVIEW_ZOOM_LARGEST},
                 {"TINY", wxWEBVIEW_ZOOM_TINY}};
    for (const auto& c : cases) {
        // The table is emptied first so each case sees only its own row, or none at all in the
        // first case, which must give the medium zoom.
        law->exec("delete from ldgq2rb2781r");
        if (c.stored) law->exec("insert into ldgq2rb2781r values (?)", {std::string(c.stored)});
        // A new window opens for each case, because the zoom is read when the window is built.
        open();
        EXPECT_EQ(page()->GetZoom(), c.zoom) << (c.stored ? c.stored : "no row");
        guitest::destroyWindow(frame);
    }
}

TEST_F(MainWindowTest, StoreEntriesOpenTheInstalledAddresses) {
    open();
    std::vector<wxString> opened;
    // The launcher is replaced so no browser starts. The expected addresses are the two store
    // entries in fixtureSettings.
    platform::setBrowserLauncher([&opened](const wxString& url) { opened.push_back(url); });
    for (int id : {ID_VIEW_ANDROID_APPS, ID_VIEW_IOS_APPS}) {
        wxCommandEvent menu(wxEVT_MENU, id);
        frame->HandleWindowEvent(menu);
    }
    platform::setBrowserLauncher(nullptr);
    EXPECT_EQ(opened,
              (std::vector<wxString>{"https://example.org/android", "https://example.org/ios"}));
}

TEST_F(MainWindowTest, DatabaseIsFoundInTheUserDataFolder) {
    open();
    EXPECT_EQ(frame->GetAddDataDBNameWithPath().utf8_string(),
              guitest::userDataDir() + "/misc.dat");
    EXPECT_EQ(frame->GetAddDataJSONFileNameWithPath().utf8_string(),
              guitest::userDataDir() + "/JSON/");
}

// The window keeps its database connections open: what another connection or
// an update changed since must show all the same.
TEST_F(MainWindowTest, TheOpenWindowSeesWhatOthersAndUpdatesChanged) {
    law->exec("insert into DBUpgrade values (6)");
    open();
    send(wxEVT_COMBOBOX, ID_WXCOMBOCNTRY, "Ruritania");
    ASSERT_EQ(itemsOf(actBox()), (std::vector<wxString>{"Road Act", "Tax Act"}));

    // A new act with tables of its own, written through another connection.
    law->addCatalogueRow("Ruritania", "Bridge Act", "aaaaaaaaa4", "k7");
    // The act is written through the fixture's own connection while the window's connections stay
    // open.
    law->addActStructure("aaaaaaaaa4", "k7", "0,1", {"0", ""});
    law->exec("create table \"aaaaaaaaa4UICase\" (SrNo integer, CaseDescription text)");
    law->exec("insert into \"aaaaaaaaa4UICase\" values (0, ?), (1, ?)",
              {law->stored("aaaaaaaaa4", "k7", "Bridge Act"),
               law->stored("aaaaaaaaa4", "k7", "1. Spans")});
    send(wxEVT_COMBOBOX, ID_WXCOMBOCNTRY, "Ruritania");
    EXPECT_EQ(itemsOf(actBox()), (std::vector<wxString>{"Bridge Act", "Road Act", "Tax Act"}));
    countryBox()->SetStringSelection("Ruritania");
    actBox()->SetValue("Bridge Act");
    send(wxEVT_BUTTON, ID_VIEWACT, "");
    auto* tree = static_cast<wxTreeCtrl*>(frame->FindWindow(ID_TREEVIEWCTRL));
    // Two items, one for each UICase row; the root reads the act name stored in row 0.
    ASSERT_EQ(tree->GetCount(), 2u);
    EXPECT_EQ(tree->GetItemText(tree->GetRootItem()), wxString("Bridge Act"));

    // An update that retires an act, and a country of many acts listed sorted.
    frame->executeUpgradeDBScripts("update DbInfo set IsActive = 0 where DBName = 'aaaaaaaaa2'");
    std::vector<wxString> many;
    // The names are zero-padded, so string order matches numeric order. They are added in
    // descending order, so only the window's own sorting can list them ascending.
    for (int n = 300; n > 0; --n) {
        const wxString name = wxString::Format("Act %03d", n);
        law->addCatalogueRow("Freedonia", name.utf8_string(), "eeeeeeeee1", "k8");
        many.push_back(name);
    }
    send(wxEVT_COMBOBOX, ID_WXCOMBOCNTRY, "Ruritania");
    EXPECT_EQ(itemsOf(actBox()), (std::vector<wxString>{"Bridge Act", "Road Act"}));
    send(wxEVT_COMBOBOX, ID_WXCOMBOCNTRY, "Freedonia");
    // Duck Act sorts after all the "Act nnn" names because 'D' comes after 'A'.
    many.push_back("Duck Act");
    std::sort(many.begin(), many.end());
    EXPECT_EQ(itemsOf(actBox()), many);
    EXPECT_EQ(actBox()->GetValue(), wxString());
    EXPECT_TRUE(dialogs.shown().empty());
}
