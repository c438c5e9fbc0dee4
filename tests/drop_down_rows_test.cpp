// The act box's own drop-down list without a window: when the box uses it,
// where it opens, and where the keys move its current row.
#include "ui/drop_down_rows.h"

#include <gtest/gtest.h>

using ui::dropdown::Key;

// At text height 17, 963 rows of 34 pixels make 32742 and 964 make 32776, so the limit falls
// between them. With a height of 0 the limit lies between 16383 and 16384 entries.
TEST(DropDownRowsTest, OwnListOnlyWhenGtksMenuCouldPassTheTallestWindow) {
    const struct {
        const char* what;
        std::size_t entries;
        int textHeight;
        bool tooTall;
    } cases[] = {
        {"no entries", 0, 17, false},
        {"a country's few acts", 50, 17, false},
        {"the most whose menu of rows twice the text fits", 963, 17, false},
        {"one more", 964, 17, true},
        {"5,000 acts", 5000, 17, true},
        {"5,000 acts in a small font", 5000, 6, true},
        {"a large font", 500, 40, true},
        {"a text height that is not known yet", 16383, 0, false},
        {"past it", 16384, 0, true},
    };
    // The label names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(ui::dropdown::menuTooTall(c.entries, c.textHeight), c.tooTall) << c.what;
}

// The list wants 450 rows of height and goes under the box when the room there reaches it. With
// 530 - 80 = 450 it just fits. Otherwise it goes to the side with more room, cut to that room. For
// a box at 400 to 430 there are 400 above and 338 under, so top 0, height 400. For a box at 300 to
// 330 there are 300 above and 438 under, so it opens under.
TEST(DropDownRowsTest, ListOpensUnderTheBoxOrOnTheSideWithMoreRoom) {
    const struct {
        const char* what;
        int boxTop, boxBottom, areaTop, areaBottom, wanted;
        int top, height;
    } cases[] = {
        {"fits under the box", 50, 80, 0, 768, 450, 80, 450},
        {"just fits under the box", 50, 80, 0, 530, 450, 80, 450},
        {"more room above", 600, 630, 0, 768, 450, 150, 450},
        {"more room above, cut to it", 400, 430, 0, 768, 450, 0, 400},
        {"more room under, cut to it", 300, 330, 0, 768, 500, 330, 438},
        {"an area that does not start at 0", 1300, 1330, 800, 1568, 450, 850, 450},
        {"a box below the area", 900, 930, 0, 768, 450, 450, 450},
    };
    // Above the box the list ends at the box's top: 600 - 450 = 150, or 900 - 450 = 450 for a box
    // below the area.
    for (const auto& c : cases) {
        const ui::dropdown::Span span =
            ui::dropdown::placeList(c.boxTop, c.boxBottom, c.areaTop, c.areaBottom, c.wanted);
        EXPECT_EQ(span.top, c.top) << c.what;
        EXPECT_EQ(span.height, c.height) << c.what;
    }
}

// The result always stays within 0 to rows - 1. From no row (-1), Down and Up give 0 and PageDown
// gives pageRows - 1, here 17. A row past the end is first brought back to the last row, so Up
// from 7000 gives 4999. An empty list gives -1.
TEST(DropDownRowsTest, KeysMoveTheCurrentRowWithinTheList) {
    const struct {
        const char* what;
        Key key;
        int current, rows, pageRows;
        int row;
    } cases[] = {
        {"down", Key::Down, 10, 5000, 18, 11},
        {"up", Key::Up, 10, 5000, 18, 9},
        {"page down", Key::PageDown, 10, 5000, 18, 28},
        {"page up", Key::PageUp, 30, 5000, 18, 12},
        {"home", Key::Home, 2500, 5000, 18, 0},
        {"end", Key::End, 2500, 5000, 18, 4999},
        {"down from no row", Key::Down, -1, 5000, 18, 0},
        {"up from no row", Key::Up, -1, 5000, 18, 0},
        {"page down from no row", Key::PageDown, -1, 5000, 18, 17},
        {"end from no row", Key::End, -1, 5000, 18, 4999},
        {"down on the last row", Key::Down, 4999, 5000, 18, 4999},
        {"up on the first row", Key::Up, 0, 5000, 18, 0},
        {"page down near the end", Key::PageDown, 4990, 5000, 18, 4999},
        {"page up near the start", Key::PageUp, 5, 5000, 18, 0},
        {"a page of no rows moves one", Key::PageDown, 10, 5000, 0, 11},
        {"a current row past the end", Key::Up, 7000, 5000, 18, 4999},
        {"one row", Key::End, 0, 1, 18, 0},
        {"an empty list", Key::Down, -1, 0, 18, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::dropdown::rowAfter(c.key, c.current, c.rows, c.pageRows), c.row) << c.what;
}
