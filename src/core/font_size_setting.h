// The font size kept in the settings table "ldgq2rb2781r".
#pragma once

#include <string>

namespace core {

// The stored size name; "MEDIUM" when there is none (the last row wins).
std::string getFontSize(const std::string& dbPath);

// The page zoom of a size name, 0 (tiny) to 4 (largest); any other text gives 2.
int zoomForFontSize(const std::string& sizeName);

// Stores the size name in every row of the settings table; a failed write is dropped.
void updateFontSize(const std::string& dbPath, const std::string& sizeName);

}  // namespace core
