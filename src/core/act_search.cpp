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
#include "core/span_reading.h"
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

namespace {

// Tests one row's texts (ChapterNo, ChapterName, ActId, SectionName, Description)
// and lists the row when one of them holds the value.
class RowMatcher {
public:
    RowMatcher(const FoldedSearch& search, bool plain, const std::string& actKey)
        : search_(search), plain_(plain), actKey_(actKey) {}

    void match(const std::array<std::string_view, 5>& stored, std::string_view srNo,
               std::vector<SectionListing>& matches) {
        // The texts as they are matched: deciphered unless the act is plain (the
        // reduction to ASCII happens in the comparison).
        std::array<std::string_view, 5> texts = stored;
        if (!plain_)
            for (std::size_t c = 0; c < texts.size(); ++c)
                texts[c] = deciphered_[c] = easyencrypt::decrypt(stored[c], actKey_);
        for (std::string_view text : texts) {
            if (search_.foundIn(text)) {
                const auto shown = [this](std::string_view t) {
                    return plain_ ? std::string(t) : reduceToAscii(std::string(t));
                };
                matches.push_back(listing(shown(texts[2]), shown(texts[3]), srNo));
                return;
            }
        }
    }

private:
    const FoldedSearch& search_;
    bool plain_;
    const std::string& actKey_;
    std::array<std::string, 5> deciphered_;  // what texts points into
};

const char kSearchedColumns[] = "ChapterNo, ChapterName, ActId, SectionName, Description,SrNo";

}  // namespace

// A large act is read by several connections at once, each working on the rows
// it reads (see span_reading.h); otherwise the rows are read and traced on the
// calling thread while helpers decipher and test them, batch by batch.
std::vector<SectionListing> searchSections(const std::string& dbPath, const std::string& table,
                                           const std::string& actKey, const std::string& value,
                                           const SpanReadingLimits& limits) {
    const bool plain = isPlainActTable(table);
    const FoldedSearch search(value, !plain);
    Database db(dbPath);

    if (auto spans = readInSpans<std::vector<SectionListing>>(
            db, dbPath, table, kSearchedColumns,
            [&](const Row& row, std::vector<SectionListing>& matches) {
                RowMatcher matcher(search, plain, actKey);
                matcher.match({row.textView(0), row.textView(1), row.textView(2), row.textView(3),
                               row.textView(4)},
                              row.textView(5), matches);
            },
            limits))
        return joined(std::move(*spans));

    const auto matchesIn = [&](const CopiedRows& rows) {
        std::vector<SectionListing> matches;
        RowMatcher matcher(search, plain, actKey);
        for (std::size_t r = 0; r < rows.rows(); ++r)
            matcher.match({rows.text(r, 0), rows.text(r, 1), rows.text(r, 2), rows.text(r, 3),
                           rows.text(r, 4)},
                          rows.text(r, 5), matches);
        return matches;
    };
    return joined(readInBatches<std::vector<SectionListing>>(
        db, std::string("select ") + kSearchedColumns + " from " + quoteIdentifier(table),
        {0, 1, 2, 3, 4, 5}, matchesIn, defaultHelpers()));
}

int leadingInteger(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

std::string findTextOf(const std::string& searchBoxValue) {
    return lowerAscii(searchBoxValue) == "search..." ? std::string() : searchBoxValue;
}

}  // namespace core
