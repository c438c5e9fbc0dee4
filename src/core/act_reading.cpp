#include "core/act_reading.h"

#include "core/act_structure.h"
#include "core/act_text.h"
#include "core/batch_reading.h"
#include "core/database.h"

namespace core {

// The rows are read and traced on the calling thread; a helper deciphers the
// labels meanwhile.
std::vector<TreeRow> readTreeRows(const std::string& dbPath, const std::string& table,
                                  const std::string& actKey) {
    const bool plain = isPlainActTable(table);
    const auto labelled = [&](const CopiedRows& rows) {
        std::vector<TreeRow> tree;
        tree.reserve(rows.rows());
        for (std::size_t r = 0; r < rows.rows(); ++r)
            tree.push_back(
                {static_cast<int>(rows.integer(r, 0)), treeLabel(rows.text(r, 0), plain, actKey)});
        return tree;
    };
    Database db(dbPath);
    return joined(readInBatches<std::vector<TreeRow>>(
        db, "select * from " + quoteIdentifier(table + "UICase"), {1}, {0}, labelled, 1));
}

std::vector<SectionTexts> readSectionRows(const std::string& dbPath, const std::string& table,
                                          int number, bool directly, const std::string& actKey) {
    std::string sql = "select ChapterNo, ChapterName, ActId, SectionName, Description from " +
                      quoteIdentifier(table);
    if (directly)
        sql += " where SrNo = ?";
    else
        sql += " where SrNo = ( Select SectionId from " + quoteIdentifier(table + "ActMap") +
               " where CaseID = (Select SrNo from " + quoteIdentifier(table + "UICase") +
               " where SrNo = ? ))";

    const bool plain = isPlainActTable(table);
    Database db(dbPath);
    std::vector<SectionTexts> sections;
    db.read(sql, {std::int64_t{number}}, [&](const Row& row) {
        sections.push_back(
            {shownText(row.textView(0), plain, actKey), shownText(row.textView(1), plain, actKey),
             shownText(row.textView(2), plain, actKey), shownText(row.textView(3), plain, actKey),
             shownText(row.textView(4), plain, actKey)});
    });
    return sections;
}

}  // namespace core
