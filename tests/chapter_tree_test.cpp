/*
 * Tests buildChapterTree, which turns rows into a list of nodes that point to a parent index. Each
 * row's level comes from the level-map item at the row's id, and the per-level group lists name
 * the rows that start a new branch at that level. The file also tests treeLabel on enciphered and
 * plain text. The helpers draw a tree as "label<parent label" lines and make rows labelled r0
 * onward.
 */
#include "core/chapter_tree.h"

#include <gtest/gtest.h>

#include "core/byte_strings.h"
#include "easyencrypt/encrypt.h"

using namespace core;

namespace {
// The tree as "label<parent label" lines, in order.
std::vector<std::string> shape(const std::vector<TreeNode>& nodes) {
    std::vector<std::string> lines;
    for (const TreeNode& n : nodes)
        lines.push_back(n.label + "<" + (n.parent < 0 ? "" : nodes[n.parent].label));
    return lines;
}

// Rows labelled "r<id>" for ids 0..count-1.
std::vector<TreeRow> rows(int count) {
    std::vector<TreeRow> r;
    for (int id = 0; id < count; ++id) r.push_back({id, "r" + std::to_string(id)});
    return r;
}

using Lines = std::vector<std::string>;
}  // namespace

TEST(ChapterTree, PlacesRowsByLevelMapAndGroupLists) {
    const struct {
        const char* what;
        std::string levelMap;
        std::vector<std::string> groupLists;
        int rowCount;
        Lines expected;
    } cases[] = {
        {"chapters and sections",
         "0,1,2,2,1,2",
         {"0", "1,4"},
         6,
         {"r0<", "r1<r0", "r2<r1", "r3<r1", "r4<r0", "r5<r4"}},
        {"white space and empty items in the map",
         " 0 ,, 1 ,\t2",
         {"0", "1"},
         3,
         {"r0<", "r1<r0", "r2<r1"}},
        {"ids beyond the map and unknown codes go under the root",
         "0,1,7,x",
         {"", "1"},
         5,
         {"r0<", "r1<r0", "r2<r0", "r3<r0", "r4<r0"}},
        {"rows listed in turn become current in turn",
         "0,1,2,2,2,2,2,2,2,2,3",
         {"", "1", "5,9"},
         11,
         {"r0<", "r1<r0", "r2<r1", "r3<r1", "r4<r1", "r5<r1", "r6<r1", "r7<r1", "r8<r1", "r9<r1",
          "r10<r9"}},
        {"listed only in another level's list",
         "0,1,2,3",
         {"", "1", "", "2"},
         4,
         {"r0<", "r1<r0", "r2<r1", "r3<r1"}},
        {"a new chapter keeps the current section",
         "0,1,2,1,3",
         {"", "1,3", "2"},
         5,
         {"r0<", "r1<r0", "r2<r1", "r3<r0", "r4<r2"}},
        {"group items keep their blanks", "0,1,2", {"", "2, 1"}, 3, {"r0<", "r1<r0", "r2<r0"}},
        {"deeper levels without a list stay leaves",
         "0,1,2,3,4",
         {"", "1", "2"},
         5,
         {"r0<", "r1<r0", "r2<r1", "r3<r2", "r4<r2"}},
        // Rows out of tree order: none is lost.
        {"a row before the root becomes the root",
         "1,0,1",
         {"", "0,2"},
         3,
         {"r0<", "r1<r0", "r2<r0"}},
        {"an unlisted level-1 row goes under the root",
         "0,1,1,2",
         {"", "1"},
         4,
         {"r0<", "r1<r0", "r2<r0", "r3<r1"}},
        {"a level-3 row before any level-2 branch",
         "0,1,3",
         {"", "1"},
         3,
         {"r0<", "r1<r0", "r2<r1"}},
    };
    for (const auto& c : cases) {
        // explode drops empty items, so ",," in a map does not shift later ids, and blanks around
        // items are passed through. In the first case, r1 and r4 are listed at level 1 and become
        // chapters under r0. Level-2 rows go under the latest chapter: r2 and r3 under r1, and r5
        // under r4.
        const auto items = explode(c.levelMap, ',');
        EXPECT_EQ(shape(buildChapterTree(rows(c.rowCount), items, c.groupLists)), c.expected)
            << c.what;
    }
}

// No rows give no nodes, whatever the map and lists hold.
TEST(ChapterTree, NoRowsNoTree) { EXPECT_TRUE(buildChapterTree({}, {"0"}, {"0"}).empty()); }

TEST(ChapterTree, KeepsIdsAndLabels) {
    // Id 7 reads map item 7, which is "1". Its parent is 0, the root's position in the node list,
    // not an id.
    const auto nodes =
        buildChapterTree({{0, "Act"}, {7, "Part 1"}}, {"0", "", "", "", "", "", "", "1"}, {});
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[1].id, 7);
    EXPECT_EQ(nodes[1].label, "Part 1");
    EXPECT_EQ(nodes[1].parent, 0);
}

TEST(ChapterTree, Labels) {
    const std::string key = "k3y";
    // After deciphering, four single quotes become one and a pair of quotes stays as it is.
    EXPECT_EQ(treeLabel(easyencrypt::encrypt("It''''s ''ok''", key), false, key), "It's ''ok''");
    // Each non-ASCII byte of deciphered text becomes "_", so the two bytes of é give "__".
    EXPECT_EQ(treeLabel(easyencrypt::encrypt("Caf\xC3\xA9", key), false, key), "Caf__");
    // With true, the text is used as it stands: non-ASCII bytes are kept and only the quote rule
    // applies.
    EXPECT_EQ(treeLabel("Caf\xC3\xA9 ''''", true, key), "Caf\xC3\xA9 '");
}
