// The act box's own drop-down list, for more entries than GTK's menu can show:
// a popup under the box, as wide as the box, holding a virtual list that reads
// the box's entries by index as it draws its rows, so that opening it costs the
// same for fifty entries as for fifty thousand.
#pragma once

#include <wx/popupwin.h>

#include <functional>

class wxComboBox;
class wxVListBox;

namespace ui {

class ActList : public wxPopupTransientWindow {
public:
    // chosen(n) runs when the user chooses the box's entry n, after the list
    // has closed; closed() runs when it closes without a choice.
    ActList(wxComboBox* box, std::function<void(int)> chosen, std::function<void()> closed);

    // Shows the box's entries, the one that its text names (if any) current
    // and scrolled into view.
    void open();
    // Closes an open list without a choice.
    void close();

    // The list's rows, one per entry of the box.
    wxVListBox* rows() const;

protected:
    void OnDismiss() override;

private:
    class Rows;
    friend class Rows;

    void onKey(wxKeyEvent& event);
    void choose(int entry);
    // The box's entry that its text names, or wxNOT_FOUND.
    int currentEntry() const;

    wxComboBox* box_;
    Rows* rows_;
    std::function<void(int)> chosen_;
    std::function<void()> closed_;
};

}  // namespace ui
