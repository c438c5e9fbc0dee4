/*
 * Tests the core page builders and section-text transforms. sectionPage wraps a section's five
 * texts in a fixed HTML template, and placeholderPage and introductoryPage share its head.
 * cleanSectionText rewrites image paths and markers, shownText either decrypts stored text or
 * passes it through unchanged, and maskRegionalPhrases masks one regional phrase in title sections
 * only. The Turkish test changes the process-wide locale and LOCPATH, restoring both before
 * asserting.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdlib>

#include "core/act_text.h"
#include "core/page_template.h"
#include "easyencrypt/encrypt.h"
#include "support/temp_dir.h"

using namespace core;

TEST(SectionPage, PutsTheTextsBetweenTheTemplatePieces) {
    // The fields in order are chapter number, chapter name, act id, section name and description.
    const SectionTexts texts{"II", "General", "1.1", "Short title", "<p>Text</p>"};
    const std::string page = sectionPage(texts, "Literata Regular");
    EXPECT_EQ(page.rfind("<html><head><meta name='viewport'", 0), 0u);
    EXPECT_NE(page.find("/><title>Short title</title><style type=\"text/css\">"),
              std::string::npos);
    EXPECT_NE(page.find("font-family: \"Literata Regular\";font-weight:bold;"), std::string::npos);
    EXPECT_NE(page.find("font-family: Literata Regular;\"><div id=\"header2\">"),
              std::string::npos);
    EXPECT_NE(page.find("class=\"auto-style13\">II<br><br>General<br></p></div> <p class=\"auto-"
                        "style8\" style=\"width: 100%;\">1.1.Short title</p><p style=\"text-"
                        "align: justify;\"><p>Text</p></p></body></html>"),
              std::string::npos);
    // The fixed pieces add up to 1317 characters around the texts.
    const std::size_t texts_size = 2 * texts.sectionName.size() + 2 * 16 + texts.chapterNo.size() +
                                   texts.chapterName.size() + texts.actId.size() +
                                   texts.description.size();
    // The section name appears twice in the page, in the title and after the act id, and every
    // other text appears once. What remains after subtracting the texts is the template's fixed
    // part.
    EXPECT_EQ(page.size() - texts_size, 1317u);
}

TEST(SectionPage, PlaceholderAndIntroductoryPagesShareTheHead) {
    const std::string placeholder = placeholderPage("F");
    const std::string intro = introductoryPage("F");
    // Both pages are called with a one-character font name. They share their first 1000
    // characters, after which the placeholder has 202 more and the introductory page 273.
    EXPECT_EQ(placeholder.size(), 999u + 1 + 202);
    EXPECT_EQ(intro.size(), 999u + 1 + 273);
    EXPECT_EQ(placeholder.substr(0, 1000), intro.substr(0, 1000));
    EXPECT_NE(placeholder.find("To Start  - <br/><br/>Select Act/Law  <----- </p></body></html>"),
              std::string::npos);
}

TEST(SectionText, CleaningFixesInOrder) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"<img src=\"file:///android_asset/images/a.png\"><img "
         "src='file:///android_asset/images/b.png'>",
         "<img src=\"/opt/x/asset/images/a.png\"><img src='/opt/x/asset/images/b.png'>"},
        {"a/___b#___c___d", "a b c d"},
        {"x____y", "x _y"},
        {"<a href=\"#s1\">see</a> the hrefs", "<a  =\"#s1\">see</a> the  s"},
        {"word\xE2\x80\x94word", "word word"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const auto& c : cases) EXPECT_EQ(cleanSectionText(c.in, "/opt/x/asset/images/"), c.out);
}

TEST(SectionText, ReductionToAsciiBeforeCleaning) {
    const std::string key = "actkey";
    // Aligned to groups of three bytes, where the cipher keeps every byte above 0x7F.
    const std::string dash = easyencrypt::encrypt(
        "abc\xE2\x80\x94"
        "def",
        key);
    // Decryption turns each byte above 0x7F into an underscore. The dash's three bytes give ___,
    // which cleaning turns into a space, while the two bytes of é remain as __. Passing true
    // returns plain text unchanged.
    EXPECT_EQ(cleanSectionText(shownText(dash, false, key), ""), "abc def");
    const std::string accent = easyencrypt::encrypt("caf\xC3\xA9", key);
    EXPECT_EQ(cleanSectionText(shownText(accent, false, key), ""), "caf__");
    EXPECT_EQ(shownText("caf\xC3\xA9", true, key), "caf\xC3\xA9");
}

TEST(SectionText, MasksRegionalPhrasesOnlyUnderTitles) {
    const std::string once = "extends to the whole of India except the State of Jammu and Kashmir.";
    const std::string twice =
        "except the State of Jammu and Kashmir; except the State of Jammu and "
        "Kashmir";
    const struct {
        std::string sectionName, in, out;
    } cases[] = {
        {"Short title, extent", once, "extends to the whole of India  [***]."},
        {"TITLE", once, "extends to the whole of India  [***]."},
        {"Definitions", once, once},
        {"", once, once},
        {"Title", twice, " [***]; except  [***]"},
        {"Title", "to the State of Jammu &Kashmir", "to the State of Jammu &Kashmir"},
        {"Title", "all except the State of Jammu &Kashmir", "all  [***]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(maskRegionalPhrases(c.in, c.sectionName), c.out) << c.sectionName << ": " << c.in;
}

TEST(SectionText, MasksUnderTitlesWhateverTheLocale) {
    // In Turkish the lower case of "I" is a dotless i, so "TITLE" lowered by the
    // locale is no "title". The locale is built from the system's sources.
    TempDir locales;
    const std::string build = "localedef -i tr_TR -f ISO-8859-9 '" + locales.path() +
                              "/tr_TR.ISO-8859-9' > /dev/null 2>&1";
    // The test is skipped when localedef cannot build the locale, for example when the system
    // lacks its sources.
    if (std::system(build.c_str()) != 0) GTEST_SKIP() << "cannot build the Turkish locale";
    setenv("LOCPATH", locales.path().c_str(), 1);
    const bool turkish = std::setlocale(LC_CTYPE, "tr_TR.ISO-8859-9") != nullptr;
    // Because this lowered 'I' differs from 'i', the locale really changes case mapping. The
    // masked result therefore shows that title matching does not depend on it.
    const int lowerI = std::tolower('I');
    const std::string masked =
        maskRegionalPhrases("all except the State of Jammu and Kashmir", "SHORT TITLE");
    // The C locale and LOCPATH are restored before any assertion, so a failed check cannot leave
    // the process in the Turkish locale.
    std::setlocale(LC_CTYPE, "C");
    unsetenv("LOCPATH");

    ASSERT_TRUE(turkish);
    ASSERT_NE(lowerI, 'i');
    EXPECT_EQ(masked, "all  [***]");
}
