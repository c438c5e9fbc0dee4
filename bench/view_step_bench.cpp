// The View step beside its floor: the same raw read of the UICase rows plus the
// same labels put into a bare tree control of the same kind.
#include <sqlite3.h>
#include <wx/frame.h>

#include <stdexcept>
#include <utility>

#include "core/database.h"
#include "gui_bench.h"
#include "gui_measures.h"

namespace bench {

namespace {
// The UICase rows straight from SQLite: id and stored label of each.
std::size_t readRaw(const std::string& dbPath, const std::string& table) {
    sqlite3* db = nullptr;
    sqlite3_open(dbPath.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = "select * from " + core::quoteIdentifier(table + "UICase");
    sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    std::vector<std::pair<int, std::string>> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* label = static_cast<const char*>(sqlite3_column_blob(stmt, 1));
        rows.emplace_back(
            sqlite3_column_int(stmt, 0),
            std::string(label, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1))));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows.size();
}

// A tree's items in the order they were appended: label and parent index.
struct Shape {
    std::vector<wxString> labels;
    std::vector<int> parents;
};

void collect(const wxTreeCtrl& tree, const wxTreeItemId& item, int parent, Shape& shape) {
    const int index = static_cast<int>(shape.labels.size());
    shape.labels.push_back(tree.GetItemText(item));
    shape.parents.push_back(parent);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk();
         child = tree.GetNextChild(item, cookie))
        collect(tree, child, index, shape);
}

// Appends the shape to an empty tree: frozen, the root expanded, thawed.
void insert(wxTreeCtrl& tree, const Shape& shape) {
    std::vector<wxTreeItemId> items;
    items.reserve(shape.labels.size());
    tree.Freeze();
    for (std::size_t i = 0; i < shape.labels.size(); ++i)
        items.push_back(shape.parents[i] < 0
                            ? tree.AddRoot(shape.labels[i])
                            : tree.AppendItem(items[static_cast<std::size_t>(shape.parents[i])],
                                              shape.labels[i]));
    if (!items.empty()) tree.Expand(items.front());
    tree.Thaw();
}

// One View step on the act named: its time, after checking that every row
// became an item.
double timeView(MainWindow& window, const SyntheticAct& act, LoadWatch& loads) {
    window.tree->DeleteAllItems();
    loads.settle();
    window.act->SetValue(wxString::FromUTF8(act.name));
    const auto start = Clock::now();
    window.pressView();
    const double view = millis(start, Clock::now());
    const std::size_t nodes = window.tree->GetCount();
    const std::size_t rows = readRaw(act.dbPath, act.table);
    if (nodes != rows || rows < 10000)
        throw std::runtime_error("the View step gave " + std::to_string(nodes) +
                                 " tree items for " + std::to_string(rows) + " rows");
    return view;
}
}  // namespace

std::vector<Comparison> measureViewStep(MainWindow& window, const SyntheticAct& act,
                                        const SyntheticAct* large, int runs,
                                        std::vector<Comparison>& scale) {
    LoadWatch loads(window.page);
    // A bare tree of the same kind, size and font, in a frame of its own.
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("bare tree"));
    auto* bare = new wxTreeCtrl(frame, wxID_ANY, wxDefaultPosition, window.tree->GetSize(),
                                window.tree->GetWindowStyle());
    bare->SetFont(window.tree->GetFont());
    frame->SetClientSize(window.tree->GetSize());
    frame->Show();

    timeView(window, act, loads);  // warms up, and gives the shape of the tree
    Shape shape;
    collect(*window.tree, window.tree->GetRootItem(), -1, shape);
    if (large != nullptr) timeView(window, *large, loads);

    std::vector<Comparison> ours;
    for (int run = 0; run < runs; ++run) {
        double view = 0, floor = 0;
        const auto measureOurs = [&] { view = timeView(window, act, loads); };
        const auto measureFloor = [&] {
            bare->DeleteAllItems();
            runEventsFor(std::chrono::milliseconds(20));
            const auto start = Clock::now();
            readRaw(act.dbPath, act.table);
            insert(*bare, shape);
            floor = millis(start, Clock::now());
        };
        // Which side goes first alternates from run to run.
        if (run % 2) {
            measureFloor();
            measureOurs();
        } else {
            measureOurs();
            measureFloor();
        }
        ours.push_back({view, floor});
        if (large != nullptr) scale.push_back({timeView(window, *large, loads), view});
    }
    timeView(window, act, loads);  // the act stays viewed
    loads.settle();
    frame->Destroy();
    return ours;
}

}  // namespace bench
