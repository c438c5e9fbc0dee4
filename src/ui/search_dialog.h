// The dialog that searches the sections of the viewed act.
#pragma once

#include <wx/dialog.h>
#include <wx/srchctrl.h>

#include <string>
#include <vector>

namespace ui {
class SectionList;
}

// The dialog's result is the code passed to EndModal, and the getters return what View recorded.
class SearchDialog : public wxDialog {
public:
    SearchDialog(const wxString& title, std::string strDBNameInApp, std::string strDefaultLawName,
                 const wxString& dbNameWithPath, const wxString& strTableName);

    void SearchDB(wxCommandEvent& event);
    void ButtonViewActClicked(wxCommandEvent& event);
    void ButtonQuitClicked(wxCommandEvent& event);

    wxString GetSearchString();
    int getActID();
    bool in_array(const std::string& value, const std::vector<std::string>& array);

private:
    std::string actKey();

    wxSearchCtrl* searchAct = nullptr;
    ui::SectionList* listctrl = nullptr;
    // strDBName and strDefaultLaw are the two inputs from which actKey derives the act key.
    std::string strDBName;
    std::string strDefaultLaw;
    wxString dbName;
    // The table that every listing and search reads.
    wxString strTable;
    // The serial number of the section chosen with View; it stays 0 when the dialog is closed.
    int iActID = 0;
    // The search box's text at the moment View was clicked.
    wxString strSearchString;
};
