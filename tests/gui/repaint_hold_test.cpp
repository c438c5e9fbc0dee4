// A window's repaint held while a web view starts a page: always let go.
#include "ui/repaint_hold.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/treectrl.h>

#include <chrono>

#include "gui_test.h"

namespace {

struct HoldWindow {
    wxWeakRef<wxFrame> frame = new wxFrame(nullptr, wxID_ANY, "hold");
    wxTreeCtrl* held = new wxTreeCtrl(frame, wxID_ANY, wxPoint(0, 0), wxSize(100, 100));
    wxWebView* view =
        wxWebView::New(frame, wxID_ANY, wxWebViewDefaultURLStr, wxPoint(100, 0), wxSize(200, 100));
    int paints = 0;
    int loads = 0;

    HoldWindow() {
        held->AddRoot("Act");
        held->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++paints;
            event.Skip();
        });
        view->Bind(wxEVT_WEBVIEW_LOADED, [this](wxWebViewEvent& event) {
            ++loads;
            event.Skip();
        });
        frame->SetClientSize(300, 100);
        frame->Show();
        // The first page loading later would let a hold go.
        guitest::runEventsUntil([&] { return loads > 0; }, std::chrono::seconds(10));
        guitest::runEventsFor(std::chrono::milliseconds(100));
    }
    ~HoldWindow() { guitest::destroyWindow(frame); }

    // Asks for a repaint and reports whether it came within the time.
    bool repaintsWithin(std::chrono::milliseconds time) {
        const int before = paints;
        held->Refresh();
        return guitest::runEventsUntil([&] { return paints > before; }, time);
    }
};

}  // namespace

// Waits for a repaint that must come, or for one that must not come.
constexpr std::chrono::seconds kComes{5};
constexpr std::chrono::milliseconds kHeldFor{300};

TEST(RepaintHoldTest, TheWindowRepaintsOnceThePageIsUnderWayOrLetGo) {
    HoldWindow window;
    // A limit no part of this test reaches.
    ui::RepaintHold hold(window.held, window.view, std::chrono::minutes(10));
    ASSERT_TRUE(window.repaintsWithin(kComes));

    hold.hold();
    hold.hold();  // a hold in place goes on; it does not nest
    EXPECT_TRUE(hold.held());
    EXPECT_FALSE(window.repaintsWithin(kHeldFor));

    // A page handed to the view lets it go once the view asks to navigate.
    bool navigating = false;
    window.view->Bind(wxEVT_WEBVIEW_NAVIGATING, [&](wxWebViewEvent& event) {
        navigating = true;
        event.Skip();
    });
    const int loadsBefore = window.loads;
    window.view->SetPage("<html><body>page</body></html>", "file:///");
    ASSERT_TRUE(guitest::runEventsUntil([&] { return navigating; }));
    EXPECT_FALSE(hold.held());
    EXPECT_TRUE(window.repaintsWithin(kComes));
    ASSERT_TRUE(guitest::runEventsUntil([&] { return window.loads > loadsBefore; }));

    // Let go by hand, and when the hold goes.
    hold.hold();
    EXPECT_FALSE(window.repaintsWithin(kHeldFor));
    hold.release();
    EXPECT_TRUE(window.repaintsWithin(kComes));
    {
        ui::RepaintHold gone(window.held, window.view, std::chrono::minutes(10));
        gone.hold();
    }
    EXPECT_TRUE(window.repaintsWithin(kComes));
}

TEST(RepaintHoldTest, TheLimitLetsGoWhenTheViewReportsNothing) {
    HoldWindow window;
    ui::RepaintHold hold(window.held, window.view);
    ASSERT_TRUE(window.repaintsWithin(kComes));
    hold.hold();
    EXPECT_TRUE(window.repaintsWithin(kComes));
    EXPECT_FALSE(hold.held());
}

TEST(RepaintHoldTest, AWindowNotShownIsNotHeld) {
    wxWeakRef<wxFrame> frame = new wxFrame(nullptr, wxID_ANY, "hidden");
    wxWebView* view = wxWebView::New(frame, wxID_ANY);
    {
        ui::RepaintHold hold(frame, view);
        hold.hold();
        EXPECT_FALSE(hold.held());
    }
    guitest::destroyWindow(frame);
}
