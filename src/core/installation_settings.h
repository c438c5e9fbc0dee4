// The settings installed with the program: where the update server and the
// maker's pages are, and the stored source of the content key.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace core {

// The largest reply of the update server, in megabytes, when the settings file
// names none: far above any update script.
constexpr std::size_t kDefaultMaxDownloadMb = 256;

struct InstallationSettings {
    std::string updateServerUrl;      // base address of the update server, no trailing "/"
    std::string webSiteAddress;       // named in the "no update" messages
    std::string androidAppsUrl;       // strAndroidAppsUrl
    std::string iosAppsUrl;           // striOSAppsUrl
    std::string feedbackMailAddress;  // strFeedbackMailAddress
    std::string strDefaultLawName;    // 12-character cipher text of the content key
    std::string defaultLawNameKey;    // the six-letter key it is deciphered with
    std::size_t maxDownloadMb = kDefaultMaxDownloadMb;  // largest reply body, in megabytes
};

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads "name = value" lines ("#" starts a comment line; a value may stand in
// double quotes to keep blanks at its ends). Throws SettingsError,
// naming the file and the problem, when the file cannot be read, a setting is
// missing or unknown, or a value is malformed. Only "max_download_mb" may be
// left out.
InstallationSettings loadInstallationSettings(const std::string& path);

// The same, for start-up: a broken file is reported on standard error and ends
// the process with status 1.
InstallationSettings loadInstallationSettingsOrExit(const std::string& path);

}  // namespace core
