// The fontconfig configuration through which the program's font files reach both
// the toolkit and WebKit's web processes: the configuration the process started
// with, a private folder that holds only those files, and aliases that make each
// file's full names ("Literata Regular") resolve to its family ("Literata"), as
// they do on Windows.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct FontNames {
    std::string family;
    std::vector<std::string> fullNames;  // those that differ from the family
};

// The names of the first face in the file; nullopt when it is not a font fontconfig can read.
std::optional<FontNames> readFontNames(const std::filesystem::path& file);

// The configuration document: the aliases, then baseConfig (included), then fontFolder.
std::string fontConfigDocument(const std::string& baseConfig,
                               const std::filesystem::path& fontFolder,
                               const std::vector<FontNames>& fonts);

struct RegisteredFont {
    std::filesystem::path file;  // absolute
    FontNames names;
};

// Writes the configuration for these fonts under root, in a folder of its own named
// after what it holds (so processes with other fonts never overwrite it), and
// returns the configuration file; nullopt when it cannot be written. Files that
// already hold the right content are left untouched.
std::optional<std::filesystem::path> writeFontConfig(const std::filesystem::path& root,
                                                     const std::string& baseConfig,
                                                     const std::vector<RegisteredFont>& fonts);

}  // namespace platform
