// The font of every window and dialog: the program's font file is registered
// (again) before a font of its face is made.
#pragma once

#include <wx/font.h>

namespace ui {

// Registers the font file, then returns the 10-point medium-weight window font
// in the program's face.
wxFont registerFontAndMakeWindowFont();

}  // namespace ui
