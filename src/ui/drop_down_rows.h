// What the act box's own drop-down list decides without a window: whether the
// box needs it instead of GTK's menu, where it opens, and which row a key moves
// the current row to.
#pragma once

#include <cstddef>

namespace ui::dropdown {

// GTK on X11 makes no window taller than this, and its menu for a combo box is
// a window as tall as all its entries: past it the menu does not open at all.
constexpr long kTallestWindow = 32767;

// Whether GTK's menu of `entries` rows of text `textHeight` pixels high could
// be taller than GTK allows. A menu row is its text plus the theme's padding;
// twice the text height is more than the rows of the stock themes (Adwaita's
// is the text and 8 pixels), so the guess errs on the side of our own list:
// from about a thousand entries at the usual font sizes.
bool menuTooTall(std::size_t entries, int textHeight);

// The rows the list shows at once when they fit on the screen.
constexpr int kVisibleRows = 18;

// A vertical stretch of the screen.
struct Span {
    int top = 0;
    int height = 0;
};

// Where a list `wanted` pixels high goes beside a box spanning [boxTop,
// boxBottom) on a screen area spanning [areaTop, areaBottom): under the box
// when it fits there, else on the side with more room, cut to that room.
Span placeList(int boxTop, int boxBottom, int areaTop, int areaBottom, int wanted);

enum class Key { Up, Down, PageUp, PageDown, Home, End };

// The row that `key` makes current in a list of `rows` rows, `pageRows` of
// which show at once; `current` is -1 when no row is current (Down then goes
// to the first row). -1 for an empty list.
int rowAfter(Key key, int current, int rows, int pageRows);

}  // namespace ui::dropdown
