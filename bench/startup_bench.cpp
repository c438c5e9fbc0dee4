// The reader's start-up, as src/main.cpp and Statora::OnInit do it, that prints
// "loaded" once the main window shows the introductory page, and then closes.
// Built as "statora" in a folder of its own, beside a copy of statora.conf, so
// that it finds its settings and its user data folder as the reader does.
#include <wx/app.h>
#include <wx/webview.h>

#include "page_shown.h"
#include "ui/statora_app.h"

namespace {
class StartupBench : public Statora {
public:
    bool OnInit() override {
        if (!Statora::OnInit()) return false;
        wxWindow* frame = GetTopWindow();
        for (wxWindow* child : frame->GetChildren())
            if (auto* view = dynamic_cast<wxWebView*>(child)) {
                bench::reportPageShown(view, frame);
                return true;
            }
        return false;
    }
};
}  // namespace

wxIMPLEMENT_APP_NO_MAIN(StartupBench);

int main(int argc, char** argv) { return runApplication(argc, argv); }
