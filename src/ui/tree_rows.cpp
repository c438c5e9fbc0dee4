#include "ui/tree_rows.h"

namespace ui {

wxTreeItemId itemOnRow(const wxTreeCtrl& tree, const wxPoint& point) {
    int width = 0;
    int height = 0;
    tree.GetSize(&width, &height);
    if (point.x < 0 || point.x > width || point.y < 0 || point.y > height) return {};
    wxTreeItemId item = tree.GetRootItem();
    while (item.IsOk()) {
        wxRect row;
        tree.GetBoundingRect(item, row);
        if (point.y > row.y && point.y < row.y + row.height) return item;
        if (!tree.IsExpanded(item)) return {};
        // Rows follow each other down the tree: the point is in the rows of
        // the last child that starts above it, or in none.
        wxTreeItemId holder;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk();
             child = tree.GetNextChild(item, cookie)) {
            tree.GetBoundingRect(child, row);
            if (row.y >= point.y) break;
            holder = child;
        }
        item = holder;
    }
    return {};
}

}  // namespace ui
