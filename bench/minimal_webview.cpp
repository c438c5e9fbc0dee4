// The least a program with a web view does before it shows a page: a frame with
// a wxWebView that is given a small page. Prints "loaded" once the page is
// shown, then closes.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/webview.h>

#include "page_shown.h"

namespace {
class MinimalWebView : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("Minimal"));
        wxWebView* view = wxWebView::New(frame, wxID_ANY);
        bench::reportPageShown(view, frame);
        view->SetPage(wxS("<html><body><p>Hello</p></body></html>"), wxString());
        frame->Show();
        return true;
    }
};
}  // namespace

wxIMPLEMENT_APP(MinimalWebView);
