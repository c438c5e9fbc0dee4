// A window's repaint held while a web view starts a page: always let go.
#include "ui/repaint_hold.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/treectrl.h>

#include <chrono>

#include "gui_test.h"

namespace {

struct HoldWindow {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "hold");
    wxTreeCtrl* held = new wxTreeCtrl(frame, wxID_ANY, wxPoint(0, 0), wxSize(100, 100));
    wxWebView* view =
        wxWebView::New(frame, wxID_ANY, wxWebViewDefaultURLStr, wxPoint(100, 0), wxSize(200, 100));
    int paints = 0;

    HoldWindow() {
        held->AddRoot("Act");
        held->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++paints;
            event.Skip();
        });
        frame->SetClientSize(300, 100);
        frame->Show();
        guitest::runEventsFor(std::chrono::milliseconds(300));
    }
    ~HoldWindow() { frame->Destroy(); }

    // Asks for a repaint and reports whether it came within the time.
    bool repaintsWithin(std::chrono::milliseconds time) {
        const int before = paints;
        held->Refresh();
        return guitest::runEventsUntil([&] { return paints > before; }, time);
    }
};

}  // namespace

TEST(RepaintHoldTest, TheWindowRepaintsWhenThePageIsUnderWayOrAtTheLatestAfterTheLimit) {
    HoldWindow window;
    ui::RepaintHold hold(window.held, window.view);
    ASSERT_TRUE(window.repaintsWithin(std::chrono::seconds(2)));

    // The view reports nothing: the limit lets the repaint go.
    hold.hold();
    hold.hold();  // a hold in place goes on; it does not nest
    EXPECT_TRUE(hold.held());
    EXPECT_FALSE(window.repaintsWithin(std::chrono::milliseconds(ui::RepaintHold::kLimitMs / 2)));
    EXPECT_TRUE(window.repaintsWithin(std::chrono::seconds(2)));
    EXPECT_FALSE(hold.held());

    // A page handed to the view lets it go once the view asks to navigate.
    hold.hold();
    bool navigating = false;
    window.view->Bind(wxEVT_WEBVIEW_NAVIGATING, [&](wxWebViewEvent& event) {
        navigating = true;
        event.Skip();
    });
    window.view->SetPage("<html><body>page</body></html>", "file:///");
    ASSERT_TRUE(guitest::runEventsUntil([&] { return navigating; }));
    EXPECT_FALSE(hold.held());
    EXPECT_TRUE(window.repaintsWithin(std::chrono::seconds(2)));

    // Let go by hand, and when the hold goes.
    hold.hold();
    hold.release();
    EXPECT_TRUE(window.repaintsWithin(std::chrono::milliseconds(ui::RepaintHold::kLimitMs / 2)));
    {
        ui::RepaintHold gone(window.held, window.view);
        gone.hold();
    }
    EXPECT_TRUE(window.repaintsWithin(std::chrono::milliseconds(ui::RepaintHold::kLimitMs / 2)));
}

TEST(RepaintHoldTest, AWindowNotShownIsNotHeld) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "hidden");
    wxWebView* view = wxWebView::New(frame, wxID_ANY);
    {
        ui::RepaintHold hold(frame, view);
        hold.hold();
        EXPECT_FALSE(hold.held());
    }
    frame->Destroy();
    guitest::runEventsFor(std::chrono::milliseconds(50));
}
