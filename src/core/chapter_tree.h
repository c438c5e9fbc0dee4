// The chapter tree of an act as data: the UICase rows placed by the level map
// and the group lists, ready to be appended to a tree control in order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {

struct TreeRow {
    int id;             // UICase.SrNo
    std::string label;  // the label as shown (see treeLabel)
};

struct TreeNode {
    std::string label;
    int id;
    int parent;  // index of the parent node in the list; -1 for the root
};

// The label of a stored UICase row: deciphered and reduced to ASCII (or as stored
// for a plain act), with every "''''" turned into "'".
std::string treeLabel(std::string_view stored, bool plainTable, const std::string& actKey);

// Places the rows, in the order given: a row's level code is the level map item at
// its id (trimmed); "0" makes the root, "k" (1..6) goes under the current item of
// level k-1 (the root for k = 1) and becomes the current item of level k when
// group list k lists its id; any other code goes under the root as a leaf.
// So that no row is lost: a row that comes before any root becomes the root, a
// second root goes under the first as a leaf, an unlisted level-1 row goes under
// the root, and a row whose level above has no current item yet goes under the
// nearest shallower current item (or the root). The labels move into the nodes.
std::vector<TreeNode> buildChapterTree(std::vector<TreeRow> rows,
                                       const std::vector<std::string>& levelMapItems,
                                       const std::vector<std::string>& groupLists);

}  // namespace core
