// The act box's drop-down list for a country of thousands of acts: GTK's menu
// cannot be that tall, so the box's button and Alt+Down open the box's own
// list, and choosing there does what choosing in GTK's menu does. The input is
// real (the X server's test extension) and goes through a window manager
// (openbox, skipped when it is not installed), as a user's does.
#include "ui/act_box.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>
#include <wx/vlbox.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <vector>

#include "gui_test.h"
#include "ui/act_list.h"
#include "window_manager.h"

namespace {

// Enough entries for the box to open its own list; the 20-entry case opens GTK's menu.
constexpr int kMany = 5000;

// Entries whose sorted order is their number's.
wxArrayString entries(int count) {
    wxArrayString names;
    // Zero padding to five digits makes the sorted box's order match the numbers, so index n holds
    // entry(n): "Act 00099" sorts before "Act 00100".
    for (int i = 0; i < count; ++i) names.Add(wxString::Format("Act %05d", i));
    return names;
}
wxString entry(int n) { return wxString::Format("Act %05d", n); }

// One wxEVT_COMBOBOX as the handler saw it, so tests can check that the box sent it and with which
// index, text and id.
struct Reported {
    int index;
    wxString text;
    wxObject* object;
    int id;
};

}  // namespace

class ActBoxTest : public ::testing::Test {
protected:
    static std::unique_ptr<guitest::WindowManager> manager;

    // The window manager is started once for the suite and polled until it runs; without one,
    // SetUp skips every test.
    static void SetUpTestSuite() {
        if (!guitest::WindowManager::installed()) return;
        manager = std::make_unique<guitest::WindowManager>();
        guitest::runEventsUntil(guitest::WindowManager::running);
    }
    static void TearDownTestSuite() { manager.reset(); }

    wxWeakRef<wxFrame> frame;
    ui::ActBox* box = nullptr;
    wxUIActionSimulator input;
    std::vector<Reported> reported;  // the box's wxEVT_COMBOBOX events
    int textEvents = 0;
    int gtkMenus = 0;  // times GTK's own menu opened
    bool gtkMenuOpen = false;

    void SetUp() override {
        if (!guitest::WindowManager::installed()) GTEST_SKIP() << "openbox is not installed";
        frame = new wxFrame(nullptr, wxID_ANY, "Act box", wxDefaultPosition, wxSize(700, 300));
        // Created empty, and each test fills it. wxCB_SORT is why the entry names sort by number.
        box = new ui::ActBox(frame, wxID_ANY, wxArrayString(), wxCB_SORT | wxTE_PROCESS_ENTER);
        // Room right of the box, and so of its list, to click outside the list.
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(box, 1, wxALL, 5);
        row->AddSpacer(200);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(row, 0, wxEXPAND);
        frame->SetSizer(column);
        // The dropdown and closeup handlers track only GTK's own menu; the box's list is detected
        // through listShown.
        box->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) {
            reported.push_back(
                {event.GetInt(), event.GetString(), event.GetEventObject(), event.GetId()});
        });
        box->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ++textEvents; });
        box->Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent&) {
            ++gtkMenus;
            gtkMenuOpen = true;
        });
        box->Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent&) { gtkMenuOpen = false; });
        frame->Show();
        frame->Raise();
        // Real input goes to the active window, so this waits until the frame has focus.
        ASSERT_TRUE(guitest::runEventsUntil([this] { return frame->IsActive(); }));
        frame->Layout();
    }

    void TearDown() override {
        // An open list is closed before the frame is destroyed.
        if (box != nullptr && listShown()) list()->close();
        guitest::destroyWindow(frame);
    }

    // The box holds `count` entries, `start` is chosen (or none), and nothing
    // has been reported.
    void fill(int count) {
        // Focus is taken so key presses reach the box; events caused by filling are then
        // forgotten.
        box->replaceEntries(entries(count));
        box->SetFocus();
        guitest::runEventsFor(std::chrono::milliseconds(100));
        forgetEvents();
    }
    // The entry `chosen` is chosen (none: the text is emptied), then `typed`
    // typed when it is not empty; nothing has been reported.
    void start(int chosen, const wxString& typed = wxString()) {
        // SetValue runs only to clear the text or type over it. For example, choosing 1234 and
        // then typing "Act 01234 x" leaves a text that matches no entry.
        box->SetSelection(chosen);
        if (chosen == wxNOT_FOUND || !typed.empty()) box->SetValue(typed);
        guitest::runEventsFor(std::chrono::milliseconds(20));
        forgetEvents();
    }
    void forgetEvents() {
        reported.clear();
        textEvents = 0;
        // gtkMenuOpen is not reset here; it follows the dropdown and closeup events.
        gtkMenus = 0;
    }

    ui::ActList* list() {
        // The list is looked up as a child of the box, so this returns null until one exists.
        const auto lists = guitest::childrenOf<ui::ActList>(box);
        return lists.empty() ? nullptr : lists.front();
    }
    bool listShown() { return list() != nullptr && list()->IsShown(); }

    void clickAt(const wxPoint& screen) {
        input.MouseMove(screen);
        // The pause lets the pointer move arrive before the click.
        guitest::runEventsFor(std::chrono::milliseconds(50));
        input.MouseClick();
    }
    void clickDropDownButton() {
        const wxRect rect = box->GetScreenRect();
        // 8 pixels in from the right edge and halfway down lands on the drop-down arrow.
        clickAt(wxPoint(rect.GetRight() - 8, rect.GetTop() + rect.GetHeight() / 2));
    }
    void press(int key, int modifiers = wxMOD_NONE) {
        input.Char(key, modifiers);
        // A short pump after each key lets its effect land before the next key.
        guitest::runEventsFor(std::chrono::milliseconds(30));
    }
    // Opens our list from the box's button; false when it did not open.
    bool openByButton() {
        clickDropDownButton();
        return guitest::runEventsUntil([this] { return listShown(); });
    }
    bool closed() {
        // Closed means neither the box's list nor GTK's menu is open, whichever one opened.
        return guitest::runEventsUntil([this] { return !listShown() && !gtkMenuOpen; });
    }
};

std::unique_ptr<guitest::WindowManager> ActBoxTest::manager;

TEST_F(ActBoxTest, TheButtonOpensGtksMenuForFewEntriesAndTheBoxsOwnListForMany) {
    const struct {
        int entries;
        bool ownList;
    } cases[] = {{20, false}, {kMany, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        fill(c.entries);
        clickDropDownButton();
        // Waits for either kind of opening, then a little longer so that an opening of the other
        // kind would also show.
        ASSERT_TRUE(guitest::runEventsUntil([this] { return gtkMenus > 0 || listShown(); }));
        guitest::runEventsFor(std::chrono::milliseconds(100));
        EXPECT_EQ(listShown(), c.ownList);
        EXPECT_EQ(gtkMenus > 0, !c.ownList);
        press(WXK_ESCAPE);
        ASSERT_TRUE(closed());
    }
}

TEST_F(ActBoxTest, AltDownAndPopupOpenTheOwnListForMany) {
    const struct {
        const char* what;
        std::function<void()> open;
    } cases[] = {
        {"Alt+Down", [this] { press(WXK_DOWN, wxMOD_ALT); }},
        {"wxComboBox::Popup", [this] { box->Popup(); }},
    };
    fill(kMany);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a closed list; closing and refocusing before the next case lets
        // Alt+Down reach the box.
        c.open();
        EXPECT_TRUE(guitest::runEventsUntil([this] { return listShown(); }));
        EXPECT_EQ(gtkMenus, 0);
        list()->close();
        box->SetFocus();
        guitest::runEventsFor(std::chrono::milliseconds(50));
    }
}

TEST_F(ActBoxTest, TheOwnListOpensUnderTheBoxWithTheEntryOfItsTextCurrent) {
    const struct {
        const char* what;
        int chosen;      // entry chosen before, or none
        wxString typed;  // text typed after, when not empty
        int current;
    } cases[] = {
        {"an entry chosen", 1234, "", 1234},
        {"an entry's name typed", wxNOT_FOUND, entry(3000), 3000},
        {"the last entry chosen", kMany - 1, "", kMany - 1},
        {"a text of no entry", wxNOT_FOUND, "Act 0123", wxNOT_FOUND},
        {"an entry chosen, then its text changed", 1234, "Act 01234 x", wxNOT_FOUND},
        {"no text", wxNOT_FOUND, "", wxNOT_FOUND},
    };
    fill(kMany);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.chosen, c.typed);
        ASSERT_TRUE(openByButton());
        wxVListBox* rows = list()->rows();
        EXPECT_EQ(rows->GetItemCount(), static_cast<size_t>(kMany));
        // The current row is the entry whose text equals the box's text exactly, so "Act 0123"
        // (four digits) and an edited text select none.
        EXPECT_EQ(rows->GetSelection(), c.current);
        // With no current row, the list shows its top.
        EXPECT_TRUE(rows->IsRowVisible(c.current == wxNOT_FOUND ? 0 : c.current));

        const wxRect under = box->GetScreenRect();
        const wxRect shown = list()->GetScreenRect();
        const wxRect screen = wxDisplay(box).GetClientArea();
        EXPECT_EQ(shown.GetLeft(), under.GetLeft());
        EXPECT_EQ(shown.GetWidth(), under.GetWidth());
        // GetBottom is inclusive, so +1 places the list flush under the box.
        EXPECT_EQ(shown.GetTop(), under.GetBottom() + 1);
        EXPECT_TRUE(screen.Contains(shown)) << shown.GetBottom() << " " << screen.GetBottom();
        // Rows to scroll through, not a list as tall as the screen allows.
        const wxRect firstShown = rows->GetItemRect(rows->GetVisibleRowsBegin());
        // Fewer than 30 row heights tall, yet more than 10 rows shown: the list scrolls.
        EXPECT_LT(shown.GetHeight(), 30 * firstShown.GetHeight());
        EXPECT_GT(rows->GetVisibleRowsEnd() - rows->GetVisibleRowsBegin(), 10u);

        press(WXK_ESCAPE);
        ASSERT_TRUE(closed());
    }
}

TEST_F(ActBoxTest, ChoosingAnEntrySetsTheBoxAndReportsItOnceFromTheBox) {
    // A negative marker that is never a valid index; for this case the expected entry is worked
    // out after the list opens.
    constexpr int kOnePageDown = -2;  // the entry a page down from the first
    const struct {
        const char* what;
        int chosen;  // entry chosen before, or none
        wxString typed;
        std::function<void()> choose;
        int entry;
    } cases[] = {
        {"Down, Down, Up and Enter", wxNOT_FOUND, entry(1234),
         [this] {
             // The typed text matches 1234, so Down, Down and Up leave 1235.
             for (int key : {WXK_DOWN, WXK_DOWN, WXK_UP, WXK_RETURN}) press(key);
         },
         1235},
        {"End and Enter", 10, "",
         [this] {
             press(WXK_END);
             press(WXK_RETURN);
         },
         kMany - 1},
        {"Home, Page Down and Enter from no entry", wxNOT_FOUND, "",
         [this] {
             press(WXK_HOME);
             // From no entry, Home goes to row 0 and Page Down moves one page, so the result
             // equals the rows shown; with 12 rows shown, entry 12.
             press(WXK_PAGEDOWN);
             press(WXK_RETURN);
         },
         kOnePageDown},
        {"Enter on the entry chosen before", 1234, "", [this] { press(WXK_RETURN); }, 1234},
        {"a click on a row", 2000, "",
         [this] {
             wxVListBox* rows = list()->rows();
             const wxRect row = rows->GetItemRect(2003);
             // Clicks 20 pixels in, halfway down row 2003, which relies on that row being in view
             // near the current row 2000.
             clickAt(rows->ClientToScreen(row.GetPosition() + wxSize(20, row.height / 2)));
         },
         2003},
    };
    fill(kMany);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.chosen, c.typed);
        ASSERT_TRUE(openByButton());
        // A page is as many rows as the list shows.
        const int expected =
            c.entry != kOnePageDown
                ? c.entry
                : int(list()->rows()->GetVisibleRowsEnd() - list()->rows()->GetVisibleRowsBegin());
        c.choose();
        ASSERT_TRUE(closed());
        EXPECT_EQ(box->GetValue(), entry(expected));
        EXPECT_EQ(box->GetSelection(), expected);
        // Exactly one event, and it comes from the box, as choosing in GTK's menu would send it.
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0].index, expected);
        EXPECT_EQ(reported[0].text, entry(expected));
        EXPECT_EQ(reported[0].object, box);
        EXPECT_EQ(reported[0].id, box->GetId());
        // Focus must come back to the box once the list closes.
        EXPECT_TRUE(guitest::runEventsUntil([this] { return wxWindow::FindFocus() == box; }));
    }
}

TEST_F(ActBoxTest, EscapeAndAClickOutsideCloseTheListWithoutAChange) {
    const struct {
        const char* what;
        std::function<void()> close;
    } cases[] = {
        {"Escape", [this] { press(WXK_ESCAPE); }},
        {"a click outside",
         [this] {
             const wxRect shown = list()->GetScreenRect();
             // 100 pixels right of the list falls in the spacer added in SetUp, outside both the
             // box and the list.
             clickAt(wxPoint(shown.GetRight() + 100, shown.GetTop() + 40));
         }},
    };
    fill(kMany);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(1234);
        ASSERT_TRUE(openByButton());
        press(WXK_DOWN);
        press(WXK_DOWN);
        // The two Downs move only the list's row, from 1234 to 1236; the box must keep 1234.
        ASSERT_TRUE(
            guitest::runEventsUntil([this] { return list()->rows()->GetSelection() == 1236; }));
        c.close();
        ASSERT_TRUE(closed());
        EXPECT_EQ(box->GetValue(), entry(1234));
        EXPECT_EQ(box->GetSelection(), 1234);
        EXPECT_TRUE(reported.empty());
        // No wxEVT_TEXT either, since the box's text was never rewritten.
        EXPECT_EQ(textEvents, 0);
    }
}

TEST_F(ActBoxTest, NewEntriesCloseAnOpenListAndFewOpenInGtksMenu) {
    fill(kMany);
    ASSERT_TRUE(openByButton());
    // Replacing the entries while the list is open closes it; with 3 entries, the button then
    // opens GTK's menu.
    box->replaceEntries(entries(3));
    EXPECT_FALSE(listShown());
    EXPECT_EQ(box->GetCount(), 3u);
    clickDropDownButton();
    EXPECT_TRUE(guitest::runEventsUntil([this] { return gtkMenuOpen; }));
    EXPECT_FALSE(listShown());
    press(WXK_ESCAPE);
    EXPECT_TRUE(closed());
}
