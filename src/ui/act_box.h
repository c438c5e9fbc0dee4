// The main window's act box: an editable, sorted combo box whose entries can be
// replaced in one batch.
//
// GTK's combo box keeps a menu item, with a reference to its row, for every
// entry; each entry added or removed one by one makes the model update every
// such reference, so replacing thousands of entries took seconds and grew with
// the square of their number. A batch fills the list of entries while the box
// shows an empty stand-in list, and gives the box its filled list back once.
#pragma once

#include <wx/combobox.h>

struct _GtkListStore;

namespace ui {

class ActBox : public wxComboBox {
public:
    ActBox(wxWindow* parent, wxWindowID id, const wxArrayString& choices, long style);

    // What Clear and then Append(items) do: the entries become items (kept
    // sorted), the text becomes empty.
    void replaceEntries(const wxArrayString& items);

protected:
    void GTKInsertComboBoxTextItem(unsigned int n, const wxString& text) override;

private:
    _GtkListStore* filling_ = nullptr;  // the entries' list while a batch fills it
};

}  // namespace ui
