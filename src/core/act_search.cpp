#include "core/act_search.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/act_structure.h"
#include "core/act_text.h"
#include "core/database.h"
#include "easyencrypt/encrypt.h"

namespace core {

namespace {
using ByteTable = std::array<unsigned char, 256>;

// Letters A-Z to lower case; with reduce, also every byte from 0x80 up to "_",
// so that a deciphered text is compared as it is shown (see reduceToAscii).
constexpr ByteTable makeFoldTable(bool reduce) {
    ByteTable t{};
    for (int c = 0; c < 256; ++c)
        t[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z'  ? c - 'A' + 'a'
                                          : reduce && c >= 0x80 ? '_'
                                                                : c);
    return t;
}
constexpr ByteTable kLower = makeFoldTable(false);
constexpr ByteTable kLowerShown = makeFoldTable(true);

void lowerInto(const std::string& text, std::string& out) {
    out.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(kLower[static_cast<unsigned char>(text[i])]);
}

// Sixteen bytes as one value (GCC and Clang vector extensions; plain code where
// the target has no vector unit).
using Bytes16 = unsigned char __attribute__((vector_size(16)));

Bytes16 load16(const unsigned char* at) {
    Bytes16 v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

bool anyByteSet(Bytes16 v) {
    std::uint64_t halves[2];
    std::memcpy(halves, &v, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// Whether a text, folded byte by byte, contains a value with its letters lowered.
// Candidates are found sixteen positions at a time by their first and last byte,
// then compared in full.
class FoldedSearch {
public:
    FoldedSearch(const std::string& value, bool reduce)
        : fold_(reduce ? kLowerShown : kLower), reduce_(reduce) {
        lowerInto(value, needle_);
    }

    bool foundIn(const std::string& text) const {
        const std::size_t m = needle_.size(), n = text.size();
        if (m == 0) return true;
        if (n < m) return false;
        const auto* t = reinterpret_cast<const unsigned char*>(text.data());
        const auto first = static_cast<unsigned char>(needle_.front());
        const auto last = static_cast<unsigned char>(needle_.back());
        std::size_t at = 0;
        for (; at + m - 1 + sizeof(Bytes16) <= n; at += sizeof(Bytes16)) {
            const Bytes16 hits = reinterpret_cast<Bytes16>(fold16(t + at) == first) &
                                 reinterpret_cast<Bytes16>(fold16(t + at + m - 1) == last);
            if (!anyByteSet(hits)) continue;
            for (std::size_t k = 0; k < sizeof(Bytes16); ++k)
                if (hits[k] && matchesAt(t + at + k)) return true;
        }
        for (; at + m <= n; ++at)
            if (matchesAt(t + at)) return true;
        return false;
    }

private:
    // The sixteen bytes from p folded as fold_ folds each one.
    Bytes16 fold16(const unsigned char* p) const {
        const Bytes16 v = load16(p);
        const Bytes16 upper = reinterpret_cast<Bytes16>(static_cast<Bytes16>(v - 'A') < 26);
        const Bytes16 lowered = v | (upper & 0x20);
        if (!reduce_) return lowered;
        const Bytes16 high = reinterpret_cast<Bytes16>(v >= 0x80);
        return (lowered & ~high) | (high & '_');
    }

    bool matchesAt(const unsigned char* p) const {
        for (std::size_t k = 0; k < needle_.size(); ++k)
            if (fold_[p[k]] != static_cast<unsigned char>(needle_[k])) return false;
        return true;
    }

    const ByteTable& fold_;
    bool reduce_;
    std::string needle_;
};

// A stored text as it is matched: deciphered unless the act is plain (the
// reduction to ASCII happens in the comparison).
std::string matchedText(std::string_view stored, bool plainTable, const std::string& actKey) {
    return plainTable ? std::string(stored) : easyencrypt::decrypt(stored, actKey);
}

std::string shownFromMatched(const std::string& text, bool plainTable) {
    return plainTable ? text : reduceToAscii(text);
}

SectionListing listing(const std::string& actId, const std::string& sectionName,
                       const std::string& srNo) {
    return {actId + "." + sectionName, leadingInteger(srNo)};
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

std::vector<SectionListing> searchSections(const std::string& dbPath, const std::string& table,
                                           const std::string& actKey, const std::string& value) {
    const bool plain = isPlainActTable(table);
    const FoldedSearch search(value, !plain);
    Database db(dbPath);
    std::vector<SectionListing> matches;
    db.read(
        "select ChapterNo, ChapterName, ActId, SectionName, Description,SrNo from " +
            quoteIdentifier(table),
        {}, [&](const Row& row) {
            std::array<std::string, 5> columns;
            for (int c = 0; c < 5; ++c) columns[c] = matchedText(row.textView(c), plain, actKey);
            for (const std::string& column : columns) {
                if (search.foundIn(column)) {
                    matches.push_back(listing(shownFromMatched(columns[2], plain),
                                              shownFromMatched(columns[3], plain), row.text(5)));
                    break;
                }
            }
        });
    return matches;
}

int leadingInteger(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

std::string findTextOf(const std::string& searchBoxValue) {
    std::string lowered;
    lowerInto(searchBoxValue, lowered);
    return lowered == "search..." ? std::string() : searchBoxValue;
}

}  // namespace core
