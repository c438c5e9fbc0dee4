// Reading plain-text legal documents into the chapter tree of an act.
#include <gtest/gtest.h>

#include "act_content.h"

using namespace sample_db;

namespace {
// The tree as indented labels; a leaf shows its section text after ": ".
std::string render(const ActContent& act) {
    std::string out;
    for (const TreeNode& node : act.nodes) {
        out += std::string(node.level * 2, ' ') + node.label;
        if (node.section >= 0) out += ": " + act.sections[node.section].description();
        out += "\n";
    }
    return out;
}

ParseRules rulesWith(TitleStyle titles, std::vector<HeadingRule> headings = {},
                     const char* front = "Preamble") {
    ParseRules rules;
    rules.titles = titles;
    rules.headings = std::move(headings);
    rules.front = front;
    return rules;
}

struct OutlineCase {
    const char* name;
    ParseRules rules;
    const char* text;
    const char* tree;
};

const OutlineCase kCases[] = {
    {"NumbersNestByPrefixEvenWithoutTheMiddleLevel", rulesWith(TitleStyle::Line),
     "TITLE\n\n"
     "1. Definitions\n\n"
     "     1.0.1. Early\n\nfirst\n\n"
     "1.1. Middle\n\nsecond\n\n"
     "1.2. Parent\n\nparent text\n\n"
     "1.2.1. Child\n\nchild text\n\n"
     "2. Next\n\nlast\n",
     "Root\n"
     "  1. Definitions\n"
     "    1.0.1. Early: <p>first</p>\n"
     "    1.1. Middle: <p>second</p>\n"
     "    1.2. Parent\n"
     "      1.2. Parent: <p>parent text</p>\n"
     "      1.2.1. Child: <p>child text</p>\n"
     "  2. Next: <p>last</p>\n"},

    {"TextBeforeTheFirstHeadingAndACentredPreambleAreLeaves",
     rulesWith(TitleStyle::Line, {}, "Copyright Notice"),
     "                    SOME LICENSE\n\n"
     " Copyright notice\n of two lines.\n\n"
     "                              Preamble\n\n"
     "  Why we wrote it.\n\n"
     "  0. Definitions.\n\n  Words.\n",
     "Root\n"
     "  Copyright Notice: <p>Copyright notice of two lines.</p>\n"
     "  Preamble: <p>Why we wrote it.</p>\n"
     "  0. Definitions.: <p>Words.</p>\n"},

    {"HeadingsWithoutNumbersComeFromRulesAndUnderlines",
     rulesWith(TitleStyle::Line, {{MarkerKind::Heading, "Statement of Purpose", ""}}),
     "TITLE\n\n"
     "Statement of Purpose\n\nWe mean it.\n\n"
     "1. First\n\none\n\n"
     "Exhibit A - Notice\n------------------\n\nnotice text\n",
     "Root\n"
     "  Statement of Purpose: <p>We mean it.</p>\n"
     "  1. First: <p>one</p>\n"
     "  Exhibit A - Notice: <p>notice text</p>\n"},

    {"NumbersInsideTextOrOutOfTurnAreNotHeadings", rulesWith(TitleStyle::Line),
     "TITLE\n\n"
     "  0. Conveying.\n\n"
     "  released under section\n"
     "  1.  This requirement holds.\n\n"
     "  5. Skipped a number.\n\n"
     "  1. Next.\n\n  text\n",
     "Root\n"
     "  0. Conveying.: <p>released under section 1.  This requirement holds.</p>"
     "<p>5. Skipped a number.</p>\n"
     "  1. Next.: <p>text</p>\n"},

    {"PartsGroupWhatFollowsUntilTheEnd",
     rulesWith(TitleStyle::None, {{MarkerKind::Part, "TERMS AND CONDITIONS", "Terms"},
                                  {MarkerKind::Subpart, "NO WARRANTY", ""},
                                  {MarkerKind::End, "END OF TERMS", ""}}),
     "TITLE\n\n"
     "TERMS AND CONDITIONS\n\n"
     "0. This License applies to any program or other work which contains\n"
     "a notice.\n\n"
     "NO WARRANTY\n\n"
     "1. BECAUSE THE PROGRAM IS FREE.\n\n"
     "END OF TERMS\n\n"
     "How to Apply These Terms\n----\n\nAttach notices.\n",
     "Root\n"
     "  Terms\n"
     "    0. This License applies to any program or other ...: <p>This License applies to "
     "any program or other work which contains a notice.</p>\n"
     "    NO WARRANTY\n"
     "      1. BECAUSE THE PROGRAM IS FREE.: <p>BECAUSE THE PROGRAM IS FREE.</p>\n"
     "  How to Apply These Terms: <p>Attach notices.</p>\n"},

    {"SentenceTitlesStopAtTheFirstSentenceOrTheQuotedTerm", rulesWith(TitleStyle::Sentence),
     "TITLE\n\n"
     "1. Grant of License. Subject to the terms\nof this License.\n\n"
     "2. U.S. GOVERNMENT END USERS.\n\n"
     "3. \"Contributor\" means each entity\nthat contributes.\n\n"
     "4. no sentence end on this line\nbut on the next.\n",
     "Root\n"
     "  1. Grant of License.: <p>Subject to the terms of this License.</p>\n"
     "  2. U.S. GOVERNMENT END USERS.: <p>2. U.S. GOVERNMENT END USERS.</p>\n"
     "  3. \"Contributor\": <p>\"Contributor\" means each entity that contributes.</p>\n"
     "  4. no sentence end on this line but on ...: <p>no sentence end on this line "
     "but on the next.</p>\n"},

    {"LineTitlesEndWhereTheTextIsIndentedOrASentenceRunsOn", rulesWith(TitleStyle::Line),
     "TITLE\n\n"
     "1. Versions\n\n"
     "1.1. \"Contributor\"\n    means each individual.\n\n"
     "1.2. Distributing Source Code Form that is Incompatible With Secondary\n"
     "Licenses\n\nIf You choose.\n\n"
     "1.3. The rights granted under this License will terminate\n"
     "if You fail to comply with any of its terms.\n",
     "Root\n"
     "  1. Versions\n"
     "    1.1. \"Contributor\": <p>means each individual.</p>\n"
     "    1.2. Distributing Source Code Form that is Incompatible With Secondary Licenses: "
     "<p>If You choose.</p>\n"
     "    1.3. The rights granted under this License will terminate ...: <p>The rights granted "
     "under "
     "this License will terminate if You fail to comply with any of its terms.</p>\n"},

    {"ListItemsBoxesMarkupAndPictures", rulesWith(TitleStyle::Line),
     "TITLE\n\n"
     "*****************\n"
     "*  1. Boxed     *\n"
     "*  ----------   *\n"
     "*               *\n"
     "*  a <b> & c:   *\n"
     "*  (a) one,     *\n"
     "*  (b) two; and *\n"
     "*****************\n\n"
     "2. Emblem\n\n[image: emblem.svg]\n",
     "Root\n"
     "  1. Boxed: <p>a &lt;b&gt; &amp; c:</p><p>(a) one,</p><p>(b) two; and</p>\n"
     "  2. Emblem: <p><img src=\"file:///android_asset/images/emblem.svg\"></p>\n"},
};

class OutlineTest : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(OutlineTest, BuildsTheTree) {
    const OutlineCase& c = GetParam();
    EXPECT_EQ(render(buildActContent(parseOutline(c.text, c.rules), "Root")), c.tree);
}

INSTANTIATE_TEST_SUITE_P(Texts, OutlineTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ActTreeTables, LevelMapGroupListsAndLeavesFollowTheTree) {
    const ActContent act = buildActContent(parseOutline(kCases[0].text, kCases[0].rules), "Root");
    EXPECT_EQ(levelMap(act), "0,1,2,2,2,3,3,1");
    EXPECT_EQ(groupLists(act), (std::vector<std::string>{"0", "1", "4", ""}));
    EXPECT_EQ(leafSections(act),
              (std::vector<std::pair<int, int>>{{2, 1}, {3, 2}, {5, 3}, {6, 4}, {7, 5}}));
}

TEST(ActTreeTables, SectionsKnowTheirChapter) {
    const ActContent act = buildActContent(parseOutline(kCases[0].text, kCases[0].rules), "Root");
    ASSERT_EQ(act.sections.size(), 5u);
    const SectionText& child = act.sections[3];
    EXPECT_EQ(child.chapterNo, "1");
    EXPECT_EQ(child.chapterName, "Definitions");
    EXPECT_EQ(child.actId, "1.2.1");
    EXPECT_EQ(child.sectionName, "Child");
}

}  // namespace
