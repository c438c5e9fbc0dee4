// Opening addresses (web pages, mail links) in the user's default programs.
#pragma once

#include <wx/string.h>

#include <functional>

namespace platform {

// wxLaunchDefaultBrowser with no flags; the result is not reported.
void launchDefaultBrowser(const wxString& address);

// Tests capture the addresses instead of starting programs (nullptr restores).
void setBrowserLauncher(std::function<void(const wxString&)> launcher);

}  // namespace platform
