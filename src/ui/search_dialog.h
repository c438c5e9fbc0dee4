// The dialog that searches the sections of the viewed act.
#pragma once

#include <wx/dataview.h>
#include <wx/dialog.h>
#include <wx/srchctrl.h>

#include <string>
#include <vector>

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
    wxDataViewListCtrl* listctrl = nullptr;
    std::string strDBName;
    std::string strDefaultLaw;
    wxString dbName;
    wxString strTable;
    int iActID = 0;
    wxString strSearchString;
};
