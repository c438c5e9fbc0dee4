/*
 * Checks loadInstallationSettings on small "name = value" files written into a temporary
 * directory. It covers a complete file, files it must refuse with a SettingsError naming the
 * problem, and the bounds of the optional max_download_mb setting. It also covers a missing file,
 * which either throws or, through loadInstallationSettingsOrExit, ends the process with code 1.
 * The last test checks the content key derived from the shipped settings file.
 */
#include "core/installation_settings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>

#include "core/law_keys.h"
#include "support/temp_dir.h"

using namespace core;

namespace {
const char kComplete[] =
    "# installed settings\n"
    "update_server = https://updates.example.org\n"
    "web_site = www.example.org\n"
    "android_apps_url = https://example.org/android\n"
    "ios_apps_url = https://example.org/ios\n"
    "feedback_mail = feedback@example.org\n"
    "default_law_name = \" bcdefghijk=\"\n"
    "default_law_key = Abcdef\n";

std::string write(const TempDir& dir, const std::string& text) {
    const std::string path = dir.file("statora.conf");
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before its path is returned.
    std::ofstream(path) << text;
    return path;
}
}  // namespace

TEST(InstallationSettings, ReadsEverySetting) {
    TempDir dir;
    const InstallationSettings s = loadInstallationSettings(write(dir, kComplete));
    EXPECT_EQ(s.updateServerUrl, "https://updates.example.org");
    EXPECT_EQ(s.webSiteAddress, "www.example.org");
    EXPECT_EQ(s.androidAppsUrl, "https://example.org/android");
    EXPECT_EQ(s.iosAppsUrl, "https://example.org/ios");
    EXPECT_EQ(s.feedbackMailAddress, "feedback@example.org");
    EXPECT_EQ(s.strDefaultLawName, " bcdefghijk=");  // quotes keep the leading blank
    EXPECT_EQ(s.defaultLawNameKey, "Abcdef");
}

TEST(InstallationSettings, RejectsABrokenFileWithAClearMessage) {
    const std::string complete = kComplete;
    // The first case drops the feedback_mail line by joining the text before it to the text from
    // default_law_name on. The others append one bad line to an otherwise valid file.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {complete.substr(0, complete.find("feedback_mail")) +
             complete.substr(complete.find("default_law_name")),
         "\"feedback_mail\" is missing"},
        {complete + "colour = blue\n", "unknown setting \"colour\""},
        {complete + "just words\n", ":9: expected \"name = value\""},
        {complete + "default_law_name = short\n", "must have 12 characters"},
        {complete + "default_law_key = Abc1ef\n", "six ASCII letters"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        // try/catch rather than EXPECT_THROW so that the message can be checked as well as the
        // exception type.
        try {
            loadInstallationSettings(write(dir, c.text));
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const SettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(InstallationSettings, TheDownloadLimitIsOptionalAndAWholeNumberOfMegabytes) {
    const struct {
        std::string line;
        std::size_t megabytes;  // 0: refused as malformed
    } cases[] = {
        {"", kDefaultMaxDownloadMb},
        {"max_download_mb = 12\n", 12},
        {"max_download_mb = \"1\"\n", 1},
        {"max_download_mb = 1048576\n", 1048576},
        {"max_download_mb = 1048577\n", 0},
        {"max_download_mb = 0\n", 0},
        {"max_download_mb = -5\n", 0},
        {"max_download_mb = 12 MB\n", 0},
        {"max_download_mb = 2.5\n", 0},
        {"max_download_mb =\n", 0},
        {"max_download_mb = 99999999999999999999999\n", 0},
    };
    // A zero in megabytes marks a line the loader must refuse; every valid value is 1 or more, so
    // it cannot collide with a real limit.
    for (const auto& c : cases) {
        TempDir dir;
        // The extra line comes last, after the complete file, so each case differs only in this
        // setting.
        const std::string path = write(dir, kComplete + c.line);
        if (c.megabytes != 0) {
            EXPECT_EQ(loadInstallationSettings(path).maxDownloadMb, c.megabytes) << c.line;
            continue;
        }
        try {
            loadInstallationSettings(path);
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const SettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(
                          "\"max_download_mb\" must be a whole number from 1 to 1048576"),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(InstallationSettings, AMissingFileIsAnError) {
    EXPECT_THROW(loadInstallationSettings("/nonexistent/statora.conf"), SettingsError);
}

TEST(InstallationSettingsDeathTest, StartUpEndsWithTheReasonOnStandardError) {
    // The expected text is matched as a regular expression against the child process's standard
    // error.
    EXPECT_EXIT(loadInstallationSettingsOrExit("/nonexistent/statora.conf"),
                testing::ExitedWithCode(1),
                "Statora: cannot read the settings file /nonexistent/statora.conf");
}

TEST(InstallationSettings, TheShippedFileYieldsAContentKeyOfFourToSixLetters) {
    // Reads the real settings file named by STATORA_SHIPPED_SETTINGS, not a test fixture.
    const InstallationSettings s = loadInstallationSettings(STATORA_SHIPPED_SETTINGS);
    const std::string key = getDefaultLawName(s);
    EXPECT_GE(key.size(), 4u);
    EXPECT_LE(key.size(), 6u);
    // Each character of the key must be a letter or a digit, between four and six of them.
    for (char c : key) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << key;
}
