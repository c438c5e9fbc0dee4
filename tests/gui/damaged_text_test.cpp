// A plain act whose stored texts hold bytes that are not UTF-8: the page, the
// tree and the search list still show them, each such byte as U+FFFD; country
// and act names that hold them still open their act.
#include "core/law_keys.h"
#include "easyencrypt/encrypt.h"
#include "sample_frame.h"
#include "search_dialog_driver.h"
#include "ui/installation.h"
#include "ui/stored_text.h"

namespace {
const char kCountry[] = "Republic of Aldoria";
const char kAct[] = "Public Libraries Act 2019";
const char kTable[] = "lt81gq0stm";

// A text as an SQL string literal.
std::string sqlText(const std::string& text) {
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}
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

// The names are used as the catalogue stores them, not as they are shown: a
// shown U+FFFD is not the byte it stands for.
TEST_F(DamagedTextTest, ACountryAndActNamedWithInvalidBytesStillOpenTheAct) {
    const struct {
        const char* where;
        std::string country;
        std::string act;
    } cases[] = {
        // The cipher brings a byte of 0x80 or above back only at the start of a
        // group of three: the bytes are placed there.
        {"at the start", "\xFFRepublic of Aldoria",
         "\xFE"
         "Public Libraries Act 2019"},
        {"in the middle", "Republic of Ald\xFFria",
         "Public Li\xC0"
         "braries Act 2019"},
        {"at the end", "Republic of Aldori\xFF", "Public Libraries Act 201\x80"},
        {"a truncated sequence", "Republic of Ald\xE2ria", "Public Libraries Act 201\xF0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        if (!frame) SetUp();
        const std::string key = core::getDefaultLawName(ui::installationSettings());
        auto stored = [&key](const std::string& name) {
            return sqlText(core::lookupValue(name, key));
        };
        execSql("update DbInfo set Cnt = " + stored(c.country) +
                " where Cnt = " + stored(kCountry));
        execSql("update DbInfo set DBNNN = " + stored(c.act) + " where DBNNN = " + stored(kAct));
        reopen();
        for (const std::string& name : {c.country, c.act})
            ASSERT_EQ(easyencrypt::decrypt(core::lookupValue(name, key), key), name)
                << "the reader would read another name";
        const wxString country = ui::fromStoredText(c.country);
        const wxString act = ui::fromStoredText(c.act);
        ASSERT_TRUE(country.Contains(L"\uFFFD") && act.Contains(L"\uFFFD"));
        pickCountry(country);
        ASSERT_NE(actBox()->FindString(act, true), wxNOT_FOUND) << "the act is listed";
        actBox()->SetValue(act);
        pressView();
        ASSERT_TRUE(childNamed(tree()->GetRootItem(), "1.").IsOk()) << "the tree is built";
        // Another country's acts in the list do not change the viewed act.
        pickCountry("Mozilla Foundation");
        openSection({"1.", "1.2"});
        EXPECT_EQ(title(), wxString("Definitions"));
        TearDown();
    }
}
