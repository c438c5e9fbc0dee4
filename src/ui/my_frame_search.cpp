// Find in the page and search within the viewed act.
#include <wx/app.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "include/constants.h"
#include "ui/my_frame.h"
#include "ui/page_finder.h"
#include "ui/search_dialog.h"

namespace {
bool noActViewed(const wxString& act, const wxString& country, const wxString& message) {
    if (!act.empty() && !country.empty()) return false;
    wxMessageBox(message, strappName, wxICON_INFORMATION | wxCLOSE, nullptr);
    return true;
}

// The log shows its messages when the toolkit next goes idle. The find's
// script ran an event loop of its own, which went idle before the message was
// written: without a wake-up it would wait for the next mouse move or key.
void showLogNow() { wxWakeUpIdle(); }
}  // namespace

void MyFrame::onSearch(wxCommandEvent&) {
    if (noActViewed(strActSelected, strCountrySelected, wxS("Please Select Country and Act")))
        return;
    webView->ClearSelection();
    pageFinder->Find(searchIndividiualSections->GetValue(), [](long found) {
        if (found == wxNOT_FOUND) {
            wxMessageBox(wxS("Search not found"), wxMessageBoxCaptionStr, wxOK | wxCENTRE);
            return;
        }
        wxLogMessage(wxS("Matches: %s "), wxString::Format("%ld", found));
        showLogNow();
    });
}

void MyFrame::SearchWithinAct(wxCommandEvent&) {
    if (noActViewed(strActSelected, strCountrySelected,
                    wxS("Please Select Country and Act and click on View Data")))
        return;
    const std::string contentKey = getDefaultLawName();
    const std::string keyValue = GetMasterDBNameInApp(strCountrySelected, strActSelected);
    auto* dialog = new SearchDialog(strCountrySelected + wxS(" - ") + strActSelected, keyValue,
                                    contentKey, GetAddDataDBNameWithPath(), strTableName);
    if (dialog->ShowModal() != ID_VIEW_SEARCH_ACT) {
        dialog->Destroy();
        return;
    }
    const wxString text = dialog->GetSearchString();
    UpdateWebView(dialog->getActID(), 1, wxString());
    dialog->Destroy();
    if (text.empty()) return;
    // The page loads in the background: the find runs once it has loaded.
    pageFinder->RunAfterLoad([this, text] {
        webView->ClearSelection();
        pageFinder->Find(text, [text](long found) {
            if (found == wxNOT_FOUND) {
                wxMessageBox(wxS("Search \"") + text + wxS("\" not found"), wxMessageBoxCaptionStr,
                             wxOK | wxCENTRE);
                return;
            }
            wxLogMessage(wxS("Matches: %s for \"%s\""), wxString::Format("%ld", found), text);
            showLogNow();
        });
    });
}
