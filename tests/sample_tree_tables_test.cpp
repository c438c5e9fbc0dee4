// The tree tables of every act in the sample law database agree with each other
// and give the reader the intended chapter tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/act_structure.h"
#include "core/byte_strings.h"
#include "core/chapter_tree.h"
#include "core/law_keys.h"
#include "sample_db_fixture.h"

namespace {
// An act's tree tables as stored, deciphered.
struct StoredTree {
    // The SrNo values of the UICase rows, read without an order by clause, so they come in the
    // table's own row order.
    std::vector<int> srNos;                  // UICase, in table order
    // There is one level per node, and an item's index is its node number. Node 0 is the root, at
    // level 0.
    std::vector<std::string> levelMapItems;  // UIMap row 0
    // There is one comma-separated list of node ids per level, and an item's index is its level.
    std::vector<std::string> groupLists;     // UIFancyAdapter, in table order
    std::vector<std::pair<int, int>> actMap;
    // The row count of the act's section table, which is the largest SectionId allowed.
    int sectionRows = 0;

    // A node is a branch when the next node is one level deeper. For levels 0,1,2,1, nodes 0 and 1
    // are branches and nodes 2 and 3 are leaves. The last node is always a leaf.
    bool isBranch(std::size_t node) const {
        return node + 1 < levelMapItems.size() &&
               std::stoi(levelMapItems[node + 1]) > std::stoi(levelMapItems[node]);
    }
};

StoredTree readTree(const sample_db::SampleAct& act) {
    const SampleDatabase& sample = SampleDatabase::get();
    const std::string& table = act.source.table;
    const auto keyValue =
        queryColumn(sample.dbPath, "select DBNameInApp from DbInfo where DBName = '" + table + "'");
    // keyValue.at(0) throws if DbInfo has no row for the table.
    const std::string key = core::deriveActKey(keyValue.at(0), sample.contentKey);

    StoredTree tree;
    for (const std::string& srNo :
         queryColumn(sample.dbPath, "select SrNo from \"" + table + "UICase\""))
        tree.srNos.push_back(std::stoi(srNo));
    // UIMap comes back decrypted as a single comma-separated string, which is split into one level
    // per node.
    tree.levelMapItems = core::explode(core::GetUIMap(sample.dbPath, table, key), ',');
    tree.groupLists = core::GetUIFancyAdapter(sample.dbPath, table, key);
    for (const auto& row : queryRows(sample.dbPath, "select CaseID, SectionId from \"" + table +
                                                        "ActMap\" order by CaseID"))
        tree.actMap.emplace_back(std::stoi(row[0]), std::stoi(row[1]));
    tree.sectionRows =
        std::stoi(queryColumn(sample.dbPath, "select count(*) from \"" + table + "\"").at(0));
    return tree;
}

// The comma-separated ids go into a set, so their order and any duplicates do not affect
// comparisons. std::stoi throws on an item that is not a number.
std::set<int> idsIn(const std::string& list) {
    std::set<int> ids;
    for (const std::string& id : core::explode(list, ',')) ids.insert(std::stoi(id));
    return ids;
}

class SampleTreeTables : public ::testing::TestWithParam<std::size_t> {
protected:
    // The test parameter is an index into the sample's act list. Because at() is used, an index
    // past the end throws.
    const sample_db::SampleAct& act() const { return SampleDatabase::get().acts.at(GetParam()); }
};
}  // namespace

TEST_P(SampleTreeTables, LevelMapHasOneItemPerNodeAndGoesDownOneLevelAtATime) {
    const StoredTree tree = readTree(act());
    ASSERT_EQ(tree.levelMapItems.size(), tree.srNos.size());
    // SrNo numbers the nodes from 0 in table order, so UICase rows line up with UIMap items by
    // position.
    for (std::size_t i = 0; i < tree.srNos.size(); ++i) EXPECT_EQ(tree.srNos[i], int(i));
    ASSERT_FALSE(tree.levelMapItems.empty());
    EXPECT_EQ(tree.levelMapItems[0], "0");
    for (std::size_t i = 1; i < tree.levelMapItems.size(); ++i) {
        const int level = std::stoi(tree.levelMapItems[i]);
        EXPECT_GE(level, 1) << "node " << i;
        EXPECT_LE(level, 6) << "node " << i;
        // A level may rise by at most one from one node to the next but may fall by any amount.
        // For example, 0,1,2,3,1 is allowed and 0,2 is not. Below the root, levels stay between 1
        // and 6.
        EXPECT_LE(level, std::stoi(tree.levelMapItems[i - 1]) + 1) << "node " << i;
    }
}

TEST_P(SampleTreeTables, GroupListsNameExactlyTheBranchesOfTheirLevel) {
    const StoredTree tree = readTree(act());
    int deepest = 0;
    for (const std::string& item : tree.levelMapItems) deepest = std::max(deepest, std::stoi(item));
    // There is one group list for every level from 0 to the deepest. A level that has no branches
    // must still have a list, and that list must name no ids.
    ASSERT_EQ(tree.groupLists.size(), static_cast<std::size_t>(deepest + 1));
    for (int level = 0; level <= deepest; ++level) {
        std::set<int> branches;
        for (std::size_t i = 0; i < tree.levelMapItems.size(); ++i)
            if (std::stoi(tree.levelMapItems[i]) == level && tree.isBranch(i))
                branches.insert(static_cast<int>(i));
        EXPECT_EQ(idsIn(tree.groupLists[level]), branches) << "level " << level;
    }
}

TEST_P(SampleTreeTables, ActMapShowsOneSectionForEveryLeaf) {
    const StoredTree tree = readTree(act());
    std::vector<int> leaves, caseIds;
    std::set<int> sectionIds;
    for (std::size_t i = 0; i < tree.levelMapItems.size(); ++i)
        if (!tree.isBranch(i)) leaves.push_back(static_cast<int>(i));
    for (const auto& [caseId, sectionId] : tree.actMap) {
        caseIds.push_back(caseId);
        EXPECT_TRUE(sectionIds.insert(sectionId).second) << "section " << sectionId << " twice";
        EXPECT_GE(sectionId, 1);
        EXPECT_LE(sectionId, tree.sectionRows);
    }
    EXPECT_EQ(caseIds, leaves);
    EXPECT_EQ(static_cast<int>(sectionIds.size()), tree.sectionRows);
}

TEST_P(SampleTreeTables, TheReaderPutsEveryNodeUnderItsParent) {
    const StoredTree tree = readTree(act());
    std::vector<core::TreeRow> rows;
    // The reader gets only the SrNo numbers, with empty texts, so the tree it builds depends on
    // UIMap and the group lists alone.
    for (int srNo : tree.srNos) rows.push_back({srNo, ""});
    const auto nodes = core::buildChapterTree(rows, tree.levelMapItems, tree.groupLists);
    const auto& expected = act().content.nodes;
    ASSERT_EQ(nodes.size(), expected.size());
    for (std::size_t i = 0; i < nodes.size(); ++i)
        EXPECT_EQ(nodes[i].parent, expected[i].parent) << "node " << i;
}

// One test case is made per act, with indices from 0 to the act count minus one, and each case is
// named after its act's table. Calling get() here loads the sample while the tests are being
// registered.
INSTANTIATE_TEST_SUITE_P(EveryAct, SampleTreeTables,
                         ::testing::Range<std::size_t>(0, SampleDatabase::get().acts.size()),
                         [](const auto& info) {
                             return SampleDatabase::get().acts.at(info.param).source.table;
                         });
