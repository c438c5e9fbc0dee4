#include "core/act_search.h"

#include <array>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "core/act_structure.h"
#include "core/act_text.h"
#include "core/batch_pipeline.h"
#include "core/database.h"
#include "core/folded_search.h"
#include "easyencrypt/encrypt.h"

namespace core {

namespace {
SectionListing listing(const std::string& actId, const std::string& sectionName,
                       std::string_view srNo) {
    return {actId + "." + sectionName, leadingInteger(std::string(srNo))};
}

// Rows copied out of the statement: their six column texts back to back.
struct RowBatch {
    static constexpr int kColumns = 6;  // the five texts, then SrNo
    static constexpr std::size_t kRows = 256;
    static constexpr std::size_t kBytes = 256 << 10;  // about a core's second-level cache

    std::string bytes;
    std::vector<std::size_t> ends;  // where each column ends in bytes

    void add(const Row& row) {
        if (bytes.capacity() < kBytes) {  // grown once, so that rows are copied only once
            bytes.reserve(2 * kBytes);
            ends.reserve(kRows * kColumns);
        }
        for (int c = 0; c < kColumns; ++c) {
            bytes.append(row.textView(c));
            ends.push_back(bytes.size());
        }
    }
    bool full() const { return ends.size() >= kRows * kColumns || bytes.size() >= kBytes; }
    std::size_t rows() const { return ends.size() / kColumns; }
    std::string_view column(std::size_t row, int c) const {
        const std::size_t at = row * kColumns + static_cast<std::size_t>(c);
        const std::size_t begin = at == 0 ? 0 : ends[at - 1];
        return std::string_view(bytes).substr(begin, ends[at] - begin);
    }
    void clear() {
        bytes.clear();
        ends.clear();
    }
};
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

// The rows are read and traced on the calling thread; a helper deciphers and
// tests them meanwhile, batch by batch, in stored order.
std::vector<SectionListing> searchSections(const std::string& dbPath, const std::string& table,
                                           const std::string& actKey, const std::string& value) {
    const bool plain = isPlainActTable(table);
    const FoldedSearch search(value, !plain);
    Database db(dbPath);
    BatchPipeline<RowBatch, std::vector<SectionListing>> pipeline([&](const RowBatch& batch) {
        std::vector<SectionListing> matches;
        // The texts as they are matched: deciphered unless the act is plain (the
        // reduction to ASCII happens in the comparison).
        std::array<std::string, 5> deciphered;
        std::array<std::string_view, 5> texts;
        for (std::size_t r = 0; r < batch.rows(); ++r) {
            for (int c = 0; c < 5; ++c) {
                texts[c] = batch.column(r, c);
                if (!plain) texts[c] = deciphered[c] = easyencrypt::decrypt(texts[c], actKey);
            }
            for (std::string_view text : texts) {
                if (search.foundIn(text)) {
                    const auto shown = [plain](std::string_view t) {
                        return plain ? std::string(t) : reduceToAscii(std::string(t));
                    };
                    matches.push_back(
                        listing(shown(texts[2]), shown(texts[3]), batch.column(r, 5)));
                    break;
                }
            }
        }
        return matches;
    });
    db.read("select ChapterNo, ChapterName, ActId, SectionName, Description,SrNo from " +
                quoteIdentifier(table),
            {}, [&](const Row& row) {
                pipeline.current().add(row);
                if (pipeline.current().full()) pipeline.submit();
            });
    std::vector<SectionListing> matches;
    for (auto& found : pipeline.finish())
        matches.insert(matches.end(), std::make_move_iterator(found.begin()),
                       std::make_move_iterator(found.end()));
    return matches;
}

int leadingInteger(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

std::string findTextOf(const std::string& searchBoxValue) {
    return lowerAscii(searchBoxValue) == "search..." ? std::string() : searchBoxValue;
}

}  // namespace core
