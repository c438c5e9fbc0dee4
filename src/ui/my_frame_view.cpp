// The View step and the chapter tree.
#include <wx/msgdlg.h>

#include <exception>
#include <iostream>
#include <utility>
#include <vector>

#include "core/act_reading.h"
#include "core/act_structure.h"
#include "core/catalogue.h"
#include "core/chapter_tree.h"
#include "core/law_keys.h"
#include "core/page_template.h"
#include "include/constants.h"
#include "platform/message_box.h"
#include "ui/my_frame.h"
#include "ui/my_tree_item_data.h"
#include "ui/stored_text.h"
#include "ui/tree_rows.h"

namespace {
// Sets label to a node's label. Plain tables keep their UTF-8 text; enciphered
// ones are ASCII by now, which widens byte by byte into the label's own buffer.
void setShown(wxString& label, const std::string& text, std::vector<wchar_t>& wide) {
    wide.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            label = ui::fromStoredText(text);
            return;
        }
        wide[i] = c;
    }
    label.assign(wide.data(), wide.size());
}
}  // namespace

void MyFrame::ButtonViewActClicked(wxCommandEvent& event) {
    if (event.GetId() != ID_VIEWACT) return;
    const wxString act = ListBoxActs->GetValue();
    const wxString country = act.empty() ? wxString() : ListBoxCntry->GetValue();
    if (act.empty() || country.empty()) {
        wxMessageBox(wxS("Please Select Country and Act"), strappName, wxICON_INFORMATION | wxCLOSE,
                     nullptr);
        return;
    }
    const std::optional<int> version = knownDBVersion();
    if (version && *version < APP_DB_VERSION_ON_SERVER &&
        wxMessageBox(wxS("Updates to act/law are now available. Do you wish to download (Internet "
                         "connection is required)?"),
                     strappName, wxYES_NO | wxICON_QUESTION, nullptr) == wxYES)
        CheckForDBUpdate(event);

    // A lookup by the viewed act's shown names uses these bytes from now on,
    // whatever list the act box shows later.
    countrySelectedStored = countryNames.storedAs(ListBoxCntry->GetValue());
    actSelectedStored = actNames.storedAs(ListBoxActs->GetValue());
    strCountrySelected = ListBoxCntry->GetValue();
    strActSelected = ListBoxActs->GetValue();
    webView->SetPage(wxString::FromUTF8(core::placeholderPage(strfontname1.utf8_string())),
                     wxString());
    // The table name and the act key of the selection just stored (the key
    // serves the level map, the group lists, the tree and every section shown
    // until the next View or update) from one reading of
    // the catalogue, not four: with thousands of acts each reading counts.
    const core::ActEntry entry = core::lookUpActEntry(dbPath(), getDefaultLawName(),
                                                      countrySelectedStored, actSelectedStored);
    strTableName = ui::fromStoredText(entry.table);
    viewedActKey = core::deriveActKey(entry.keyValue, getDefaultLawName());
    const wxString levelMap = GetUIMap(strTableName);
    const std::vector<std::string> groupLists = GetUIFancyAdapter(strTableName);
    const std::vector<std::string> levelMapItems = explode(levelMap.utf8_string(), ',');
    updateUICase(groupLists, levelMapItems, strTableName);
}

void MyFrame::updateUICase(std::vector<std::string> strUIFancyAdapter,
                           std::vector<std::string> strUIMap, wxString strTableName) {
    listTreeView->DeleteAllItems();
    try {
        const std::string actKey = actKeyOfSelection();
        auto rows = core::readTreeRows(dbPath(), strTableName.utf8_string(), actKey);
        const auto nodes = core::buildChapterTree(std::move(rows), strUIMap, strUIFancyAdapter);
        std::vector<wxTreeItemId> items;
        items.reserve(nodes.size());
        std::vector<wchar_t> wide;
        wxString label;
        listTreeView->Freeze();
        for (const core::TreeNode& node : nodes) {
            setShown(label, node.label, wide);
            auto* data = new MyTreeItemData(label, node.id);
            items.push_back(node.parent < 0 ? listTreeView->AddRoot(label, -1, -1, data)
                                            : listTreeView->AppendItem(items[node.parent], label,
                                                                       -1, -1, data));
        }
        // Expanded while frozen, the tree lays itself out once, when thawed.
        if (!items.empty()) listTreeView->Expand(items.front());
        listTreeView->Thaw();
    } catch (const std::exception& e) {
        if (listTreeView->IsFrozen()) listTreeView->Thaw();
        std::cout << "Error: " << e.what() << std::endl;
        platform::showPlainMessageBox(e.what(), "C++ Exception Caught");
    }
}

void MyFrame::toggle_item_onclick(wxMouseEvent& event) {
    const wxTreeItemId item = ui::itemOnRow(*listTreeView, event.GetPosition());
    auto* data =
        item.IsOk() ? static_cast<MyTreeItemData*>(listTreeView->GetItemData(item)) : nullptr;
    if (data == nullptr) return;
    if (!listTreeView->ItemHasChildren(item)) {
        event.Skip(true);
        UpdateWebView(data->GetnodeID(), 0, wxString());
        return;
    }
    listTreeView->Toggle(item);
    if (!listTreeView->IsSelected(item)) listTreeView->SelectItem(item, true);
}

void MyFrame::OnItemActivated(wxTreeEvent&) {}
