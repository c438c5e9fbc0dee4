// The installation settings the running program was started with.
#pragma once

#include <wx/string.h>

#include "core/installation_settings.h"

namespace ui {

const core::InstallationSettings& installationSettings();
void setInstallationSettings(const core::InstallationSettings& settings);

// Where the settings file is installed: beside the executable.
wxString installationSettingsPath();

}  // namespace ui
