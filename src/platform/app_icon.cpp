/*
 * Loads the program's SVG icon from beside the executable and renders it at 256 pixels, keeping
 * wxWidgets quiet about any failure.
 */
#include "platform/app_icon.h"

#include <wx/bmpbndl.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

namespace platform {

wxIcon loadAppIcon() {
    wxFileName file(wxStandardPaths::Get().GetExecutablePath());
    file.SetFullName(wxString::FromUTF8(appIconFileName));
    if (!file.FileExists()) return wxIcon();
    // wxLogNull silences wxWidgets log messages while it is in scope.
    wxLogNull quiet;
    const wxBitmapBundle icon = wxBitmapBundle::FromSVGFile(file.GetFullPath(), wxSize(256, 256));
    return icon.IsOk() ? icon.GetIcon(wxSize(256, 256)) : wxIcon();
}

}  // namespace platform
