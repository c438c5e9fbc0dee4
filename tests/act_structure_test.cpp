/*
 * Tests GetUIMap and GetUIFancyAdapter, which read an act's level map from row 0 of the act name's
 * UIMap table and its group lists from its UIFancyAdapter table. Both decipher with the act key
 * unless the name is one of the plain tables. law.addActStructure builds both tables and stores
 * their text in the form that name calls for. The tests fix the defaults for missing tables, rows
 * and NULLs, which row wins among several, and that a name is always quoted as one identifier.
 */
#include "core/act_structure.h"

#include <gtest/gtest.h>

#include "include/byte_constants.h"
#include "support/law_fixture.h"

using namespace core;
using Lists = std::vector<std::string>;

class ActStructureTest : public ::testing::Test {
protected:
    LawFixture law;
};

TEST_F(ActStructureTest, DeciphersTheLevelMapAndGroupListsWithTheActKey) {
    law.addActStructure("enciphered", "actkey", "0,1,2,2", {"", "1", "2,3"});
    EXPECT_EQ(GetUIMap(law.dbPath(), "enciphered", "actkey"), "0,1,2,2");
    EXPECT_EQ(GetUIFancyAdapter(law.dbPath(), "enciphered", "actkey"), (Lists{"", "1", "2,3"}));
    // With another act's key the text is garbled, not an error.
    EXPECT_NE(GetUIMap(law.dbPath(), "enciphered", "otherkey"), "0,1,2,2");
}

TEST_F(ActStructureTest, PlainTablesAreReadAsStored) {
    const std::string plain = dbSpecialCharactersTable.front();
    // The text is stored under a different key than the one used to read it, so the match shows no
    // key is applied to this table. The blanks inside the map also survive.
    law.addActStructure(plain, "unused", "0, 1 ,1", {"", "1,2"});
    EXPECT_EQ(GetUIMap(law.dbPath(), plain, "actkey"), "0, 1 ,1");
    EXPECT_EQ(GetUIFancyAdapter(law.dbPath(), plain, "actkey"), (Lists{"", "1,2"}));
}

TEST_F(ActStructureTest, OnlyRowZeroOfTheMapCountsAndALaterOneWins) {
    law.addActStructure("t", "k", "0,1", {"", "1", "", "", ""});
    // A row numbered 1 is ignored, because only SrNo 0 of UIMap is read.
    law.exec("insert into tUIMap values (1, ?)", {law.stored("t", "k", "0,2")});
    EXPECT_EQ(GetUIMap(law.dbPath(), "t", "k"), "0,1");
    // A second row 0, added later, replaces the first in the result.
    law.exec("insert into tUIMap values (0, ?)", {law.stored("t", "k", "0,1,1")});
    EXPECT_EQ(GetUIMap(law.dbPath(), "t", "k"), "0,1,1");
    // Every UIFancyAdapter row is read, empty ones included, so five lists come back.
    EXPECT_EQ(GetUIFancyAdapter(law.dbPath(), "t", "k").size(), 5u);
}

TEST_F(ActStructureTest, MissingRowsTablesAndNullsGiveTheDefaults) {
    law.addActStructure("t", "k", "0", {});
    // With UIMap emptied the map is the empty text, and with no group lists stored the adapter
    // list is empty as well.
    law.exec("delete from tUIMap");
    EXPECT_EQ(GetUIMap(law.dbPath(), "t", "k"), "");
    EXPECT_EQ(GetUIFancyAdapter(law.dbPath(), "t", "k"), Lists{});
    // An act the catalogue does not know has the empty table name.
    EXPECT_EQ(GetUIMap(law.dbPath(), "", "k"), "");
    EXPECT_EQ(GetUIFancyAdapter(law.dbPath(), "", "k"), Lists{});

    law.exec("insert into tUIMap values (0, NULL)");
    law.exec("insert into tUIFancyAdapter values (0, NULL)");
    EXPECT_EQ(GetUIMap(law.dbPath(), "t", "k"), "");
    // A NULL map reads as empty text, while a NULL group row still counts as one empty list.
    EXPECT_EQ(GetUIFancyAdapter(law.dbPath(), "t", "k"), Lists{""});
}

TEST_F(ActStructureTest, ATableNameIsAlwaysOneQuotedIdentifier) {
    const std::string name = "we\"ird";
    // The table for the name we"ird is we"irdUIMap, written in SQL with the quote doubled.
    law.exec("create table \"we\"\"irdUIMap\" (SrNo integer, MAP text)");
    law.exec("insert into \"we\"\"irdUIMap\" values (0, ?)", {law.stored(name, "k", "0,1")});
    EXPECT_EQ(GetUIMap(law.dbPath(), name, "k"), "0,1");

    GetUIMap(law.dbPath(), "x\" where 1; drop table DbInfo; --", "k");
    GetUIFancyAdapter(law.dbPath(), "x\"; drop table DbInfo; --", "k");
    // DbInfo still answers count(*), so neither statement-bearing name got outside its quoted
    // identifier to drop it.
    EXPECT_EQ(law.scalar("select count(*) from DbInfo"), "0");
}
