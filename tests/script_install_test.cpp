/*
 * Tests updates::installScript, which reads a download reply, splits its body into statements at
 * every semicolon and passes each one to a callback. Dialogs records every progress dialog the
 * installer opens. The first dialog follows the download in 65536-byte pieces, with updates when
 * the size is declared and pulses when it is not. The second counts off the statements. A body
 * that is not UTF-8 runs nothing. A cancel in the download dialog ends the install before the
 * second dialog opens and logs a single message.
 */
#include "updates/script_install.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/log_recorder.h"
#include "updates/web_request.h"

using Statements = std::vector<std::string>;

namespace {

// What one progress dialog was asked to show.
struct Dialog {
    wxString title;
    wxString message;
    // A range of 0 goes together with pulses instead of updates when the size is unknown.
    int range = 0;
    // The value and message of each Update call, in the order the calls were made.
    std::vector<std::pair<int, wxString>> updates;
    int pulses = 0;
};

// Opens recording dialogs; the one at cancelIn (counting from 0) reports a cancel.
class Dialogs {
public:
    // The default of -1 means no dialog cancels, because dialog indices start at 0.
    explicit Dialogs(int cancelIn = -1) : cancelIn_(cancelIn) {}

    updates::ProgressOpener opener() {
        return [this](const wxString& title, const wxString& message, int range) {
            shown.push_back({title, message, range, {}, 0});
            const bool cancels = static_cast<int>(shown.size()) - 1 == cancelIn_;
            // Recording keeps an index into shown rather than a pointer, so dialogs opened later,
            // which grow the vector, do not invalidate it. The Dialogs object must outlive every
            // Recording.
            return std::make_unique<Recording>(shown, shown.size() - 1, cancels);
        };
    }

    std::vector<Dialog> shown;

private:
    class Recording : public updates::Progress {
    public:
        Recording(std::vector<Dialog>& all, std::size_t index, bool cancels)
            : all_(all), index_(index), cancels_(cancels) {}
        bool Update(int value, const wxString& newmsg) override {
            all_[index_].updates.emplace_back(value, newmsg);
            // Returning false reports a cancel, both on the first call and on every call after it.
            return !cancels_;
        }
        bool Pulse(const wxString& newmsg) override {
            EXPECT_TRUE(newmsg.empty()) << "a pulse keeps the message";
            ++all_[index_].pulses;
            return !cancels_;
        }

    private:
        std::vector<Dialog>& all_;
        std::size_t index_;
        bool cancels_;
    };
    int cancelIn_;
};

// Installs a script body as a download reply carries it; returns what ran.
Statements install(const std::string& body, long long declaredLength, Dialogs& dialogs,
                   int version = 7) {
    // The reply has status 200, the given body and the declared length. A declared length of -1 is
    // used by the tests for a body of unknown size.
    updates::WebResponse reply(200, body, declaredLength);
    Statements ran;
    // The callback copies each statement out of the string_view and returns true for every one.
    updates::installScript(reply, version, dialogs.opener(), [&ran](std::string_view statement) {
        ran.emplace_back(statement);
        return true;
    });
    return ran;
}

std::vector<std::pair<int, wxString>> updateSteps(std::size_t n) {
    std::vector<std::pair<int, wxString>> steps;
    // The expected update steps are value k with "Updating record k of n" for k from 1 to n. When
    // n is 0 there are no steps.
    for (std::size_t k = 1; k <= n; ++k)
        steps.emplace_back(static_cast<int>(k),
                           wxString::Format("Updating record %zu of %zu", k, n));
    return steps;
}

}  // namespace

TEST(ScriptInstall, RunsEveryStatementInOrderWithTheUpdateDialog) {
    const struct {
        std::string script;
        Statements ran;
    } cases[] = {
        {"A;B", {"A", "B"}},
        {"A;B;", {"A", "B"}},
        {"A;;B", {"A", "", "B"}},
        {"A;B;\n", {"A", "B", "\n"}},
        {";A", {"", "A"}},
        {"", {}},
        {"insert into t values ('a;b')", {"insert into t values ('a", "b')"}},
        {"update t set a = 'caf\xC3\xA9'", {"update t set a = 'caf\xC3\xA9'"}},
        {"update t set a = 'caf\xE9';update t set b = 1", {}},  // not UTF-8: nothing runs
    };
    for (const auto& c : cases) {
        Dialogs dialogs;
        EXPECT_EQ(install(c.script, static_cast<long long>(c.script.size()), dialogs), c.ran)
            << c.script;
        // Even an empty script or a rejected one opens both dialogs; in that case the update
        // dialog has range 0 and no steps.
        ASSERT_EQ(dialogs.shown.size(), 2u) << c.script;
        const Dialog& update = dialogs.shown[1];
        EXPECT_EQ(update.title, wxString("Please do not close this window..."));
        EXPECT_EQ(update.message, wxString("Update in progress"));
        EXPECT_EQ(update.range, static_cast<int>(c.ran.size()));
        EXPECT_EQ(update.updates, updateSteps(c.ran.size())) << c.script;
    }
}

TEST(ScriptInstall, ALargeBodyIsReadInPiecesOf65536BytesAndArrivesWhole) {
    std::string body;
    // Numbered statements are appended until the body is longer than 2*65536+1000 bytes, so it is
    // read as two full pieces and a partial third.
    while (body.size() < 2 * 65536 + 1000)
        body += "insert into t values (" + std::to_string(body.size()) + ");";
    const std::string size = std::to_string(body.size());
    Dialogs dialogs;
    const Statements ran = install(body, static_cast<long long>(body.size()), dialogs);

    std::string rejoined;
    // Adding a semicolon after each statement rebuilds the body exactly, because the body ends
    // with a semicolon. This shows no statement was lost or cut at a piece boundary.
    for (const std::string& statement : ran) rejoined += statement + ";";
    EXPECT_EQ(rejoined, body);

    ASSERT_EQ(dialogs.shown.size(), 2u);
    const Dialog& download = dialogs.shown[0];
    // The version appears twice in the title, and the 7 comes from the default argument of
    // install.
    EXPECT_EQ(download.title, wxString("Downloading V (7 of 7) database"));
    EXPECT_EQ(download.message, wxString("Download in progress"));
    EXPECT_EQ(download.range, static_cast<int>(body.size()));
    // Each update reports the cumulative number of bytes after its piece: 65536, then 131072, then
    // the whole length.
    const std::vector<std::pair<int, wxString>> steps = {
        {65536, "Downloaded 65536 of " + size + " bytes"},
        {131072, "Downloaded 131072 of " + size + " bytes"},
        {static_cast<int>(body.size()), "Downloaded " + size + " of " + size + " bytes"},
    };
    EXPECT_EQ(download.updates, steps);
    EXPECT_EQ(download.pulses, 0);
    EXPECT_EQ(dialogs.shown[1].range, static_cast<int>(ran.size()));
}

TEST(ScriptInstall, ABodyOfUnknownSizePulses) {
    // The body is 70002 bytes long and its size is undeclared. It is read as one 65536-byte piece
    // and one of 4466 bytes, which gives two pulses and a range of 0.
    const std::string body = std::string(70000, ' ') + ";B";
    Dialogs dialogs;
    EXPECT_EQ(install(body, -1, dialogs, 12), (Statements{std::string(70000, ' '), "B"}));
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].title, wxString("Downloading V (12 of 12) database"));
    EXPECT_EQ(dialogs.shown[0].range, 0);
    EXPECT_TRUE(dialogs.shown[0].updates.empty());
    EXPECT_EQ(dialogs.shown[0].pulses, 2);  // one per piece read
}

TEST(ScriptInstall, ACancelledDownloadRunsNothing) {
    const std::string body = std::string(100000, 'x') + ";B";
    // Whether the size is known or not, dialog 0 cancels on its first update or pulse.
    for (const long long declared : {static_cast<long long>(body.size()), -1LL}) {
        LogRecorder log;
        Dialogs dialogs(0);
        EXPECT_TRUE(install(body, declared, dialogs).empty());
        ASSERT_EQ(dialogs.shown.size(), 1u) << "no update dialog after a cancel";
        EXPECT_EQ(dialogs.shown[0].updates.size() + dialogs.shown[0].pulses, 1u)
            << "the download stops at the cancel";
        // LogRecorder captures exactly one line, logged at the wxLOG_Message level.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].first, wxLOG_Message);
        EXPECT_EQ(log.lines()[0].second, wxString("Download was cancelled."));
    }
}
