/*
 * A modal dialog lists the sections of one act's table, narrows them to those matching the
 * searched text, and hands the chosen section back. Every query uses the database dbName, the
 * table strTable and the act key derived from strDBName and strDefaultLaw. View records the
 * selected row's serial number and the search text, then ends the modal loop with
 * ID_VIEW_SEARCH_ACT; the caller then reads getActID and GetSearchString. CLOSE ends it with 0 and
 * leaves iActID at 0.
 */
#include "ui/search_dialog.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "core/act_search.h"
#include "core/byte_strings.h"
#include "core/law_keys.h"
#include "include/constants.h"
#include "ui/section_list.h"
#include "ui/window_font.h"

SearchDialog::SearchDialog(const wxString& title, std::string strDBNameInApp,
                           std::string strDefaultLawName, const wxString& dbNameWithPath,
                           const wxString& strTableName)
    : wxDialog(nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(350, 350)),
      strDBName(std::move(strDBNameInApp)),
      strDefaultLaw(std::move(strDefaultLawName)),
      dbName(dbNameWithPath),
      strTable(strTableName) {
    const wxFont font = ui::registerFontAndMakeWindowFont();

    auto* panel = new wxPanel(this, wxID_ANY);
    panel->SetFont(font);
    // The search box and the list sit at fixed positions on the dialog itself, not on the panel;
    // the panel only takes up the stretching space above the buttons.
    searchAct =
        new wxSearchCtrl(this, ID_SEARCH_DB, strSearchActDB, wxPoint(10, 10), wxSize(330, 25), 0);
    searchAct->SetFont(font);
    listctrl = new ui::SectionList(this, wxID_ANY, wxPoint(10, 35), wxSize(330, 225),
                                   wxDV_SINGLE | wxDV_ROW_LINES);
    listctrl->SetFont(font);
    listctrl->AppendTextColumn(wxS("Select section"), 0, wxDATAVIEW_CELL_INERT, wxCOL_WIDTH_DEFAULT,
                               wxALIGN_LEFT, wxDATAVIEW_COL_RESIZABLE);
    auto* close = new wxButton(this, wxID_ANY, wxS("CLOSE"), wxDefaultPosition, wxSize(70, 30), 0);
    close->SetFont(font);
    auto* view =
        new wxButton(this, ID_VIEW_SEARCH_ACT, wxS("View"), wxDefaultPosition, wxSize(70, 30), 0);
    view->SetFont(font);

    Bind(wxEVT_SEARCH, &SearchDialog::SearchDB, this);
    close->Bind(wxEVT_BUTTON, &SearchDialog::ButtonQuitClicked, this);
    view->Bind(wxEVT_BUTTON, &SearchDialog::ButtonViewActClicked, this);

    // Before any search, the list holds every section of the act.
    listctrl->setRows(core::listSections(dbName.utf8_string(), strTable.utf8_string(), actKey()));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(view, 1);
    buttons->AddSpacer(3);
    buttons->Add(close, 1);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(panel, 1, 0, 0);
    column->Add(buttons, 0, wxALIGN_CENTRE | wxTOP | wxBOTTOM, 10);
    SetSizer(column);
    Centre(wxBOTH);
}

// The key is derived afresh on each call from the two names given at construction.
std::string SearchDialog::actKey() { return core::deriveActKey(strDBName, strDefaultLaw); }

// Replaces the list with the matches for the box's current text and reports how many there were,
// including when there are none.
void SearchDialog::SearchDB(wxCommandEvent&) {
    const wxString value = searchAct->GetValue();
    const auto matches = core::searchSections(dbName.utf8_string(), strTable.utf8_string(),
                                              actKey(), value.utf8_string());
    listctrl->setRows(matches);
    wxMessageBox(wxString::Format(wxS("Total %i Records Found For \"%s\""),
                                  static_cast<int>(matches.size()), value),
                 strappName, wxICON_INFORMATION | wxCLOSE, nullptr);
}

void SearchDialog::ButtonViewActClicked(wxCommandEvent&) {
    const int row = listctrl->GetSelectedRow();
    if (row == wxNOT_FOUND) {
        wxMessageBox(wxS("Please Select Act to view data."), strappName,
                     wxICON_INFORMATION | wxCLOSE, nullptr);
        return;
    }
    // The row index is turned into that row's serial number, so the caller gets a section number
    // rather than a list position.
    iActID = listctrl->srNoAt(static_cast<unsigned>(row));
    strSearchString = searchAct->GetValue();
    EndModal(ID_VIEW_SEARCH_ACT);
}

void SearchDialog::ButtonQuitClicked(wxCommandEvent&) { EndModal(0); }

// Uses the text as it was when View was clicked, passed through findTextOf, not what the box shows
// now.
wxString SearchDialog::GetSearchString() {
    return wxString::FromUTF8(core::findTextOf(strSearchString.utf8_string()));
}

int SearchDialog::getActID() { return iActID; }

bool SearchDialog::in_array(const std::string& value, const std::vector<std::string>& array) {
    return core::in_array(value, array);
}
