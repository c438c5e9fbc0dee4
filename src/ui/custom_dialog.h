// The About dialog: the About page in a web view at the page zoom, a Feedback
// button that opens a mail to the program's makers and a CLOSE button.
#pragma once

#include <wx/dialog.h>
#include <wx/webview.h>

class CustomDialog : public wxDialog {
public:
    // Builds the dialog (not shown) with "aboutus.html" from the working
    // directory loaded at the given zoom; a missing page leaves the view empty.
    CustomDialog(const wxString& title, const wxWebViewZoom& webviewZoom);

    // Opens a feedback mail in the user's mail client; the dialog stays open.
    void ButtonSubmitBugClicked(wxCommandEvent& event);
    // Ends the modal run.
    void ButtonQuitClicked(wxCommandEvent& event);
};
