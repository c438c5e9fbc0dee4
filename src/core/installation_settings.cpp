/*
 * Parses the settings file into InstallationSettings. Each line is trimmed, blank and "#" lines
 * are skipped, and the rest is split at its first "=" into a map, where a later line of the same
 * name replaces an earlier one. kFields then moves each required value into its member and erases
 * it from the map, so whatever is left over is an unknown setting. The optional max_download_mb
 * and the lengths of the two key fields are checked last.
 */
#include "core/installation_settings.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include "core/byte_strings.h"

namespace core {

namespace {
// Pairs a setting name with the member it fills through a pointer to member, so one loop serves
// all seven required settings.
struct Field {
    const char* name;
    std::string InstallationSettings::*member;
};

const Field kFields[] = {
    {"update_server", &InstallationSettings::updateServerUrl},
    {"web_site", &InstallationSettings::webSiteAddress},
    {"android_apps_url", &InstallationSettings::androidAppsUrl},
    {"ios_apps_url", &InstallationSettings::iosAppsUrl},
    {"feedback_mail", &InstallationSettings::feedbackMailAddress},
    {"default_law_name", &InstallationSettings::strDefaultLawName},
    {"default_law_key", &InstallationSettings::defaultLawNameKey},
};

// Megabytes of a reply: a whole number from 1 to a terabyte's worth.
constexpr std::size_t kMaxDownloadMbCeiling = 1048576;

bool isAsciiLetters(const std::string& s) {
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

std::size_t parseMaxDownloadMb(const std::string& path, const std::string& value) {
    // At most seven digits keeps std::stoul from overflowing and rejects the signs and blanks that
    // stoul would accept: "0042" gives 42, while "-1" or "1e3" gives 0 and so throws.
    const bool digits = !value.empty() && value.size() <= 7 &&
                        value.find_first_not_of("0123456789") == std::string::npos;
    const std::size_t mb = digits ? std::stoul(value) : 0;
    if (mb < 1 || mb > kMaxDownloadMbCeiling)
        throw SettingsError(path + ": \"max_download_mb\" must be a whole number from 1 to " +
                            std::to_string(kMaxDownloadMbCeiling));
    return mb;
}
}  // namespace

InstallationSettings loadInstallationSettings(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw SettingsError("cannot read the settings file " + path);

    std::map<std::string, std::string> values;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        trim(line);
        if (line.empty() || line[0] == '#') continue;
        // Splitting at the first "=" lets a value hold "=" itself: "a = b=c" gives name a and
        // value b=c.
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            throw SettingsError(path + ":" + std::to_string(lineNumber) +
                                ": expected \"name = value\"");
        std::string name = line.substr(0, eq);
        std::string value = line.substr(eq + 1);
        trim(value);
        // Only one pair of outer quotes is stripped, so a value written as two quote characters
        // becomes empty and inner quotes stay.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        values[trim(name)] = value;
    }
    // bad() rather than fail() is checked, since getline sets failbit at the normal end of the
    // file.
    if (in.bad()) throw SettingsError("cannot read the settings file " + path);

    InstallationSettings settings;
    for (const Field& field : kFields) {
        auto found = values.find(field.name);
        if (found == values.end())
            throw SettingsError(path + ": the setting \"" + field.name + "\" is missing");
        settings.*field.member = found->second;
        values.erase(found);
    }
    if (auto found = values.find("max_download_mb"); found != values.end()) {
        settings.maxDownloadMb = parseMaxDownloadMb(path, found->second);
        values.erase(found);
    }
    if (!values.empty())
        throw SettingsError(path + ": unknown setting \"" + values.begin()->first + "\"");
    // size() counts bytes, so a character outside ASCII takes more than one of the 12.
    if (settings.strDefaultLawName.size() != 12)
        throw SettingsError(path + ": \"default_law_name\" must have 12 characters");
    if (settings.defaultLawNameKey.size() != 6 || !isAsciiLetters(settings.defaultLawNameKey))
        throw SettingsError(path + ": \"default_law_key\" must be six ASCII letters");
    return settings;
}

InstallationSettings loadInstallationSettingsOrExit(const std::string& path) {
    try {
        return loadInstallationSettings(path);
    } catch (const SettingsError& e) {
        std::fprintf(stderr, "Statora: %s\n", e.what());
        std::exit(1);
    }
}

}  // namespace core
