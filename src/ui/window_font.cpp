/*
 * Registers the program's font file, then builds a 10-point medium-weight window font in the named
 * face.
 */
#include "ui/window_font.h"

#include "include/constants.h"
#include "platform/fonts.h"

namespace ui {

wxFont registerFontAndMakeWindowFont() {
    platform::registerFontFile(strfontname);
    return wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_MEDIUM, false,
                  strfontname1, wxFONTENCODING_DEFAULT);
}

}  // namespace ui
