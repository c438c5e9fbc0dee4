// The main window of the reader as the GUI benchmark uses it: its controls, and
// the View button and tree clicks as a person gives them.
#pragma once

#include <wx/combobox.h>
#include <wx/treectrl.h>
#include <wx/webview.h>

#include "ui/my_frame.h"

namespace bench {

struct MainWindow {
    explicit MainWindow(MyFrame* window);

    // Puts a country and an act into the boxes.
    void choose(const wxString& countryName, const wxString& actName);
    void pressView();
    // The Tools menu's "Search within Act".
    void searchWithinAct();
    // A left click in the middle of a visible tree item.
    void click(const wxTreeItemId& item);
    // The child of parent at index (from 0).
    wxTreeItemId child(const wxTreeItemId& parent, int index);

    MyFrame* frame;
    wxComboBox* country;
    wxComboBox* act;
    wxTreeCtrl* tree;
    wxWebView* page;
};

}  // namespace bench
