/*
 * Writes the law database's tables through a SqlWriter. createCommonTables makes the shared
 * catalogue, settings, version and StatoraWindowsDesktop tables, and addCatalogueRow adds one
 * DbInfo row. writeActTables stores one ActContent as an act table plus its UICase, UIMap,
 * UIFancyAdapter and ActMap companions. Text values pass through the act's codec, while SrNo,
 * levels and ids stay plain integers, so the companions' numbers link tree nodes to act rows
 * without deciphering.
 */
#include "law_tables.h"

#include "include/byte_constants.h"

namespace sample_db {

using core::quoteIdentifier;

void createCommonTables(SqlWriter& db) {
    db.exec(
        "create table DbInfo (SrNo integer, Cnt text, DBNNN text, DBName text, "
        "DBNameInApp text, IsActive integer);"
        "create table ldgq2rb2781r (strFont text);"
        "insert into ldgq2rb2781r values ('MEDIUM');"
        "create table DBUpgrade (DbVersion integer);"
        "create table StatoraWindowsDesktop (Name text);");
    // The version is bound as a parameter rather than pasted into the statement text.
    db.run("insert into DBUpgrade values (?)", {std::int64_t{APP_DB_VERSION_ON_SERVER}});
}

void addCatalogueRow(SqlWriter& db, const CatalogueRow& row) {
    // Values follow DbInfo's column order, and active is stored as integer 1 or 0.
    db.run("insert into DbInfo values (?, ?, ?, ?, ?, ?)",
           {row.srNo, row.country, row.act, row.table, row.keyValue,
            std::int64_t{row.active ? 1 : 0}});
}

void writeActTables(SqlWriter& db, const std::string& table, const ActContent& act,
                    const TextCodec& codec, const std::vector<std::string>* fileNames) {
    const std::string name = quoteIdentifier(table);
    db.exec("create table " + name +
            " (SrNo integer, ChapterNo text, ChapterName text, ActId text, SectionName text, "
            "Description text" +
            (fileNames != nullptr ? ", FileName text)" : ")"));
    // Six placeholders, or seven with the FileName column, matching the table just created.
    const std::string insert =
        "insert into " + name + " values (?, ?, ?, ?, ?, ?" + (fileNames != nullptr ? ", ?)" : ")");
    for (std::size_t i = 0; i < act.sections.size(); ++i) {
        const SectionText& s = act.sections[i];
        // fileNames must hold at least one name per section. Only a section whose file is exactly
        // ".htm" keeps its text in Description.
        const bool inFile = fileNames != nullptr && (*fileNames)[i] != ".htm";
        std::vector<core::SqlValue> values = {
            std::int64_t(i + 1), codec(s.chapterNo),   codec(s.chapterName),
            codec(s.actId),      codec(s.sectionName), codec(inFile ? "" : s.description())};
        // File names are stored without passing through the codec.
        if (fileNames != nullptr) values.emplace_back((*fileNames)[i]);
        db.run(insert, values);
    }
    // Section rows are looked up by number; the indexes keep a click from
    // scanning the whole act (the readers' statements do not change).
    db.exec("create index " + quoteIdentifier(table + "BySrNo") + " on " + name + " (SrNo)");

    const std::string uiCase = quoteIdentifier(table + "UICase");
    db.exec("create table " + uiCase + " (SrNo integer, CaseDescription text)");
    // UICase SrNo is the node's 0-based index, root 0, which is the CaseID that ActMap uses.
    for (std::size_t i = 0; i < act.nodes.size(); ++i)
        db.run("insert into " + uiCase + " values (?, ?)",
               {std::int64_t(i), codec(act.nodes[i].label)});
    db.exec("create index " + quoteIdentifier(table + "UICaseBySrNo") + " on " + uiCase +
            " (SrNo)");

    const std::string uiMap = quoteIdentifier(table + "UIMap");
    db.exec("create table " + uiMap + " (SrNo integer, MAP text)");
    // The whole level map is one row with SrNo 0.
    db.run("insert into " + uiMap + " values (0, ?)", {codec(levelMap(act))});

    const std::string adapter = quoteIdentifier(table + "UIFancyAdapter");
    db.exec("create table " + adapter + " (Level integer, LevelIDs text)");
    const std::vector<std::string> lists = groupLists(act);
    // One row per level from 0 to the deepest, including the deepest level's empty list.
    for (std::size_t level = 0; level < lists.size(); ++level)
        db.run("insert into " + adapter + " values (?, ?)",
               {std::int64_t(level), codec(lists[level])});

    const std::string actMap = quoteIdentifier(table + "ActMap");
    db.exec("create table " + actMap + " (CaseID integer, SectionId integer)");
    // Links each leaf's node index to its act-table SrNo, as leafSections already adds 1.
    for (const auto& [caseId, sectionId] : leafSections(act))
        db.run("insert into " + actMap + " values (?, ?)",
               {std::int64_t{caseId}, std::int64_t{sectionId}});
    // Like the other indexes here, this one is created after its rows are inserted.
    db.exec("create index " + quoteIdentifier(table + "ActMapByCaseID") + " on " + actMap +
            " (CaseID)");
}

}  // namespace sample_db
