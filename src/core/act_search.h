// Searching the sections of one act: the dialog's list of sections and the rows
// whose text contains a search value.
#pragma once

#include <string>
#include <vector>

#include "core/span_reading.h"

namespace core {

// One row of the list: "ActId.SectionName" and the row's SrNo.
struct SectionListing {
    std::string text;
    int srNo;
};

// Every section of the act table, in stored order.
std::vector<SectionListing> listSections(const std::string& dbPath, const std::string& table,
                                         const std::string& actKey);

// The sections in which ChapterNo, ChapterName, ActId, SectionName or Description
// (markup included) contains value, letter case ignored; an empty value matches
// every row. In stored order, however the rows are read (limits: when the act
// is large enough to be read by several connections at once).
std::vector<SectionListing> searchSections(const std::string& dbPath, const std::string& table,
                                           const std::string& actKey, const std::string& value,
                                           const SpanReadingLimits& limits = {});

// The integer at the start of a text (after white space and a sign), 0 without one.
int leadingInteger(const std::string& text);

// The text a chosen search result is found with in its page: the search box's
// value, or nothing while it still holds "Search..." in any letter case.
std::string findTextOf(const std::string& searchBoxValue);

}  // namespace core
