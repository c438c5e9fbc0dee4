// Font registration as the windows see it, judged by text extents: a font's face
// name is echoed back whether or not the toolkit found the face.
#include "platform/fonts.h"

#include <gtest/gtest.h>
#include <wx/dcscreen.h>
#include <wx/font.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"
#include "support/working_directory.h"

namespace fs = std::filesystem;

namespace {

const fs::path fontFile = STATORA_TEST_FONT;

int widthIn(const wxString& face) {
    const wxFont font(24, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_MEDIUM, false,
                      face);
    wxScreenDC dc;
    dc.SetFont(font);
    return dc.GetTextExtent(wxS("Section 12 \u00a7 Quick brown fox 0123")).x;
}

class FontRegistration : public ::testing::Test {
protected:
    // The font file under the name the program registers, in a working folder of its own.
    void SetUp() override {
        if (!fs::exists(fontFile))
            GTEST_SKIP() << fontFile << " is missing: run scripts/fetch-font";
        fs::copy_file(fontFile, work.file("Literata-Regular.ttf"));
    }

    TempDir work;
};

}  // namespace

TEST_F(FontRegistration, FullNameMeasuresLikeTheFamilyOnceTheFileIsRegistered) {
    WorkingDirectory inWork(work.path());
    ASSERT_TRUE(platform::registerFontFile(wxS("Literata-Regular.ttf")));
    EXPECT_EQ(widthIn(wxS("Literata Regular")), widthIn(wxS("Literata")));
    EXPECT_NE(widthIn(wxS("Literata Regular")), widthIn(wxS("No Such Face")));
}

TEST_F(FontRegistration, RegistrationIsNeverWithdrawn) {
    WorkingDirectory inWork(work.path());
    ASSERT_TRUE(platform::registerFontFile(wxS("Literata-Regular.ttf")));
    const char* config = std::getenv("FONTCONFIG_FILE");
    ASSERT_NE(config, nullptr);
    const std::string registeredConfig = config;

    // Each window registers the file anew; a registered file is not looked at again.
    fs::remove(work.file("Literata-Regular.ttf"));
    EXPECT_TRUE(platform::registerFontFile(wxS("Literata-Regular.ttf")));
    EXPECT_TRUE(platform::registerFontFile(wxS("./Literata-Regular.ttf")));
    EXPECT_EQ(std::getenv("FONTCONFIG_FILE"), registeredConfig);
    EXPECT_EQ(widthIn(wxS("Literata Regular")), widthIn(wxS("Literata")));
}

TEST(FontRegistrationRefused, MissingOrBrokenFileReturnsFalseAndTheFaceStillWorks) {
    TempDir work;
    WorkingDirectory inWork(work.path());
    fs::create_directory(work.file("folder.ttf"));
    std::ofstream(work.file("text.ttf")) << "not a font";

    for (const char* name : {"Literata-Regular.ttf", "folder.ttf", "text.ttf", ""}) {
        EXPECT_FALSE(platform::registerFontFile(wxString::FromUTF8(name))) << name;
        EXPECT_FALSE(platform::registerFontFile(wxString::FromUTF8(name))) << name;
    }
    EXPECT_GT(widthIn(wxS("Literata Regular")), 0);
}
