// The search dialog's list of sections: one text column, one row selected at a
// time, each row carrying its section's SrNo. The rows live in a virtual model
// that the view asks for the rows it draws, so that a list of 100,000 sections
// is filled, and refilled after a search, in one step: the toolkit's own list
// control keeps a node per row, and its reset grows faster than the rows.
#pragma once

#include <wx/dataview.h>

#include <vector>

#include "core/act_search.h"

namespace ui {

class SectionList : public wxDataViewCtrl {
public:
    SectionList(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                long style);

    // Replaces every row (dropping the selection).
    void setRows(const std::vector<core::SectionListing>& rows);

    int GetItemCount() const;
    wxString GetTextValue(unsigned row, unsigned column) const;
    // The SrNo carried by a row.
    int srNoAt(unsigned row) const;
    // The selected row, or wxNOT_FOUND.
    int GetSelectedRow() const;
    void SelectRow(unsigned row);

private:
    class Model;
    Model* model_;  // owned by the control through its reference count
};

}  // namespace ui
