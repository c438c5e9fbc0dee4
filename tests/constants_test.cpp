#include "include/constants.h"

#include <gtest/gtest.h>

// The toolkit strings are made from the byte constants where both exist; this
// checks they come out whole (a view's data must end where the name ends).
TEST(Constants, ToolkitStringsMatchTheByteConstants) {
    const wxString sizes[] = {FONT_SIZE_TINY, FONT_SIZE_SMALL, FONT_SIZE_MEDIUM, FONT_SIZE_LARGE,
                              FONT_SIZE_LARGEST};
    const char* expected[] = {"TINY", "SMALL", "MEDIUM", "LARGE", "LARGEST"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(sizes[i], wxString(expected[i]));
    EXPECT_EQ(DBName, wxString("misc.dat"));
}

TEST(Constants, TheWindowTitleHasTwoBlanksBeforeTheDash) {
    EXPECT_EQ(strappName + " - V " + APP_VERSION, wxString("Statora  - V 5.4"));
}
