/*
 * Asks for one of five font size names. A read-only combo box holds the names, preset by the
 * caller, and Change copies the box's value into strSelectedValue and ends the modal run with
 * ID_SLIDER. A caller reads the name with GetSelectedFont once ShowModal returns ID_SLIDER; on any
 * other end the stored name is still empty.
 */
#include "ui/custom_slider_dialog.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "include/constants.h"
#include "ui/window_font.h"

CustomSliderDialog::CustomSliderDialog(const wxString& title, const wxString& defaultSelectedFont)
    : wxDialog(nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(250, 80),
               wxDEFAULT_DIALOG_STYLE) {
    const wxFont font = ui::registerFontAndMakeWindowFont();

    wxArrayString sizes;
    for (const wxString& name :
         {FONT_SIZE_TINY, FONT_SIZE_SMALL, FONT_SIZE_MEDIUM, FONT_SIZE_LARGE, FONT_SIZE_LARGEST})
        sizes.Add(name);
    ListBoxFont = new wxComboBox(this, wxID_ANY, defaultSelectedFont, wxDefaultPosition,
                                 wxDefaultSize, sizes, wxCB_READONLY);
    ListBoxFont->SetFont(font);

    auto* change =
        new wxButton(this, ID_SLIDER, wxS("Change"), wxDefaultPosition, wxSize(70, 30), 0);
    change->Bind(wxEVT_BUTTON, &CustomSliderDialog::ButtonChangeFontClicked, this);
    change->SetFont(font);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(ListBoxFont, 1, wxALL, 5);
    row->AddSpacer(10);
    row->Add(change, 1, wxALL, 5);
    SetSizer(row);
    Centre(wxBOTH);
}

wxString CustomSliderDialog::GetSelectedFont() { return strSelectedValue; }

void CustomSliderDialog::ButtonChangeFontClicked(wxCommandEvent&) {
    const wxString value = ListBoxFont->GetValue();
    // Only an empty value is refused; after the message the dialog stays open, and
    // strSelectedValue keeps what it had.
    if (value.empty()) {
        wxMessageBox(wxS("Please Select Font Size"), strappName, wxOK | wxICON_INFORMATION, this);
        return;
    }
    strSelectedValue = value;
    EndModal(ID_SLIDER);
}
