// Turning the stored text of an act's tables into the text that is shown.
#pragma once

#include <string>
#include <string_view>

namespace core {

// Every byte from 0x80 to 0xFF becomes "_" (a two-byte UTF-8 character leaves
// "__", a three-byte one "___").
std::string reduceToAscii(std::string text);

// Deciphered with the act key and reduced to ASCII, or as stored for a plain act table.
std::string shownText(std::string_view stored, bool plainTable, const std::string& actKey);

// Every occurrence of from replaced by to, scanning from the left without overlaps.
std::string replaceAll(std::string text, const std::string& from, const std::string& to);

// The section text cleaned for the page: image references redirected to
// imageFolder, the leftovers of characters beyond ASCII and the word "href"
// blanked out, em dashes turned into blanks.
std::string cleanSectionText(std::string description, const std::string& imageFolder);

// For sections whose title contains "title" (any case): the first occurrence of
// each of three regional phrases becomes " [***]".
std::string maskRegionalPhrases(std::string description, const std::string& sectionName);

}  // namespace core
