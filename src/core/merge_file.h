// Reading the section files that content preparation merges into section texts.
#pragma once

#include <string>

namespace core {

// The lines of a text file joined with nothing between them (line ends dropped:
// "\n", "\r\n" and "\r"). The encoding is detected from a byte-order mark
// (UTF-8, UTF-16 or UTF-32); without one the file is UTF-8 when it is valid
// UTF-8 and ISO-8859-1 otherwise. The result is UTF-8. A file that cannot be
// opened or read gives the empty text; when reading fails part way, what was
// read before stays. Nothing is thrown. readFailure, when given, receives why
// the file could not be opened or read to its end, and stays empty when it was.
std::string readJoinedLines(const std::string& path, std::string* readFailure = nullptr);

}  // namespace core
