/*
 * Builds the About dialog. A web view shows "aboutus.html", read from the working directory at the
 * caller's zoom, over a panel that fills the space above two buttons. Feedback hands a mailto link
 * to the browser launcher and leaves the dialog open; CLOSE ends the modal run with wxID_CLOSE, so
 * the dialog is meant for ShowModal.
 */
#include "ui/custom_dialog.h"

#include <wx/button.h>
#include <wx/file.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/wfstream.h>

#include "platform/browser.h"
#include "ui/installation.h"
#include "ui/window_font.h"

CustomDialog::CustomDialog(const wxString& title, const wxWebViewZoom& webviewZoom)
    : wxDialog(nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(450, 350),
               wxDEFAULT_DIALOG_STYLE) {
    const wxFont font = ui::registerFontAndMakeWindowFont();

    // Takes the space above the buttons; the page lies over it.
    auto* panel = new wxPanel(this, wxID_ANY);
    panel->SetFont(font);

    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);

    // The view is not added to any sizer, so its fixed position and size place it, and the layout
    // does not move it.
    wxWebView* page = wxWebView::New(this, wxID_ANY, wxWebViewDefaultURLStr, wxPoint(10, 10),
                                     wxSize(430, 250), wxWebViewBackendDefault, 0);
    // A page that cannot be opened (wxFile logs why) leaves the view empty.
    wxFile file(wxS("aboutus.html"));
    if (file.IsOpened()) {
        wxFileInputStream stream(file);
        // The stream reads through the already open handle, so the page is in the view before
        // file.Close below.
        page->SetPage(stream, wxString());
    } else {
        page->SetPage(wxString(), wxString());
    }
    page->SetZoom(webviewZoom);
    // Layout zoom scales the whole page rather than its text alone.
    page->SetZoomType(wxWEBVIEW_ZOOM_TYPE_LAYOUT);
    file.Close();

    auto* close = new wxButton(this, wxID_ANY, wxS("CLOSE"), wxDefaultPosition, wxSize(70, 30), 0);
    close->Bind(wxEVT_BUTTON, &CustomDialog::ButtonQuitClicked, this);
    close->SetFont(font);

    auto* feedback =
        new wxButton(this, wxID_ANY, wxS("Feedback"), wxDefaultPosition, wxSize(70, 30), 0);
    feedback->Bind(wxEVT_BUTTON, &CustomDialog::ButtonSubmitBugClicked, this);
    feedback->SetFont(font);

    buttons->AddSpacer(3);
    buttons->Add(feedback, 1, 0, 0);
    buttons->AddSpacer(3);
    buttons->Add(close, 1, 0, 0);

    column->Add(panel, 1, 0, 0);
    column->Add(buttons, 0, wxALIGN_CENTRE | wxTOP | wxBOTTOM, 10);
    SetSizer(column);
    Centre(wxBOTH);
}

void CustomDialog::ButtonSubmitBugClicked(wxCommandEvent&) {
    // The address from the installation settings goes into the link as it stands, followed by a
    // fixed subject.
    platform::launchDefaultBrowser(
        wxS("mailto:") + wxString::FromUTF8(ui::installationSettings().feedbackMailAddress) +
        wxS("?subject=Statora-Feedback"));
}

void CustomDialog::ButtonQuitClicked(wxCommandEvent&) { EndModal(wxID_CLOSE); }
