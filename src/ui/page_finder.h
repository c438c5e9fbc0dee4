// Finding text in the page shown by a web view, with the semantics the reader
// relies on (WebKitGTK's own find counts differently and slows down with the
// square of the hits):
//  - a text not searched before in this page: every match in the text as it is
//    shown, letter case ignored, is highlighted, the first is selected, and the
//    number of matches is the result (-1 when there is none);
//  - the same text again: the next match is selected and its position (from 0)
//    is the result; -1 past the last one (no wrap-around);
//  - the empty text clears the highlighting and the state.
// A new page starts afresh. The work is done by a script in the page
// (page_finder.js), which runs while the toolkit's events run.
#pragma once

#include <wx/webview.h>

#include <deque>
#include <functional>

namespace ui {

class PageFinder {
public:
    explicit PageFinder(wxWebView* view);
    ~PageFinder();
    PageFinder(const PageFinder&) = delete;
    PageFinder& operator=(const PageFinder&) = delete;

    // Finds text and hands the result to done. Finds run one at a time: one
    // asked for while another runs (from an event handled meanwhile) waits and
    // runs after that one and its done, as if asked afterwards.
    void Find(const wxString& text, std::function<void(long)> done);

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
    long findNow(const wxString& text);
    bool run(const wxString& call, long& result);

    struct Request {
        wxString text;
        std::function<void(long)> done;
    };

    wxWebView* view_;
    wxString text_;
    long count_ = 0;
    long current_ = -1;
    bool running_ = false;
    std::deque<Request> waiting_;
    bool loading_ = false;
    wxString expectedTitle_;
    std::function<void()> pending_;
};

}  // namespace ui
