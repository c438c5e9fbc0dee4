#include "core/act_search.h"

#include <array>
#include <cstdlib>

#include "core/act_structure.h"
#include "core/act_text.h"
#include "core/database.h"

namespace core {

namespace {
constexpr std::array<char, 256> makeLowerTable() {
    std::array<char, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return t;
}
constexpr std::array<char, 256> kLower = makeLowerTable();

void lowerInto(const std::string& text, std::string& out) {
    out.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = kLower[static_cast<unsigned char>(text[i])];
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
                rows.push_back(listing(shownText(row.text(1), plain, actKey),
                                       shownText(row.text(2), plain, actKey), row.text(0)));
            });
    return rows;
}

std::vector<SectionListing> searchSections(const std::string& dbPath, const std::string& table,
                                           const std::string& actKey, const std::string& value) {
    const bool plain = isPlainActTable(table);
    std::string needle;
    lowerInto(value, needle);
    std::string lowered;
    Database db(dbPath);
    std::vector<SectionListing> matches;
    db.read("select ChapterNo, ChapterName, ActId, SectionName, Description,SrNo from " +
                quoteIdentifier(table),
            {}, [&](const Row& row) {
                std::array<std::string, 5> columns;
                for (int c = 0; c < 5; ++c) columns[c] = shownText(row.text(c), plain, actKey);
                for (const std::string& column : columns) {
                    lowerInto(column, lowered);
                    if (lowered.find(needle) != std::string::npos) {
                        matches.push_back(listing(columns[2], columns[3], row.text(5)));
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
