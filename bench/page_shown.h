// The moment a program's first page is shown, for timing start-up: a new web
// view first reports the empty page it starts with as loaded, so the page counts
// as shown at the first LOADED after which its body holds text.
#pragma once

#include <wx/webview.h>

namespace bench {

// Prints "loaded" on standard output once view shows a page with text, then
// closes frame (and with it the program).
void reportPageShown(wxWebView* view, wxWindow* frame);

}  // namespace bench
