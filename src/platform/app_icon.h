// The program's icon, read from the icon file installed beside the executable.
#pragma once

#include <wx/icon.h>

namespace platform {

// The installed icon file's name.
inline constexpr const char* appIconFileName = "statora.svg";

// The icon, 256 pixels square; an invalid icon, quietly, when the file is missing or unreadable.
wxIcon loadAppIcon();

}  // namespace platform
