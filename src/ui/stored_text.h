// Text read from the law database, as the toolkit shows it.
#pragma once

#include <wx/string.h>

#include <string>

namespace ui {

// Stored UTF-8 text as a wxString. A byte that is not well-formed UTF-8 shows as
// U+FFFD instead of emptying the whole text.
wxString fromStoredText(std::string bytes);

}  // namespace ui
