// The main window's act box: an editable, sorted combo box whose entries can be
// replaced in one batch, and whose drop-down list opens for any number of
// entries.
//
// GTK's combo box keeps a menu item, with a reference to its row, for every
// entry; each entry added or removed one by one makes the model update every
// such reference, so replacing thousands of entries took seconds and grew with
// the square of their number. A batch fills the list of entries while the box
// shows an empty stand-in list, and gives the box its filled list back once.
//
// GTK shows the entries in a menu as tall as all of them, and a menu taller
// than an X window can be does not open at all. For that many entries the
// drop-down button and the key that opens the list (Alt+Down) open a list of
// our own (ui/act_list.h) instead, and choosing an entry there does what
// choosing it in GTK's menu does.
#pragma once

#include <wx/combobox.h>

struct _GtkListStore;
struct _GtkWidget;
union _GdkEvent;
struct _GtkComboBox;

namespace ui {

class ActList;

class ActBox : public wxComboBox {
public:
    ActBox(wxWindow* parent, wxWindowID id, const wxArrayString& choices, long style);
    ~ActBox() override;

    // What Clear and then Append(items) do: the entries become items (kept
    // sorted), the text becomes empty.
    void replaceEntries(const wxArrayString& items);

    // Whether the box's entries open in our own list rather than GTK's menu.
    bool usesOwnList() const;

protected:
    void GTKInsertComboBoxTextItem(unsigned int n, const wxString& text) override;

private:
    void openOwnList();
    void choose(int entry);
    void ownListClosed();

    static int onButtonEvent(_GtkWidget* button, _GdkEvent* event, ActBox* box);
    static void onPopup(_GtkComboBox* combo, ActBox* box);

    _GtkListStore* filling_ = nullptr;  // the entries' list while a batch fills it
    _GtkWidget* button_ = nullptr;      // GTK's drop-down button inside the box
    ActList* list_ = nullptr;           // our own list, made when first opened
};

}  // namespace ui
