// The main window's own handlers: closing, the country box, copy, store pages.
#include <wx/msgdlg.h>

#include "include/constants.h"
#include "platform/browser.h"
#include "ui/installation.h"
#include "ui/my_frame.h"

// When the close can be vetoed, the user is asked first; speech is stopped before the window is
// destroyed.
void MyFrame::OnClose(wxCloseEvent& event) {
    if (event.CanVeto()) {
        if (wxMessageBox(wxS("Do you really want to quit?"), strappName, wxYES_NO | wxICON_QUESTION,
                         nullptr) != wxYES)
            return;
        event.Veto(true);
    }
    stopSpeaking();
    Destroy();
}

// Only Enter or a pick in the country combo box counts, and only a name found in strCountries by a
// case-sensitive match loads acts; typed text that is not exactly an entry is ignored.
void MyFrame::OnComboBoxUpdate(wxCommandEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_TEXT_ENTER && type != wxEVT_COMBOBOX) return;
    if (event.GetId() != ID_WXCOMBOCNTRY) return;
    if (strCountries.Index(event.GetString(), true, false) == wxNOT_FOUND) return;
    LoadActList(event.GetString());
}

void MyFrame::CopyClicked(wxCommandEvent&) {}

// Each store button opens the default browser on a URL taken from the installation settings.
void MyFrame::OnViewAndroidAppsClicked(wxCommandEvent&) {
    platform::launchDefaultBrowser(wxString::FromUTF8(ui::installationSettings().androidAppsUrl));
}

void MyFrame::OnViewIosAppsClicked(wxCommandEvent&) {
    platform::launchDefaultBrowser(wxString::FromUTF8(ui::installationSettings().iosAppsUrl));
}

// Returns a lowercased copy of each entry in the input's order; item is a copy, so inputArr stays
// as it was.
wxArrayString MyFrame::sortLowerCaseActList(wxArrayString inputArr) {
    wxArrayString lowered;
    for (wxString item : inputArr) lowered.Add(item.MakeLower());
    return lowered;
}

// Empties strActsList, then adds strDefaultLawList.
void MyFrame::LoadDefaultActList() {
    strActsList.Clear();
    strActsList.Add(strDefaultLawList);
}

// Close(true) forces the close: the event cannot be vetoed, so OnClose quits without asking.
void MyFrame::OnExit(wxCommandEvent&) { Close(true); }

void MyFrame::OnNavigationRequest(wxWebViewEvent&) {}
void MyFrame::OnNavigationComplete(wxWebViewEvent&) {}
void MyFrame::OnDocumentLoaded(wxWebViewEvent&) {}
void MyFrame::OnError(wxWebViewEvent&) {}
void MyFrame::OnScriptMessage(wxWebViewEvent&) {}
