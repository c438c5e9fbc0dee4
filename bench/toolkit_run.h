// A bench program's measuring inside the toolkit, as the reader runs: the
// toolkit started (under appName, when given, so that the user data folder is
// the reader's) with an event loop active; standard output, where the database
// traces every step, sent to /dev/null and the figures given a stream of their
// own; assertions and exceptions reported on standard error under program's name.
#pragma once

#include <wx/string.h>

#include <cstdio>
#include <functional>

namespace bench {

// Returns the program's exit status: 0, or 1 when measure threw or the toolkit
// could not start.
int runInToolkit(int argc, char** argv, const char* program, const wxString& appName,
                 const std::function<void(std::FILE* figures)>& measure);

}  // namespace bench
