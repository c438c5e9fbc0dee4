#include "core/act_search.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include "core/act_structure.h"
#include "core/act_text.h"
#include "core/batch_reading.h"
#include "core/byte_strings.h"
#include "core/database.h"
#include "core/folded_search.h"
#include "easyencrypt/encrypt.h"

namespace core {

namespace {
SectionListing listing(const std::string& actId, const std::string& sectionName,
                       std::string_view srNo) {
    return {actId + "." + sectionName, leadingInteger(std::string(srNo))};
}
}  // namespace

std::vector<SectionListing> listSections(const std::string& dbPath, const std::string& table,
                                         const std::string& actKey) {
    const bool plain = isPlainActTable(table);
    Database db(dbPath);
    std::vector<SectionListing> rows;
    db.read("select SrNo, ActId, SectionName from " + quoteIdentifier(table), {},
            [&](const Row& row) {
                rows.push_back(listing(shownText(row.textView(1), plain, actKey),
                                       shownText(row.textView(2), plain, actKey), row.text(0)));
            });
    return rows;
}

// The rows are read and traced on the calling thread; helpers decipher and
// test them meanwhile, batch by batch.
std::vector<SectionListing> searchSections(const std::string& dbPath, const std::string& table,
                                           const std::string& actKey, const std::string& value) {
    const bool plain = isPlainActTable(table);
    const FoldedSearch search(value, !plain);
    const auto matchesIn = [&](const CopiedRows& rows) {
        std::vector<SectionListing> matches;
        // The texts as they are matched: deciphered unless the act is plain (the
        // reduction to ASCII happens in the comparison).
        std::array<std::string, 5> deciphered;
        std::array<std::string_view, 5> texts;
        for (std::size_t r = 0; r < rows.rows(); ++r) {
            for (std::size_t c = 0; c < 5; ++c) {
                texts[c] = rows.text(r, c);
                if (!plain) texts[c] = deciphered[c] = easyencrypt::decrypt(texts[c], actKey);
            }
            for (std::string_view text : texts) {
                if (search.foundIn(text)) {
                    const auto shown = [plain](std::string_view t) {
                        return plain ? std::string(t) : reduceToAscii(std::string(t));
                    };
                    matches.push_back(listing(shown(texts[2]), shown(texts[3]), rows.text(r, 5)));
                    break;
                }
            }
        }
        return matches;
    };
    Database db(dbPath);
    return joined(readInBatches<std::vector<SectionListing>>(
        db,
        "select ChapterNo, ChapterName, ActId, SectionName, Description,SrNo from " +
            quoteIdentifier(table),
        {0, 1, 2, 3, 4, 5}, matchesIn, defaultHelpers()));
}

int leadingInteger(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

std::string findTextOf(const std::string& searchBoxValue) {
    return lowerAscii(searchBoxValue) == "search..." ? std::string() : searchBoxValue;
}

}  // namespace core
