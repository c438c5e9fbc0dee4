/*
 * Pins down the update protocol's pure helpers: the request paths built from a version, how a
 * version or "no update" reply is read, which offered download addresses are accepted, the UTF-8
 * check on scripts, and how scripts split into statements. Each test runs a table of inputs with
 * expected results and streams the input into the failure message, so a failing row names itself.
 */
#include "core/update_protocol.h"

#include <gtest/gtest.h>

#include <climits>

using namespace core;
using Statements = std::vector<std::string>;

TEST(UpdateProtocol, Paths) {
    EXPECT_EQ(databaseVersionCheckPath(1), "/statoradesktop/checkdbversion.php?checkdbversion=1");
    // The version is written as given, a negative one included.
    EXPECT_EQ(databaseVersionCheckPath(-3), "/statoradesktop/checkdbversion.php?checkdbversion=-3");
    EXPECT_EQ(databaseScriptPath(7), "/statoradesktop/db/version7.sql");
    EXPECT_EQ(databaseScriptPath(0), "/statoradesktop/db/version0.sql");
    EXPECT_EQ(softwareVersionCheckPath("5.4"), "/statoradesktop/statorawindows.php?version=5.4");
}

TEST(UpdateProtocol, Replies) {
    EXPECT_TRUE(isNoUpdateReply("no update"));
    // Only the exact text counts: a newline, capital, space or extra letter makes it a different
    // reply.
    for (const char* other : {"no update\n", "No update", " no update", "", "no updates"})
        EXPECT_FALSE(isNoUpdateReply(other)) << other;

    const struct {
        std::string body;
        int version;
    } cases[] = {{"7", 7},
                 {"7\n", 7},
                 {"  12abc", 12},
                 {"+8", 8},
                 {"-2", -2},
                 {"no update\n", 0},
                 {"", 0},
                 {"v7", 0},
                 {"99999999999", INT_MAX},
                 {"-99999999999", INT_MIN}};
    for (const auto& c : cases) EXPECT_EQ(leadingVersionNumber(c.body), c.version) << c.body;
}

TEST(UpdateProtocol, OnlyWebAddressesAreOpened) {
    EXPECT_TRUE(isWebAddress("https://example.org/statora-5.5.deb"));
    EXPECT_TRUE(isWebAddress("http://example.org/download"));
    // Rejected: other schemes, a scheme without a host, whitespace or a newline inside, and plain
    // paths.
    for (const char* other :
         {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org", "https://",
          "https://example.org/a b", "https://x\n", "no update\n", "/usr/bin/xterm"})
        EXPECT_FALSE(isWebAddress(other)) << other;

    const struct {
        std::string reply, address;
    } offers[] = {
        {"https://dl.example.org/statora-5.5.deb", "https://dl.example.org/statora-5.5.deb"},
        {"https://dl.example.org/statora-5.5.deb\n", "https://dl.example.org/statora-5.5.deb"},
        {"\r\n\t https://example.org/a \r\n", "https://example.org/a"},
        {"https://example.org/a b\n", ""},
        {"https://\n", ""},
        {"no update\n", ""},
        {" \n", ""},
    };
    for (const auto& o : offers) EXPECT_EQ(offeredDownloadAddress(o.reply), o.address) << o.reply;
}

TEST(UpdateProtocol, ScriptTextMustBeUtf8) {
    EXPECT_EQ(scriptText("update t set a = 'caf\xC3\xA9';"), "update t set a = 'caf\xC3\xA9';");
    // A lone Latin-1 byte for é is not UTF-8, so the whole script is refused as "".
    EXPECT_EQ(scriptText("update t set a = 'caf\xE9';"), "");
    EXPECT_EQ(scriptText("\xC0\xAF"), "");  // an overlong form
}

TEST(UpdateProtocol, SplitsScriptsAtEverySemicolon) {
    const struct {
        std::string script;
        Statements statements;
    } cases[] = {
        {"A;B", {"A", "B"}},
        {"A;B;", {"A", "B"}},
        {"A;;B", {"A", "", "B"}},
        {"A;B;\n", {"A", "B", "\n"}},
        {";A", {"", "A"}},
        {";;;", {""}},
        {";", {""}},
        {"", {}},
        {"A", {"A"}},
        {" A ;\n B ", {" A ", "\n B "}},
        {"insert into t values ('a;b')", {"insert into t values ('a", "b')"}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitUpdateScript(c.script), c.statements) << c.script;
}
