// The bulk drivers' lists compiled into the core library belong to the sample
// law database: they name its enciphered act tables with their stored keys.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/act_structure.h"
#include "core/bulk_drivers.h"
#include "driver_lists.h"
#include "sample_db_fixture.h"

using core::PreparationEntry;
using Names = std::vector<std::string>;

namespace {
Names tablesOf(const std::vector<PreparationEntry>& list) {
    Names tables;
    for (const PreparationEntry& entry : list) tables.push_back(entry.table);
    return tables;
}

bool contains(const Names& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The catalogue's tables in catalogue order.
Names catalogueTables() {
    return queryColumn(SampleDatabase::get().dbPath, "select DBName from DbInfo order by SrNo");
}
}  // namespace

TEST(PreparationLists, AreTheOnesTheManifestMakes) {
    std::vector<sample_db::ActSource> sources;
    for (const auto& act : SampleDatabase::get().acts) sources.push_back(act.source);
    EXPECT_TRUE(sample_db::listsFor(sources, SampleDatabase::get().contentKey) ==
                sample_db::compiledLists())
        << "make src/core/preparation_lists.cpp anew with build_sample_db --print-lists";
}

TEST(PreparationLists, StoredKeysAreTheCatalogueKeysOfTheirTables) {
    for (const auto* list : {&core::decryptAllTablesList(), &core::encryptAllTablesList(),
                             &core::encryptAllTablesForUSCodesList()})
        for (const PreparationEntry& entry : *list)
            EXPECT_EQ(
                queryColumn(SampleDatabase::get().dbPath,
                            "select DBNameInApp from DbInfo where DBName = '" + entry.table + "'"),
                Names{entry.storedKey})
                << entry.table;
}

TEST(PreparationLists, TheDecipherListNamesEveryEncipheredActInCatalogueOrder) {
    Names enciphered;
    for (const std::string& table : catalogueTables())
        if (!core::isPlainActTable(table)) enciphered.push_back(table);
    EXPECT_EQ(tablesOf(core::decryptAllTablesList()), enciphered);
}

TEST(PreparationLists, TheEncipheringListsShareTheEncipheredActsByKind) {
    const Names all = tablesOf(core::decryptAllTablesList());
    const Names plainPath = tablesOf(core::encryptAllTablesList());
    const Names filePath = tablesOf(core::encryptAllTablesForUSCodesList());

    Names withFileNames;
    for (const std::string& table : catalogueTables())
        if (queryColumn(SampleDatabase::get().dbPath, "select count(*) from pragma_table_info('" +
                                                          table + "') where name = 'FileName'") ==
            Names{"1"})
            withFileNames.push_back(table);
    EXPECT_EQ(filePath, withFileNames);
    EXPECT_EQ(filePath.size(), 2u);

    ASSERT_EQ(plainPath.size(), 7u);
    EXPECT_TRUE(contains(all, plainPath[0]));
    EXPECT_FALSE(contains(filePath, plainPath[0]));
    EXPECT_EQ(Names(plainPath.begin() + 1, plainPath.end()),
              (Names{"qjnhkoeur0", "rcmqmttd88", "g5wd6d4y1l", "ue3zbagl3q", "rn5unvatpg",
                     "7hf40vzlcs"}));

    EXPECT_EQ(all.size(), plainPath.size() + filePath.size());
    for (const std::string& table : all)
        EXPECT_NE(contains(plainPath, table), contains(filePath, table)) << table;
}
