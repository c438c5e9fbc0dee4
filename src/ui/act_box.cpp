#include "ui/act_box.h"

#include <gtk/gtk.h>

#include <vector>

namespace ui {

ActBox::ActBox(wxWindow* parent, wxWindowID id, const wxArrayString& choices, long style)
    : wxComboBox(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, choices, style) {}

void ActBox::replaceEntries(const wxArrayString& items) {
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
