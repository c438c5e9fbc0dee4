/*
 * Keeps one process-wide copy of the installation settings in a function-local static made on
 * first use; setInstallationSettings overwrites it, installationSettings reads it, and before any
 * set it is default-constructed.
 */
#include "ui/installation.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

namespace ui {

namespace {
core::InstallationSettings& current() {
    static core::InstallationSettings settings;
    return settings;
}
}  // namespace

const core::InstallationSettings& installationSettings() { return current(); }

void setInstallationSettings(const core::InstallationSettings& settings) { current() = settings; }

wxString installationSettingsPath() {
    wxFileName path(wxStandardPaths::Get().GetExecutablePath());
    path.SetFullName(wxS("statora.conf"));
    return path.GetFullPath();
}

}  // namespace ui
