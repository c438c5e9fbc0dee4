/*
 * Builds a private fontconfig configuration for the program's font files. readFontNames asks
 * fontconfig for a file's family and full names. writeFontConfig makes a folder named by a hash of
 * the base configuration and the file paths, links each file into its fonts subfolder, and writes
 * fonts.conf from fontConfigDocument. Both writers skip a file whose content already matches, and
 * otherwise write under a temporary name and then rename it.
 */
#include "platform/font_config.h"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> patternStrings(FcPattern* pattern, const char* object) {
    std::vector<std::string> values;
    FcChar8* value = nullptr;
    // Reads values at indices 0, 1, 2… until fontconfig reports no match, so an object the pattern
    // lacks gives an empty vector. Each value belongs to the pattern, so it is copied into a
    // string before the pattern is destroyed.
    for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i)
        values.emplace_back(reinterpret_cast<const char*>(value));
    return values;
}

// Escapes the five XML special characters so that names and paths stay plain text inside string
// elements; "A&B" becomes "A&amp;B".
std::string escapeXml(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&apos;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// FNV-1a: stable across runs and builds, which std::hash does not promise.
std::string folderName(const std::string& baseConfig, const std::vector<RegisteredFont>& fonts) {
    std::uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](const std::string& text) {
        for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
        // The zero byte after each text separates the texts, so "ab" then "c" hashes differently
        // from "a" then "bc".
        hash = (hash ^ 0) * 1099511628211ull;
    };
    add(baseConfig);
    // The order of the fonts enters the hash: the same files given in another order get another
    // folder.
    for (const auto& font : fonts) add(font.file.string());
    std::ostringstream name;
    name << std::hex << hash;
    return name.str();
}

std::string temporaryName(const fs::path& path) {
    // The process id keeps two processes writing the same folder from sharing one temporary file.
    return path.string() + ".tmp" + std::to_string(getpid());
}

bool writeFileIfChanged(const fs::path& path, const std::string& content) {
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream current;
        current << in.rdbuf();
        // A missing or unreadable file leaves in failed, so the content is written.
        if (in && current.str() == content) return true;
    }
    const std::string temporary = temporaryName(path);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        if (!out.flush()) return false;
    }
    std::error_code error;
    // The rename replaces path in one step, so a reader sees either the old content or the new,
    // never a partial file.
    fs::rename(temporary, path, error);
    if (error) fs::remove(temporary, error);
    return !error;
}

bool linkIfChanged(const fs::path& link, const fs::path& target) {
    std::error_code error;
    // When the link is missing or is not a link, read_symlink sets error and the link is made
    // again.
    if (fs::read_symlink(link, error) == target && !error) return true;
    const fs::path temporary = temporaryName(link);
    // Clears a temporary left by an earlier attempt, because create_symlink fails on an existing
    // path. The error this sets is overwritten by the next call.
    fs::remove(temporary, error);
    fs::create_symlink(target, temporary, error);
    if (error) return false;
    fs::rename(temporary, link, error);
    if (error) fs::remove(temporary, error);
    return !error;
}

}  // namespace

std::optional<FontNames> readFontNames(const fs::path& file) {
    int faces = 0;
    FcPattern* pattern =
        FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), 0, nullptr, &faces);
    if (pattern == nullptr) return std::nullopt;
    const std::vector<std::string> families = patternStrings(pattern, FC_FAMILY);
    const std::vector<std::string> fullNames = patternStrings(pattern, FC_FULLNAME);
    FcPatternDestroy(pattern);
    // A file with no family is refused.
    if (families.empty()) return std::nullopt;

    // Keeps the first family and drops full names that equal any family or repeat. Families
    // {"Literata"} with full names {"Literata Regular", "Literata"} give fullNames {"Literata
    // Regular"}.
    FontNames names{families.front(), {}};
    for (const auto& fullName : fullNames) {
        const bool isFamily =
            std::find(families.begin(), families.end(), fullName) != families.end();
        const bool seen = std::find(names.fullNames.begin(), names.fullNames.end(), fullName) !=
                          names.fullNames.end();
        if (!isFamily && !seen) names.fullNames.push_back(fullName);
    }
    return names;
}

std::string fontConfigDocument(const std::string& baseConfig, const fs::path& fontFolder,
                               const std::vector<FontNames>& fonts) {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\"?>\n"
           "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
           "<fontconfig>\n";
    // Before the included rules, so that these see the family, not the full name.
    // The family takes the full name's place: WebKit accepts a match only when its
    // family is the first one the rules leave. Strong, as a family asked for by name is.
    for (const auto& font : fonts) {
        for (const auto& fullName : font.fullNames) {
            xml << "  <match target=\"pattern\">\n"
                << "    <test name=\"family\"><string>" << escapeXml(fullName)
                << "</string></test>\n"
                << "    <edit name=\"family\" mode=\"assign\" binding=\"strong\"><string>"
                << escapeXml(font.family) << "</string></edit>\n"
                << "  </match>\n";
        }
    }
    xml << "  <include>" << escapeXml(baseConfig) << "</include>\n"
        << "  <dir>" << escapeXml(fontFolder.string()) << "</dir>\n"
        << "</fontconfig>\n";
    return xml.str();
}

std::optional<fs::path> writeFontConfig(const fs::path& root, const std::string& baseConfig,
                                        const std::vector<RegisteredFont>& fonts) {
    const fs::path folder = root / folderName(baseConfig, fonts);
    const fs::path fontFolder = folder / "fonts";
    std::error_code error;
    fs::create_directories(fontFolder, error);
    if (error) return std::nullopt;

    // The folder holds links to the files only: fontconfig scans a folder with all
    // its subfolders, and the files' own folder may hold many other things.
    std::vector<FontNames> names;
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        // The index prefix keeps files with the same name from different folders apart, for
        // example "0-a.ttf" and "1-a.ttf".
        const fs::path link =
            fontFolder / (std::to_string(i) + "-" + fonts[i].file.filename().string());
        // Any failed link abandons the whole configuration, and links already made stay in place.
        if (!linkIfChanged(link, fonts[i].file)) return std::nullopt;
        names.push_back(fonts[i].names);
    }

    const fs::path config = folder / "fonts.conf";
    if (!writeFileIfChanged(config, fontConfigDocument(baseConfig, fontFolder, names)))
        return std::nullopt;
    return config;
}

}  // namespace platform
