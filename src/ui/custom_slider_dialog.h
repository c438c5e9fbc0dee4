// The font-size dialog: a read-only list of the five size names and a Change
// button that accepts the chosen one.
#pragma once

#include <wx/combobox.h>
#include <wx/dialog.h>

class CustomSliderDialog : public wxDialog {
public:
    // Builds the dialog (not shown) with the list preset to defaultSelectedFont.
    CustomSliderDialog(const wxString& title, const wxString& defaultSelectedFont);

    // The size name accepted with Change; empty until then.
    wxString GetSelectedFont();

    // Accepts the listed value and ends the modal run with ID_SLIDER; with no
    // value it asks for one and the dialog stays open.
    void ButtonChangeFontClicked(wxCommandEvent& event);

private:
    wxComboBox* ListBoxFont = nullptr;
    wxString strSelectedValue;
};
