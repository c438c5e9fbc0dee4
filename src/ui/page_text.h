// The text that the page view shows, as it is read aloud. Debian's build of the
// web view returns nothing from GetPageText; the rendered text comes from a
// script in the page, whose answer arrives as an event.
#pragma once

#include <wx/webview.h>

#include "platform/completion_signal.h"

namespace ui {

class PageTextRequest {
public:
    // Asks view for the text of its page.
    explicit PageTextRequest(wxWebView* view);
    ~PageTextRequest();
    PageTextRequest(const PageTextRequest&) = delete;
    PageTextRequest& operator=(const PageTextRequest&) = delete;

    // Set once the answer has come or the request was abandoned.
    const platform::CompletionSignal& done() const { return done_; }

    // Gives up waiting: the text stays empty, a late answer is ignored.
    void abandon() { done_.set(); }

    // The page's text; empty when the script failed or the request was abandoned.
    const wxString& text() const { return text_; }

private:
    void onResult(wxWebViewEvent& event);

    wxWebView* view_;
    platform::CompletionSignal done_;
    wxString text_;
};

}  // namespace ui
