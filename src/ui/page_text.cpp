/*
 * Asks the web view for the page's rendered text as soon as the request is built; the script's
 * answer comes back as an event, is stored once, and then sets done.
 */
#include "ui/page_text.h"

namespace ui {

PageTextRequest::PageTextRequest(wxWebView* view) : view_(view) {
    view_->Bind(wxEVT_WEBVIEW_SCRIPT_RESULT, &PageTextRequest::onResult, this);
    view_->RunScriptAsync(wxS("document.body.innerText"), this);
}

PageTextRequest::~PageTextRequest() {
    view_->Unbind(wxEVT_WEBVIEW_SCRIPT_RESULT, &PageTextRequest::onResult, this);
}

void PageTextRequest::onResult(wxWebViewEvent& event) {
    // Script answers go on to other handlers as well.
    event.Skip();
    // Answers to other scripts are ignored, and so is a late answer after abandon.
    if (event.GetClientData() != this || done_.isSet()) return;
    if (!event.IsError()) text_ = event.GetString();
    done_.set();
}

}  // namespace ui
