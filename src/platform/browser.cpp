/*
 * Opens addresses through a replaceable function kept in a function-local static, and falls back
 * to wxLaunchDefaultBrowser when none is set.
 */
#include "platform/browser.h"

#include <wx/utils.h>

namespace platform {

namespace {
// A function-local static is built on first use, so it is ready whenever it is first called.
std::function<void(const wxString&)>& launcher() {
    static std::function<void(const wxString&)> current;
    return current;
}
}  // namespace

void launchDefaultBrowser(const wxString& address) {
    if (launcher())
        launcher()(address);
    else
        wxLaunchDefaultBrowser(address, 0);
}

void setBrowserLauncher(std::function<void(const wxString&)> newLauncher) {
    launcher() = std::move(newLauncher);
}

}  // namespace platform
