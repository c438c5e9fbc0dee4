// The font configuration as the web processes see it: fontconfig set up afresh
// from what FONTCONFIG_FILE names, as a process started after registration does.
#include "platform/font_config.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/fonts.h"
#include "support/temp_dir.h"
#include "support/working_directory.h"

namespace fs = std::filesystem;
using platform::FontNames;

namespace {

// Set by the build. Tests that need the file skip when it is absent.
const fs::path fontFile = STATORA_TEST_FONT;

// Empty when the pattern has no family.
std::string firstFamily(FcPattern* pattern) {
    FcChar8* family = nullptr;
    return FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch
               ? reinterpret_cast<const char*>(family)
               : "";
}

// What a font request for `family` becomes under `config`: the family after the
// configuration's rules (WebKit accepts a match only when the two agree), the
// family matched and its file.
struct Resolved {
    // The first family after the configuration's substitutions, before any font is chosen.
    std::string configured;
    std::string matched;
    fs::path file;
};

// Substitution must run before matching: the configuration's rules rewrite the family, and the
// defaults fill in the rest of the pattern that FcFontMatch needs.
Resolved resolve(FcConfig* config, const std::string& family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    // Matched and file stay empty when no font matches.
    Resolved resolved{firstFamily(pattern), "", ""};
    FcResult result;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        resolved.matched = firstFamily(match);
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            resolved.file = fs::canonical(reinterpret_cast<const char*>(file));
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return resolved;
}

// Loads the configuration from file, as a fresh process would, rather than using the current
// process's configuration.
Resolved resolveWithConfigFile(const fs::path& file, const std::string& family) {
    FcConfig* config = FcConfigCreate();
    // FcTrue makes a missing or unreadable file a failure rather than being ignored.
    EXPECT_TRUE(
        FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue));
    // Builds the font set so that matching sees the configured fonts.
    FcConfigBuildFonts(config);
    Resolved resolved = resolve(config, family);
    FcConfigDestroy(config);
    return resolved;
}

class FontConfigTest : public ::testing::Test {
protected:
    // Everything the configuration writes goes into a cache of the test's own.
    static void SetUpTestSuite() {
        // Created once for the suite and deleted in TearDownTestSuite.
        cache_ = new TempDir;
        // Fontconfig cache files go into this directory rather than the user's cache.
        setenv("XDG_CACHE_HOME", cache_->path().c_str(), 1);
        // No configuration file set by a previous process is inherited.
        unsetenv("FONTCONFIG_FILE");
    }
    static void TearDownTestSuite() { delete cache_; }

    // A test skips from its own body: a skip in a helper would only leave the helper.
    static bool fontMissing() { return !fs::exists(fontFile); }

    TempDir work;

private:
    static inline TempDir* cache_ = nullptr;
};

}  // namespace

TEST_F(FontConfigTest, FullNamesBecomeTheFamilyBeforeAnyOtherRule) {
    // The second full name holds characters that must be escaped in the written document for it to
    // parse at all.
    const FontNames literata{"Literata", {"Literata Regular", "Lit & <Co> \"Book\" 'S'"}};
    const std::string document =
        platform::fontConfigDocument("fonts.conf", work.path(), {literata});
    FcConfig* config = FcConfigCreate();
    ASSERT_TRUE(FcConfigParseAndLoadFromMemory(
        config, reinterpret_cast<const FcChar8*>(document.c_str()), FcTrue))
        << document;

    struct Case {
        std::string requested, configured;
    };
    // Full names map to the family without regard to case. Other families, and names that merely
    // begin with a full name, pass through unchanged.
    for (const Case& c : {Case{"Literata Regular", "Literata"},
                          Case{"Lit & <Co> \"Book\" 'S'", "Literata"}, Case{"Literata", "Literata"},
                          Case{"literata regular", "Literata"}, Case{"DejaVu Sans", "DejaVu Sans"},
                          Case{"Literata Regular Italic", "Literata Regular Italic"}})
        EXPECT_EQ(resolve(config, c.requested).configured, c.configured) << c.requested;
    FcConfigDestroy(config);
}

TEST_F(FontConfigTest, ReadsTheFamilyAndFullNameOfAFontFile) {
    if (fontMissing()) GTEST_SKIP() << fontFile << " is missing: run scripts/fetch-font";
    const auto names = platform::readFontNames(fontFile);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->family, "Literata");
    EXPECT_EQ(names->fullNames, std::vector<std::string>{"Literata Regular"});
}

TEST_F(FontConfigTest, FilesThatAreNoFontHaveNoNames) {
    std::ofstream(work.file("notes.ttf")) << "not a font";
    // A text file, a missing path and a directory: none gives names.
    for (const std::string& file : {work.file("notes.ttf"), work.file("missing.ttf"), work.path()})
        EXPECT_FALSE(platform::readFontNames(file)) << file;
}

TEST_F(FontConfigTest, WrittenConfigurationResolvesTheFullNameToTheFile) {
    if (fontMissing()) GTEST_SKIP() << fontFile << " is missing: run scripts/fetch-font";
    const platform::RegisteredFont font{fontFile, *platform::readFontNames(fontFile)};
    const auto config = platform::writeFontConfig(work.path(), "fonts.conf", {font});
    ASSERT_TRUE(config);

    const Resolved resolved = resolveWithConfigFile(*config, "Literata Regular");
    EXPECT_EQ(resolved.configured, "Literata");
    EXPECT_EQ(resolved.matched, "Literata");
    // The file is the fixture font itself, not some other font of that family.
    EXPECT_EQ(resolved.file, fs::canonical(fontFile));
    // The system's fonts are there as well.
    EXPECT_EQ(resolveWithConfigFile(*config, "DejaVu Sans").matched, "DejaVu Sans");
}

TEST_F(FontConfigTest, WritingTheSameFontsAgainChangesNothing) {
    if (fontMissing()) GTEST_SKIP() << fontFile << " is missing: run scripts/fetch-font";
    const platform::RegisteredFont font{fontFile, *platform::readFontNames(fontFile)};
    const auto first = platform::writeFontConfig(work.path(), "fonts.conf", {font});
    ASSERT_TRUE(first);
    const auto folder = first->parent_path();
    // The timestamps taken here show below whether the second call rewrote anything.
    const auto written = fs::last_write_time(*first);
    const auto fontFolderWritten = fs::last_write_time(folder / "fonts");

    // Same fonts and base: the same path comes back and neither the file nor the fonts folder is
    // written again.
    EXPECT_EQ(platform::writeFontConfig(work.path(), "fonts.conf", {font}), first);
    EXPECT_EQ(fs::last_write_time(*first), written);
    EXPECT_EQ(fs::last_write_time(folder / "fonts"), fontFolderWritten);

    // Other fonts, or another base, get a folder of their own.
    const platform::RegisteredFont copy{work.file("copy.ttf"), font.names};
    fs::copy_file(fontFile, copy.file);
    // Adding a font or changing the base configuration gives a different path.
    EXPECT_NE(platform::writeFontConfig(work.path(), "fonts.conf", {font, copy}), first);
    EXPECT_NE(platform::writeFontConfig(work.path(), "/etc/fonts/fonts.conf", {font}), first);
}

TEST_F(FontConfigTest, PreparedFontIsWhatLaterProcessesResolve) {
    if (fontMissing()) GTEST_SKIP() << fontFile << " is missing: run scripts/fetch-font";
    // prepareFonts is run from the work directory holding the font; the resolved file below is
    // this copy.
    fs::copy_file(fontFile, work.file("Literata-Regular.ttf"));
    WorkingDirectory inWork(work.path());
    ASSERT_TRUE(platform::prepareFonts());
    // Processes started afterwards find the configuration through this variable.
    const char* config = std::getenv("FONTCONFIG_FILE");
    ASSERT_NE(config, nullptr);

    const Resolved resolved = resolveWithConfigFile(config, "Literata Regular");
    EXPECT_EQ(resolved.configured, "Literata");
    EXPECT_EQ(resolved.file, fs::canonical(work.file("Literata-Regular.ttf")));

    // Preparing again succeeds and leaves the variable naming the same file.
    EXPECT_TRUE(platform::prepareFonts());
    EXPECT_STREQ(std::getenv("FONTCONFIG_FILE"), config);
}

TEST_F(FontConfigTest, MissingFontLeavesTheEnvironmentAlone) {
    WorkingDirectory inWork(work.path());
    const char* before = std::getenv("FONTCONFIG_FILE");
    // "(unset)" lets an absent variable be compared like a value.
    const std::string previous = before ? before : "(unset)";
    // The work directory holds no font, so preparation fails.
    EXPECT_FALSE(platform::prepareFonts());
    const char* after = std::getenv("FONTCONFIG_FILE");
    EXPECT_EQ(after ? after : "(unset)", previous);
}
