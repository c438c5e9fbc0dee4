/*
 * Builds an act's chapter tree as a flat list of nodes with parent indexes, in row order. levelOf
 * reads each row's level code from the level map at the row's id, and isListed checks the group
 * list for that level. buildChapterTree tracks the current node of each level so that later rows
 * can attach under it.
 */
#include "core/chapter_tree.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/act_text.h"
#include "core/byte_strings.h"

namespace core {

namespace {
constexpr int kDeepestLevel = 6;

// 0 for the root code, 1..6 for a tree level, -1 for anything else. The item
// counts as trimmed (see trim) without being copied.
int levelOf(const TreeRow& row, const std::vector<std::string>& levelMapItems) {
    // An id that is negative or past the end of the map gives -1, which makes the row a leaf under
    // the root.
    if (row.id < 0 || static_cast<std::size_t>(row.id) >= levelMapItems.size()) return -1;
    const std::string_view code = trimmed(levelMapItems[static_cast<std::size_t>(row.id)]);
    // Only one digit from 0 to 6 counts. An item " 3 " gives 3, while "12" or "" gives -1.
    if (code.size() != 1 || code[0] < '0' || code[0] > '0' + kDeepestLevel) return -1;
    return code[0] - '0';
}

bool isListed(int id, int level, const std::vector<std::string>& groupLists) {
    // A level beyond the group lists, or an empty list, lists nothing.
    if (static_cast<std::size_t>(level) >= groupLists.size()) return false;
    const std::string& list = groupLists[static_cast<std::size_t>(level)];
    return !list.empty() && getIndex(list, std::to_string(id)) >= 0;
}
}  // namespace

std::string treeLabel(std::string_view stored, bool plainTable, const std::string& actKey) {
    return replaceAll(shownText(stored, plainTable, actKey), "''''", "'");
}

std::vector<TreeNode> buildChapterTree(std::vector<TreeRow> rows,
                                       const std::vector<std::string>& levelMapItems,
                                       const std::vector<std::string>& groupLists) {
    std::vector<TreeNode> nodes;
    nodes.reserve(rows.size());
    // current[0] is the root, current[k] the current item of level k; -1 when unset.
    int current[kDeepestLevel + 1];
    std::fill(std::begin(current), std::end(current), -1);

    for (TreeRow& row : rows) {
        const int index = static_cast<int>(nodes.size());
        const int level = levelOf(row, levelMapItems);
        // The first row always becomes the root, whatever its level code.
        if (current[0] < 0) {
            nodes.push_back({std::move(row.label), row.id, -1});
            current[0] = index;
            continue;
        }
        int parent = current[0];
        if (level >= 1) {
            // The search goes to the nearest shallower level that has a current node. With levels
            // 0, 1, 2, 1, all of them listed, nodes 1 and 3 go under the root and node 2 goes
            // under node 1.
            for (int above = level - 1; above >= 0; --above) {
                if (current[above] >= 0) {
                    parent = current[above];
                    break;
                }
            }
        }
        nodes.push_back({std::move(row.label), row.id, parent});
        // Only listed rows of levels 1 to 6 become current. A later root or a row with an unknown
        // code never does.
        if (level >= 1 && isListed(row.id, level, groupLists)) current[level] = index;
    }
    return nodes;
}

}  // namespace core
