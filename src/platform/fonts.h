// The program's font file, made available as Windows' AddFontResource makes it:
// to this process's windows and to the pages its web views show, under the font's
// family name and under its full name ("Literata Regular"). A missing file leaves
// the face to fall back silently.
#pragma once

#include <wx/string.h>

namespace platform {

// Call in main() before the toolkit starts. Web views render in a web process that
// takes its font configuration from the environment when it starts, and the main
// window creates its web view before it registers the font: this makes the font
// file (strfontname, in the working directory) known to them all from the start.
// True when the file is a font and the configuration was written.
bool prepareFonts();

// Registers the font file, a path relative to the working directory, for the
// windows of this process and for web views created afterwards; registration is
// never withdrawn. True when the font is available: false when the file is missing
// or is not a font. Once a file is registered, later calls cost a lookup.
bool registerFontFile(const wxString& fileName);

}  // namespace platform
