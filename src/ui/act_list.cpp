#include "ui/act_list.h"

#include <gtk/gtk.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/vlbox.h>

#include <algorithm>
#include <optional>

#include "ui/drop_down_rows.h"

namespace ui {

namespace {
constexpr int kRowPadding = 4;  // above and below the text of a row, and left of it
constexpr int kFrame = 1;       // the line around the list

// GTK follows a press that comes soon after another at the same place with a
// double press. The press that opens the list may be such a one, and its
// double press, outside the list, would close the list at once; a double press
// outside the list only ever follows a press that has already closed it.
gboolean dropMultiPressOutside(GtkWidget* popup, GdkEvent* event, gpointer) {
    if (event->type != GDK_2BUTTON_PRESS && event->type != GDK_3BUTTON_PRESS) return FALSE;
    GtkWidget* target = gtk_get_event_widget(event);
    return target != popup && (target == nullptr || !gtk_widget_is_ancestor(target, popup));
}

// The move that a key makes in the list, if any.
std::optional<dropdown::Key> moveOf(int keyCode) {
    switch (keyCode) {
        case WXK_UP:
        case WXK_NUMPAD_UP:
            return dropdown::Key::Up;
        case WXK_DOWN:
        case WXK_NUMPAD_DOWN:
            return dropdown::Key::Down;
        case WXK_PAGEUP:
        case WXK_NUMPAD_PAGEUP:
            return dropdown::Key::PageUp;
        case WXK_PAGEDOWN:
        case WXK_NUMPAD_PAGEDOWN:
            return dropdown::Key::PageDown;
        case WXK_HOME:
        case WXK_NUMPAD_HOME:
            return dropdown::Key::Home;
        case WXK_END:
        case WXK_NUMPAD_END:
            return dropdown::Key::End;
        default:
            return std::nullopt;
    }
}
}  // namespace

// One row per entry of the box, drawn from the box's entry of that index.
class ActList::Rows : public wxVListBox {
public:
    Rows(ActList* list, wxComboBox* box)
        : wxVListBox(list, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
          list_(list),
          box_(box) {
        // A scroll bar that shows all the time, as in a drop-down list, rather
        // than GTK's overlay indicator that shows only while scrolling.
        if (GTK_IS_SCROLLED_WINDOW(GetHandle()))
            gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(GetHandle()), FALSE);
        Bind(wxEVT_KEY_DOWN, &ActList::onKey, list_);
        Bind(wxEVT_MOTION, &Rows::onMotion, this);
        Bind(wxEVT_LEFT_UP, &Rows::onLeftUp, this);
    }

    void useFontOf(wxWindow* window) {
        SetFont(window->GetFont());
        wxClientDC dc(this);
        dc.SetFont(GetFont());
        textHeight_ = dc.GetCharHeight();
    }
    int rowHeight() const { return textHeight_ + 2 * kRowPadding; }

protected:
    wxCoord OnMeasureItem(size_t) const override { return rowHeight(); }

    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override {
        if (!IsSelected(n)) return;
        const wxColour fill = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
        dc.SetBrush(wxBrush(fill));
        dc.SetPen(wxPen(fill));
        dc.DrawRectangle(rect);
    }

    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override {
        // The box may have lost entries since the list opened.
        if (n >= box_->GetCount()) return;
        dc.SetFont(GetFont());
        dc.SetTextForeground(IsSelected(n) ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT)
                                           : wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT));
        dc.DrawText(box_->GetString(static_cast<unsigned>(n)), rect.x + kRowPadding,
                    rect.y + (rect.height - textHeight_) / 2);
    }

private:
    // The row under the pointer follows it, as in a menu.
    void onMotion(wxMouseEvent& event) {
        const int row = VirtualHitTest(event.GetY());
        if (row != wxNOT_FOUND && row != GetSelection()) SetSelection(row);
        event.Skip();
    }

    // A click chooses the row it ends on (a press on the box's button and a
    // drag onto a row too, as in GTK's menu).
    void onLeftUp(wxMouseEvent& event) {
        const int row = VirtualHitTest(event.GetY());
        if (row == wxNOT_FOUND || !GetClientRect().Contains(event.GetPosition())) {
            event.Skip();
            return;
        }
        list_->choose(row);
    }

    ActList* list_;
    wxComboBox* box_;
    int textHeight_ = 0;
};

ActList::ActList(wxComboBox* box, std::function<void(int)> chosen, std::function<void()> closed)
    : wxPopupTransientWindow(box, wxBORDER_NONE),
      box_(box),
      rows_(new Rows(this, box)),
      chosen_(std::move(chosen)),
      closed_(std::move(closed)) {
    g_signal_connect(GetHandle(), "event", G_CALLBACK(dropMultiPressOutside), nullptr);
    // The popup's own background shows as a line around the rows.
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    // Keys that reach the popup rather than its rows.
    Bind(wxEVT_KEY_DOWN, &ActList::onKey, this);
}

wxVListBox* ActList::rows() const { return rows_; }

int ActList::currentEntry() const {
    const wxString text = box_->GetValue();
    const int active = box_->GetSelection();
    if (active != wxNOT_FOUND && box_->GetString(active) == text) return active;
    return text.empty() ? wxNOT_FOUND : box_->FindString(text, true);
}

void ActList::open() {
    rows_->useFontOf(box_);
    const unsigned entries = box_->GetCount();
    rows_->SetItemCount(entries);

    const wxRect box = box_->GetScreenRect();
    const wxRect area = wxDisplay(box_).GetClientArea();
    const int border = 2 * kFrame;
    const int wanted =
        static_cast<int>(std::min<unsigned>(entries, dropdown::kVisibleRows)) * rows_->rowHeight() +
        border;
    const dropdown::Span span =
        dropdown::placeList(box.GetTop(), box.GetBottom() + 1, area.GetTop(), area.GetBottom() + 1,
                            std::max(wanted, rows_->rowHeight() + border));
    SetSize(box.GetLeft(), span.top, box.GetWidth(), span.height);
    rows_->SetSize(kFrame, kFrame, box.GetWidth() - border, span.height - border);

    const int current = currentEntry();
    rows_->SetSelection(current);
    if (current != wxNOT_FOUND)
        rows_->ScrollToRow(current);
    else
        rows_->ScrollToRow(0);
    Popup(rows_);
}

void ActList::close() {
    if (IsShown()) DismissAndNotify();
}

void ActList::onKey(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    if (code == WXK_ESCAPE || code == WXK_TAB) {
        DismissAndNotify();
        return;
    }
    if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) {
        if (rows_->GetSelection() != wxNOT_FOUND)
            choose(rows_->GetSelection());
        else
            DismissAndNotify();
        return;
    }
    const std::optional<dropdown::Key> move = moveOf(code);
    if (!move) return;  // other keys do nothing while the list is open
    const int pageRows =
        static_cast<int>(rows_->GetVisibleRowsEnd() - rows_->GetVisibleRowsBegin());
    rows_->SetSelection(dropdown::rowAfter(*move, rows_->GetSelection(),
                                           static_cast<int>(rows_->GetItemCount()), pageRows));
}

void ActList::choose(int entry) {
    Dismiss();
    if (entry >= 0 && static_cast<unsigned>(entry) < box_->GetCount())
        chosen_(entry);
    else
        closed_();
}

void ActList::OnDismiss() { closed_(); }

}  // namespace ui
