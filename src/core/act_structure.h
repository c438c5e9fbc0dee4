// An act's tree structure: its level map (UIMap row 0) and group lists
// (UIFancyAdapter rows), deciphered with the act key unless the act is stored plain.
#pragma once

#include <string>
#include <vector>

namespace core {

// Whether an act table (and its companions) is stored plain.
bool isPlainActTable(const std::string& tableName);

// The level map; "" when there is no row (the last row wins).
std::string GetUIMap(const std::string& dbPath, const std::string& tableName,
                     const std::string& actKey);

// The group lists in table order; empty when there is no row.
std::vector<std::string> GetUIFancyAdapter(const std::string& dbPath, const std::string& tableName,
                                           const std::string& actKey);

}  // namespace core
