/*
 * Looks up the main window's controls once, at construction, and drives them with synthetic
 * events: the View button and the search menu item go to the frame as command events, and tree
 * clicks go to the tree as a mouse press at an item's label.
 */
#include "main_window.h"

namespace bench {

namespace {
// The first direct child that is a T and is not other, or null.
template <class T>
T* firstChild(wxWindow* parent, wxWindow* other = nullptr) {
    for (wxWindow* child : parent->GetChildren())
        if (child != other)
            if (auto* typed = dynamic_cast<T*>(child)) return typed;
    return nullptr;
}
}  // namespace

// The act box is the first combo box that is not the country box.
MainWindow::MainWindow(MyFrame* window)
    : frame(window),
      country(static_cast<wxComboBox*>(window->FindWindow(ID_WXCOMBOCNTRY))),
      act(firstChild<wxComboBox>(window, country)),
      tree(static_cast<wxTreeCtrl*>(window->FindWindow(ID_TREEVIEWCTRL))),
      page(firstChild<wxWebView>(window)) {}

void MainWindow::choose(const wxString& countryName, const wxString& actName) {
    country->SetStringSelection(countryName);
    act->SetValue(actName);
}

void MainWindow::pressView() {
    wxCommandEvent press(wxEVT_BUTTON, ID_VIEWACT);
    frame->HandleWindowEvent(press);
}

void MainWindow::searchWithinAct() {
    wxCommandEvent choose(wxEVT_MENU, ID_MENU_SEARCH_ACT);
    frame->HandleWindowEvent(choose);
}

void MainWindow::click(const wxTreeItemId& item) {
    wxRect rect;
    // An item with no rectangle, such as one scrolled out of view, gets no click.
    if (!tree->GetBoundingRect(item, rect, true)) return;
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetId(ID_TREEVIEWCTRL);
    press.SetEventObject(tree);
    press.SetPosition(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    tree->HandleWindowEvent(press);
}

wxTreeItemId MainWindow::child(const wxTreeItemId& parent, int index) {
    wxTreeItemIdValue cookie;
    wxTreeItemId item = tree->GetFirstChild(parent, cookie);
    // An index past the last child yields an item that is not Ok.
    for (; item.IsOk() && index > 0; --index) item = tree->GetNextChild(parent, cookie);
    return item;
}

}  // namespace bench
