// Reading the act manifest of the sample law database.
#include "manifest.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

using namespace sample_db;

namespace {
constexpr char kGoodAct[] =
    "[act]\n"
    "table = qjnhkoeur0\n"
    "country = Free Software Foundation\n"
    "name = GNU General Public License\n"
    "key = Key4GplThree\n"
    "licence = GPL-3\n";

// The directory is removed when readText returns, which is safe because readManifest has already
// read the file.
std::vector<ActSource> readText(const std::string& text) {
    TempDir dir;
    std::ofstream(dir.file("acts.txt")) << text;
    return readManifest(dir.file("acts.txt"));
}

// The message of the SourceError that reading text throws, without the path.
std::string problemIn(const std::string& text) {
    // Returns the text after the file name, which begins at the ":line:" part, so cases need not
    // know the temporary path.
    try {
        readText(text);
    } catch (const SourceError& e) {
        const std::string message = e.what();
        // The 8 skips the length of "acts.txt" itself.
        return message.substr(message.find("acts.txt") + 8);
    }
    // A manifest that is accepted yields this marker, which no expected problem text equals.
    return "<no error>";
}
}  // namespace

TEST(Manifest, ReadsActsWithTheirRules) {
    const auto acts = readText(std::string("# comment\n") + kGoodAct +
                               "titles = sentence\n"
                               "part = A LONG HEADING => Short\n"
                               "end = END\n\n"
                               "[act]\n"
                               "table = lt81gq0stm\ncountry = Aldoria\nname = Libraries Act\n"
                               "key = Key4Libraries\ntext = sample/act.txt\nstore = plain\n"
                               "active = 0\nskip = 0\nfront = Long Title\n");
    ASSERT_EQ(acts.size(), 2u);
    EXPECT_EQ(acts[0].licence, "GPL-3");
    // The first act has no store line, yet it is read as Cipher.
    EXPECT_EQ(acts[0].storage, Storage::Cipher);
    EXPECT_TRUE(acts[0].active);
    EXPECT_EQ(acts[0].rules.titles, TitleStyle::Sentence);
    ASSERT_EQ(acts[0].rules.headings.size(), 2u);
    EXPECT_EQ(acts[0].rules.headings[0].kind, MarkerKind::Part);
    EXPECT_EQ(acts[0].rules.headings[0].text, "A LONG HEADING");
    EXPECT_EQ(acts[0].rules.headings[0].label, "Short");
    EXPECT_EQ(acts[0].rules.headings[1].kind, MarkerKind::End);

    EXPECT_EQ(acts[1].textFile, "sample/act.txt");
    EXPECT_EQ(acts[1].storage, Storage::Plain);
    EXPECT_FALSE(acts[1].active);
    // An explicit "skip = 0" is kept as given.
    EXPECT_EQ(acts[1].rules.skip, 0);
    EXPECT_EQ(acts[1].rules.front, "Long Title");
}

TEST(Manifest, NamesTheLineOfTheFirstProblem) {
    const struct {
        std::string text;
        std::string problem;
    } cases[] = {
        {"table = x\n", ":1: a setting before the first [act]"},
        {std::string(kGoodAct) + "colour = blue\n", ":7: unknown setting \"colour\""},
        {std::string(kGoodAct) + "no equals sign\n", ":7: expected \"name = value\" or [act]"},
        {std::string(kGoodAct) + "store = paper\n", ":7: store is cipher, files or plain"},
        {std::string(kGoodAct) + "table = Upper12345\n",
         ":1: table is ten lower-case letters or digits"},
        {std::string(kGoodAct) + "key = short\n", ":1: key is at least eight letters or digits"},
        {std::string(kGoodAct) + "text = sample/x.txt\n", ":1: give either licence or text"},
        {std::string(kGoodAct) + "name = Caf\xC3\xA9 Act\n", ":1: country and name are ASCII text"},
        {std::string(kGoodAct) + "store = plain\n",
         ":1: an act is stored plain exactly when its table is one of the plain tables"},
        {std::string(kGoodAct) + "\n" + kGoodAct, ":8: table qjnhkoeur0 is used twice"},
        {"# nothing\n", ": no act"},
    };
    // Each case must fail with exactly this text, so a problem reported on another line number
    // fails the case too.
    for (const auto& c : cases) EXPECT_EQ(problemIn(c.text), c.problem) << c.text;
}
