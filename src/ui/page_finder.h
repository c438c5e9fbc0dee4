// Finding text in the page shown by a web view, with the semantics the reader
// relies on (WebKitGTK's own find counts differently and slows down with the
// square of the hits):
//  - a text not searched before in this page: every match, letter case ignored,
//    is highlighted, the first is selected, and the number of matches is
//    returned (-1 when there is none);
//  - the same text again: the next match is selected and its position (from 0)
//    returned; -1 past the last one (no wrap-around);
//  - the empty text clears the highlighting and the state.
// A new page starts afresh. The work is done by a script in the page.
#pragma once

#include <wx/webview.h>

#include <functional>

namespace ui {

class PageFinder {
public:
    explicit PageFinder(wxWebView* view);
    ~PageFinder();
    PageFinder(const PageFinder&) = delete;
    PageFinder& operator=(const PageFinder&) = delete;

    long Find(const wxString& text);

    // Forgets the last find without touching the page: for a page that is
    // about to be replaced, which takes its highlighting with it.
    void StartAfresh();

    // Tells that a new page was handed to the view; it loads in the background.
    // titleMarkup is what the page has between <title> and </title>: it tells
    // the new document from an older one whose load event comes late.
    void PageLoading(const wxString& titleMarkup);

    // Runs work once the page handed to the view has loaded (at once when none
    // is loading): a find must see the new page.
    void RunAfterLoad(std::function<void()> work);

private:
    void onLoaded(wxWebViewEvent& event);
    void onScriptResult(wxWebViewEvent& event);
    bool run(const wxString& script, long& result);

    wxWebView* view_;
    wxString text_;
    long count_ = 0;
    long current_ = -1;
    bool running_ = false;
    bool loading_ = false;
    wxString expectedTitle_;
    std::function<void()> pending_;
};

}  // namespace ui
