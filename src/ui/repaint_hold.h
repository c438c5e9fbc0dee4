// A window's painting held back while its web view starts a page.
#pragma once

#include <wx/timer.h>
#include <wx/webview.h>

#include <chrono>

typedef struct _GdkWindow GdkWindow;

namespace ui {

// A section click changes the page and the tree's selection at once. The web
// view hands the new page to its own process, which soon asks this process
// whether it may go on; when the window's next frame is being painted just
// then, the question waits for it, and one frame of this window costs GTK
// about a millisecond and a half however little of it changed. So the frame
// is held back until the web view has asked (its NAVIGATING event), has failed
// or has loaded (a late load of an older page lets it go early), or at most
// kLimit; then everything that changed meanwhile is painted at once. The hold
// takes the whole top-level window: GTK holds the painting of a native window
// with all the windows it draws for.
class RepaintHold {
public:
    static constexpr std::chrono::milliseconds kLimit{40};

    // window: any window in the top-level window to hold; view: its web view.
    RepaintHold(wxWindow* window, wxWebView* view, std::chrono::milliseconds limit = kLimit);
    ~RepaintHold();  // lets a hold in place go
    RepaintHold(const RepaintHold&) = delete;
    RepaintHold& operator=(const RepaintHold&) = delete;

    // Holds the painting until the view asks to navigate, fails or loads, or
    // at most the limit. A hold in place goes on (holds do not nest). A window
    // not shown yet is not held.
    void hold();
    void release();
    bool held() const { return held_ != nullptr; }

private:
    void onPageEvent(wxWebViewEvent& event);

    wxWindow* window_;
    wxWebView* view_;
    std::chrono::milliseconds limit_;
    wxTimer limitTimer_;
    GdkWindow* held_ = nullptr;  // referenced while held
};

}  // namespace ui
