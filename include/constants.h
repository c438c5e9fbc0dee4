// The program's global constants. The byte-string and number constants live in
// byte_constants.h so that code without the toolkit can use them.
#pragma once

#include <wx/string.h>

#include "byte_constants.h"

// The trailing space is part of the name.
inline const wxString strappName = wxS("Statora ");
inline const wxString APP_VERSION = wxS("5.4");
inline const wxString strfontname = wxS("Literata-Regular.ttf");
inline const wxString strfontname1 = wxS("Literata Regular");
inline const wxString strstatusBarText = wxS("Welcome to Statora");
inline const wxString strAndroidApps = wxS("View Android apps on Google Play Store");
inline const wxString striOSApps = wxS("View iOS apps on Apple App Store");
inline const wxString strViewButtonCaption = wxS("View Data");
inline const wxString strPlayAudioCaption = wxS("Play Audio");
inline const wxString strAudioSettings = wxS("Audio Settings");
inline const wxString strPauseAudioCaption = wxS("Stop Audio");
inline const wxString strFontSize = wxS("Select Font Size");
inline const wxString strSelectFontSize = wxS("Please Select Font Size");
// Built from FONT_SIZE_NAMES so that code with and without the toolkit uses the same names, in the
// same zoom order; data() points into a string literal, so FromAscii finds its end.
inline const wxString FONT_SIZE_TINY = wxString::FromAscii(FONT_SIZE_NAMES[0].data());
inline const wxString FONT_SIZE_SMALL = wxString::FromAscii(FONT_SIZE_NAMES[1].data());
inline const wxString FONT_SIZE_MEDIUM = wxString::FromAscii(FONT_SIZE_NAMES[2].data());
inline const wxString FONT_SIZE_LARGE = wxString::FromAscii(FONT_SIZE_NAMES[3].data());
inline const wxString FONT_SIZE_LARGEST = wxString::FromAscii(FONT_SIZE_NAMES[4].data());
inline const wxString strSearchAct = wxS("Search within Act");
// The placeholder that findTextOf treats as no search text, in any letter case.
inline const wxString strSearchActDB = wxS("Search...");
inline const wxString strDefaultLawList = wxS("Select Act/Law");
// Built from DB_FILE_NAME for the same reason as the font-size names.
inline const wxString DBName = wxString::FromAscii(DB_FILE_NAME.data());
