// A plain act whose stored texts hold bytes that are not UTF-8: the page, the
// tree and the search list still show them, each such byte as U+FFFD.
#include "sample_frame.h"
#include "search_dialog_driver.h"

namespace {
const char kCountry[] = "Republic of Aldoria";
const char kAct[] = "Public Libraries Act 2019";
const char kTable[] = "lt81gq0stm";
}  // namespace

using DamagedTextTest = SampleFrameTest;

TEST_F(DamagedTextTest, ASectionTextWithAnInvalidByteShowsItsPage) {
    // "<p>In this Act\xFF definitions</p>"
    execSql(std::string("update ") + kTable +
            " set Description = CAST(X'3C703E496E207468697320416374FF20646566696E6974696F6E73"
            "3C2F703E' AS TEXT) where SrNo=3");
    showSection(kCountry, kAct, {"1.", "1.2"});
    EXPECT_EQ(title(), wxString("Definitions"));
    const wxString text = script("document.body.innerText");
    EXPECT_TRUE(text.Contains(L"1.2.Definitions")) << text;
    EXPECT_TRUE(text.Contains(L"In this Act\uFFFD definitions")) << text;
}

TEST_F(DamagedTextTest, ATreeLabelWithAnInvalidByteShows) {
    execSql(std::string("update ") + kTable +
            "UICase set CaseDescription = CAST(X'312E322E20446566696EFF74696F6E73' AS TEXT) "
            "where SrNo=4");  // "1.2. Defin\xFFtions"
    choose(kCountry, kAct);
    pressView();
    const wxTreeItemId chapter = childNamed(tree()->GetRootItem(), "1.");
    ASSERT_TRUE(chapter.IsOk());
    const wxTreeItemId leaf = childNamed(chapter, "1.2");
    ASSERT_TRUE(leaf.IsOk());
    EXPECT_EQ(tree()->GetItemText(leaf), wxString(L"1.2. Defin\uFFFDtions"));
}

TEST_F(DamagedTextTest, ALevelMapWithAnInvalidByteKeepsTheTreeLevels) {
    execSql(std::string("update ") + kTable + "UIMap set MAP = MAP || ',' || X'FF'");
    choose(kCountry, kAct);
    pressView();
    const wxTreeItemId chapter = childNamed(tree()->GetRootItem(), "1.");
    ASSERT_TRUE(chapter.IsOk());
    EXPECT_TRUE(tree()->ItemHasChildren(chapter));
}

TEST_F(DamagedTextTest, TheSearchListShowsASectionNameWithAnInvalidByte) {
    execSql(std::string("update ") + kTable +
            " set SectionName = CAST(X'446566696EFF74696F6E73' AS TEXT) where SrNo=3");
    showSection(kCountry, kAct, {"1.", "1.1"});
    wxString listed;
    SearchDialogDriver driver(dialogs);
    driver.onShow = [&](SearchDialogDriver::Controls& c) {
        ASSERT_GE(c.list->GetItemCount(), 3);
        listed = c.list->GetTextValue(2, 0);
        c.press(c.close);
    };
    wxCommandEvent menu(wxEVT_MENU, ID_MENU_SEARCH_ACT);
    frame->HandleWindowEvent(menu);
    ASSERT_TRUE(driver.ran);
    EXPECT_EQ(listed, wxString(L"1.2.Defin\uFFFDtions"));
}
