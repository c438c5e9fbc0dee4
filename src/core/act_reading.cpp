/*
 * Reads an act's rows from the law database and turns the stored columns into the text shown. Each
 * function first decides from the table name whether the act is stored plain, opens its own
 * connection, and collects rows through the read callback in the order the query returns them. The
 * tree rows feed the chapter tree and the section rows feed the section page. Companion tables are
 * named by appending "UICase" or "ActMap" to the act table's name, and are quoted before use.
 */
#include "core/act_reading.h"

#include "core/act_structure.h"
#include "core/act_text.h"
#include "core/database.h"

namespace core {

std::vector<TreeRow> readTreeRows(const std::string& dbPath, const std::string& table,
                                  const std::string& actKey) {
    const bool plain = isPlainActTable(table);
    Database db(dbPath);
    std::vector<TreeRow> rows;
    db.read("select * from " + quoteIdentifier(table + "UICase"), {}, [&](const Row& row) {
        rows.push_back({static_cast<int>(row.integer(0)), treeLabel(row.textView(1), plain, actKey)});
    });
    return rows;
}

std::vector<SectionTexts> readSectionRows(const std::string& dbPath, const std::string& table,
                                          int number, bool directly, const std::string& actKey) {
    std::string sql = "select ChapterNo, ChapterName, ActId, SectionName, Description from " +
                      quoteIdentifier(table);
    // Without directly, the nested selects go from the UICase row numbered number to its ActMap
    // entry to the section. For example, number 12 with an ActMap row of CaseID 12 and SectionId
    // 40 gives the act row whose SrNo is 40.
    if (directly)
        sql += " where SrNo = ?";
    else
        sql += " where SrNo = ( Select SectionId from " + quoteIdentifier(table + "ActMap") +
               " where CaseID = (Select SrNo from " + quoteIdentifier(table + "UICase") +
               " where SrNo = ? ))";

    const bool plain = isPlainActTable(table);
    Database db(dbPath);
    std::vector<SectionTexts> sections;
    // number is the query's one parameter, bound as a 64-bit integer.
    db.read(sql, {std::int64_t{number}}, [&](const Row& row) {
        sections.push_back(
            {shownText(row.textView(0), plain, actKey), shownText(row.textView(1), plain, actKey),
             shownText(row.textView(2), plain, actKey), shownText(row.textView(3), plain, actKey),
             shownText(row.textView(4), plain, actKey)});
    });
    return sections;
}

}  // namespace core
