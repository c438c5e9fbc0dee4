#include "ui/act_box.h"

#include <gtk/gtk.h>
#include <wx/settings.h>

#include <algorithm>
#include <vector>

#include "ui/act_list.h"
#include "ui/drop_down_rows.h"

namespace ui {

namespace {
// The toggle button that GTK's combo box keeps among its internal children.
GtkWidget* dropDownButtonIn(GtkWidget* widget) {
    if (GTK_IS_TOGGLE_BUTTON(widget)) return widget;
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GtkWidget* found = nullptr;
    gtk_container_forall(
        GTK_CONTAINER(widget),
        [](GtkWidget* child, gpointer data) {
            auto* result = static_cast<GtkWidget**>(data);
            if (*result == nullptr) *result = dropDownButtonIn(child);
        },
        &found);
    return found;
}
}  // namespace

ActBox::ActBox(wxWindow* parent, wxWindowID id, const wxArrayString& choices, long style)
    : wxComboBox(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, choices, style) {
    // GTK opens its menu from a press on its button (a handler of the button's
    // "button-press-event" pops the menu up itself) and from the box's "popup"
    // action signal (Alt+Down, the button toggled by keyboard, and
    // wxComboBox::Popup). A handler of the button's "event" signal runs before
    // any of its "button-press-event", and a handler of "popup" before GTK's
    // class handler, so both can take over without reaching into GTK's own
    // handlers; with few entries they let GTK go on as usual.
    GtkWidget* box = GetHandle();
    button_ = dropDownButtonIn(box);
    if (button_ != nullptr)
        g_signal_connect(button_, "event", G_CALLBACK(&ActBox::onButtonEvent), this);
    g_signal_connect(box, "popup", G_CALLBACK(&ActBox::onPopup), this);
}

ActBox::~ActBox() {
    if (button_ != nullptr) g_signal_handlers_disconnect_by_data(button_, this);
    g_signal_handlers_disconnect_by_data(GetHandle(), this);
}

bool ActBox::usesOwnList() const {
    // GTK's menu may show the entries in the toolkit's font rather than the box's.
    const int textHeight = std::max(
        GetCharHeight(), wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPixelSize().y);
    return dropdown::menuTooTall(GetCount(),
                                 static_cast<int>(textHeight * GetContentScaleFactor() + 0.5));
}

int ActBox::onButtonEvent(GtkWidget*, GdkEvent* event, ActBox* box) {
    const GdkEventType type = event->type;
    if (type != GDK_BUTTON_PRESS && type != GDK_2BUTTON_PRESS && type != GDK_3BUTTON_PRESS)
        return FALSE;
    if (event->button.button != GDK_BUTTON_PRIMARY || !box->usesOwnList()) return FALSE;
    // The press opens the list; the double and triple presses that GTK adds
    // after it have nothing more to do.
    if (type == GDK_BUTTON_PRESS) box->openOwnList();
    return TRUE;
}

void ActBox::onPopup(GtkComboBox* combo, ActBox* box) {
    if (!box->usesOwnList()) return;
    g_signal_stop_emission_by_name(combo, "popup");
    box->openOwnList();
}

void ActBox::openOwnList() {
    if (list_ == nullptr)
        list_ = new ActList(
            this, [this](int entry) { choose(entry); }, [this] { ownListClosed(); });
    if (list_->IsShown()) return;
    list_->open();
    // The button looks pressed while the list is open, as with GTK's menu (its
    // toggle asks for a popup again, which finds the list open).
    if (button_ != nullptr) gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button_), TRUE);
}

void ActBox::ownListClosed() {
    if (button_ != nullptr) gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button_), FALSE);
    SetFocus();
}

void ActBox::choose(int entry) {
    ownListClosed();
    if (GetSelection() == entry) {
        // GTK's menu reports nothing when its active entry is chosen again;
        // our list reports every choice once.
        SendSelectionChangedEvent(wxEVT_COMBOBOX);
        return;
    }
    // As GTK's menu does: the entry text follows, and the box reports the
    // change of its text and of its selection.
    gtk_combo_box_set_active(GTK_COMBO_BOX(GetHandle()), entry);
}

void ActBox::replaceEntries(const wxArrayString& items) {
    // The entries an open list shows are going.
    if (list_ != nullptr) list_->close();
    GtkComboBox* box = GTK_COMBO_BOX(GetHandle());
    GtkTreeModel* entries = gtk_combo_box_get_model(box);
    g_object_ref(entries);
    // A stand-in of the same columns takes the entries' place in the box (and
    // its menu) while the entries are replaced.
    const gint columns = gtk_tree_model_get_n_columns(entries);
    std::vector<GType> types;
    for (gint c = 0; c < columns; ++c) types.push_back(gtk_tree_model_get_column_type(entries, c));
    GtkListStore* standIn = gtk_list_store_newv(columns, types.data());
    // Swapping the lists is no change of the user's: it sends no event.
    GTKDisableEvents();
    gtk_combo_box_set_model(box, GTK_TREE_MODEL(standIn));
    GTKEnableEvents();
    Clear();  // the text, the toolkit's own bookkeeping, the (empty) stand-in
    gtk_list_store_clear(GTK_LIST_STORE(entries));
    filling_ = GTK_LIST_STORE(entries);
    Append(items);  // sorted by the toolkit, inserted by GTKInsertComboBoxTextItem
    filling_ = nullptr;
    GTKDisableEvents();
    gtk_combo_box_set_model(box, entries);
    GTKEnableEvents();
    g_object_unref(standIn);
    g_object_unref(entries);
}

void ActBox::GTKInsertComboBoxTextItem(unsigned int n, const wxString& text) {
    if (filling_ == nullptr) {
        wxComboBox::GTKInsertComboBoxTextItem(n, text);
        return;
    }
    // Column 0 holds the text, as gtk_combo_box_text_insert puts it.
    gtk_list_store_insert_with_values(filling_, nullptr, static_cast<gint>(n), 0,
                                      static_cast<const char*>(text.utf8_str()), -1);
}

}  // namespace ui
