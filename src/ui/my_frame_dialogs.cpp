// The main window's two small dialogs: the font size of the pages and About.
#include "include/constants.h"
#include "ui/custom_dialog.h"
#include "ui/custom_slider_dialog.h"
#include "ui/my_frame.h"

// The stored size passes through the C library's locale conversion both ways. The page zoom
// changes only when the dialog returns ID_SLIDER, and the layout zoom type scales the page layout
// as well as its text. The dialog is created with new and released with Destroy whatever the
// result.
void MyFrame::SelectFontSize(wxCommandEvent&) {
    const wxString stored(getFontSize().c_str(), wxConvLibc);
    auto* dialog = new CustomSliderDialog(strSelectFontSize, stored);
    if (dialog->ShowModal() == ID_SLIDER) {
        updateFontSize(std::string(dialog->GetSelectedFont().mb_str(wxConvLibc)));
        webView->SetZoom(getFontForWebView());
        webView->SetZoomType(wxWEBVIEW_ZOOM_TYPE_LAYOUT);
    }
    dialog->Destroy();
}

// The About dialog is shown at the same zoom level as the section pages.
void MyFrame::OnAbout(wxCommandEvent&) {
    const wxWebViewZoom zoom = getFontForWebView();
    auto* dialog = new CustomDialog(strappName, zoom);
    dialog->ShowModal();
    dialog->Destroy();
}
