#include "platform/fonts.h"

#include <unistd.h>
#include <wx/font.h>
#include <wx/log.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "include/constants.h"
#include "platform/font_config.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

struct FontState {
    std::string baseConfig;                  // the configuration the process started with
    std::vector<RegisteredFont> configured;  // in the configuration that FONTCONFIG_FILE names
    std::set<fs::path> inToolkit;            // given to the toolkit
};

FontState& state() {
    static FontState current = [] {
        FontState initial;
        const char* inherited = std::getenv("FONTCONFIG_FILE");
        // Without FONTCONFIG_FILE fontconfig loads "fonts.conf" from its configuration
        // folder; an include of that name is looked up the same way.
        initial.baseConfig = inherited != nullptr && *inherited ? inherited : "fonts.conf";
        return initial;
    }();
    return current;
}

fs::path configRoot() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && fs::path(cache).is_absolute())
        return fs::path(cache) / "statora" / "fontconfig";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home) return fs::path(home) / ".cache" / "statora" / "fontconfig";
    std::error_code error;
    return fs::temp_directory_path(error) / ("statora-" + std::to_string(getuid())) / "fontconfig";
}

fs::path absoluteFile(const wxString& fileName) {
    std::error_code error;
    const fs::path file = fs::absolute(fs::path(std::string(fileName.fn_str())), error);
    return error ? fs::path() : file.lexically_normal();
}

// Adds the file to the configuration that FONTCONFIG_FILE names; false when the
// file is not a font. When the configuration cannot be written the environment
// stays as it was: the toolkit still gets the file, under its family name.
bool configure(const fs::path& file) {
    FontState& fonts = state();
    for (const auto& font : fonts.configured)
        if (font.file == file) return true;

    std::error_code error;
    if (file.empty() || !fs::is_regular_file(file, error)) return false;
    const auto names = readFontNames(file);
    if (!names) return false;

    fonts.configured.push_back({file, *names});
    if (const auto config = writeFontConfig(configRoot(), fonts.baseConfig, fonts.configured))
        setenv("FONTCONFIG_FILE", config->c_str(), 1);
    return true;
}

}  // namespace

bool prepareFonts() { return configure(absoluteFile(strfontname)); }

bool registerFontFile(const wxString& fileName) {
    const fs::path file = absoluteFile(fileName);
    FontState& fonts = state();
    if (fonts.inToolkit.count(file) != 0) return true;

    // The configuration comes first: the toolkit builds its set of private fonts
    // from FONTCONFIG_FILE when the first one is added, aliases included.
    if (!configure(file)) return false;
    wxLogNull quiet;  // a font that cannot be added falls back silently
    if (!wxFont::AddPrivateFont(wxString(file.c_str(), *wxConvFileName))) return false;
    fonts.inToolkit.insert(file);
    return true;
}

}  // namespace platform
