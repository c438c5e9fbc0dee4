/*
 * Pure arithmetic for the act box's own list, with no state kept between calls.
 */
#include "ui/drop_down_rows.h"

#include <algorithm>

namespace ui::dropdown {

bool menuTooTall(std::size_t entries, int textHeight) {
    // Flooring the text height at 1 keeps the divisor above zero; 16-pixel text counts as 32-pixel
    // rows, so more than 32767 / 32 = 1023 entries is too tall.
    const long rowHeight = 2L * std::max(textHeight, 1);
    return entries > static_cast<std::size_t>(kTallestWindow / rowHeight);
}

Span placeList(int boxTop, int boxBottom, int areaTop, int areaBottom, int wanted) {
    const int below = std::max(areaBottom - boxBottom, 0);
    const int above = std::max(boxTop - areaTop, 0);
    // Below wins ties. Example: 300 pixels below and 100 above with 400 wanted opens under the
    // box, 300 high.
    if (wanted <= below || below >= above) return {boxBottom, std::min(wanted, below)};
    const int height = std::min(wanted, above);
    return {boxTop - height, height};
}

int rowAfter(Key key, int current, int rows, int pageRows) {
    if (rows <= 0) return -1;
    const int page = std::max(pageRows, 1);
    int row = current;
    switch (key) {
        case Key::Up:
            row = current - 1;
            break;
        case Key::Down:
            row = current + 1;
            break;
        case Key::PageUp:
            row = current - page;
            break;
        case Key::PageDown:
            row = current + page;
            break;
        case Key::Home:
            row = 0;
            break;
        case Key::End:
            row = rows - 1;
            break;
    }
    // From -1, Up and Down both clamp to row 0.
    return std::clamp(row, 0, rows - 1);
}

}  // namespace ui::dropdown
