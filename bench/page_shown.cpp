/*
 * After each load, asks the view for its body text length; the first nonzero answer prints
 * "loaded" and destroys frame.
 */
#include "page_shown.h"

#include <wx/app.h>

#include <cstdio>

namespace bench {

void reportPageShown(wxWebView* view, wxWindow* frame) {
    view->Bind(wxEVT_WEBVIEW_LOADED, [view](wxWebViewEvent& event) {
        event.Skip();
        view->RunScriptAsync(wxS("document.body ? document.body.innerText.length : 0"));
    });
    view->Bind(wxEVT_WEBVIEW_SCRIPT_RESULT, [frame](wxWebViewEvent& event) {
        long length = 0;
        // Answers after the frame is being deleted, non-numeric ones and zero (the initial empty
        // page) are ignored.
        if (frame->IsBeingDeleted() || !event.GetString().ToLong(&length) || length == 0) return;
        std::puts("loaded");
        std::fflush(stdout);
        frame->Destroy();
        wxWakeUpIdle();  // without input under Xvfb no idle event would come
    });
}

}  // namespace bench
