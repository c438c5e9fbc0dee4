/*
 * Reads and stores the font size name in the settings table, whose quoted name is built once at
 * start-up; a size name maps to a page zoom.
 */
#include "core/font_size_setting.h"

#include "core/database.h"
#include "include/byte_constants.h"

namespace core {

namespace {
const std::string kSettingsTable = quoteIdentifier("ldgq2rb2781r");
}

std::string getFontSize(const std::string& dbPath) {
    Database db(dbPath);
    std::string size = "MEDIUM";
    db.read("select strFont from " + kSettingsTable, {},
            [&size](const Row& row) { size = row.text(0); });
    return size;
}

int zoomForFontSize(const std::string& sizeName) {
    // The zoom is the name's index among the first five FONT_SIZE_NAMES; an unmatched name gives
    // DEFAULT_FONT_ZOOM.
    for (int zoom = 0; zoom < 5; ++zoom)
        if (sizeName == FONT_SIZE_NAMES[zoom]) return zoom;
    return DEFAULT_FONT_ZOOM;
}

void updateFontSize(const std::string& dbPath, const std::string& sizeName) {
    Database db(dbPath);
    db.write("update " + kSettingsTable + " set strFont = ?", {sizeName});
}

}  // namespace core
