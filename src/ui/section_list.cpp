/*
 * Holds the search dialog's rows in a virtual model as two parallel vectors, display texts and
 * SrNos, indexed by row; the view fetches a row's text only when it draws that row. setRows
 * rebuilds both vectors and resets the model in one call, and the accessors map row numbers to and
 * from the model's items.
 */
#include "ui/section_list.h"

#include "ui/stored_text.h"

namespace ui {

class SectionList::Model : public wxDataViewVirtualListModel {
public:
    Model() : wxDataViewVirtualListModel(0) {}

    void setRows(const std::vector<core::SectionListing>& rows) {
        texts_.clear();
        srNos_.clear();
        texts_.reserve(rows.size());
        srNos_.reserve(rows.size());
        for (const core::SectionListing& row : rows) {
            texts_.push_back(fromStoredText(row.text));
            srNos_.push_back(row.srNo);
        }
        // One Reset with the new count replaces per-row notifications.
        Reset(static_cast<unsigned>(texts_.size()));
    }
    unsigned count() const { return static_cast<unsigned>(texts_.size()); }
    const wxString& text(unsigned row) const { return texts_.at(row); }
    int srNo(unsigned row) const { return srNos_.at(row); }

    unsigned GetColumnCount() const override { return 1; }
    wxString GetColumnType(unsigned) const override { return wxS("string"); }
    void GetValueByRow(wxVariant& value, unsigned row, unsigned) const override {
        // A row past the end gives an empty string here, whereas text() and srNo() throw through
        // at().
        value = row < count() ? texts_[row] : wxString();
    }
    bool SetValueByRow(const wxVariant&, unsigned, unsigned) override { return false; }

private:
    std::vector<wxString> texts_;
    std::vector<int> srNos_;
};

SectionList::SectionList(wxWindow* parent, wxWindowID id, const wxPoint& position,
                         const wxSize& size, long style)
    : wxDataViewCtrl(parent, id, position, size, style), model_(new Model) {
    AssociateModel(model_);
    // AssociateModel holds its own reference, so the control becomes the only owner.
    model_->DecRef();
}

void SectionList::setRows(const std::vector<core::SectionListing>& rows) {
    // The selection is dropped before the rows change under it.
    UnselectAll();
    model_->setRows(rows);
}

int SectionList::GetItemCount() const { return static_cast<int>(model_->count()); }

wxString SectionList::GetTextValue(unsigned row, unsigned) const { return model_->text(row); }

int SectionList::srNoAt(unsigned row) const { return model_->srNo(row); }

int SectionList::GetSelectedRow() const {
    const wxDataViewItem item = GetSelection();
    return item.IsOk() ? static_cast<int>(model_->GetRow(item)) : wxNOT_FOUND;
}

void SectionList::SelectRow(unsigned row) { Select(model_->GetItem(row)); }

}  // namespace ui
