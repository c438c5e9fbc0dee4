// A downloaded database update script: its body read with a download dialog, then
// its statements run one by one with an update dialog.
#pragma once

#include <wx/stream.h>

#include <functional>
#include <string>

#include "updates/progress.h"

namespace updates {

using StatementRunner = std::function<void(const std::string& statement)>;

// Reads the whole body of the script of the given version from stream in pieces
// of 65,536 bytes, showing "Downloading V (N of N) database"; when the user
// cancels, logs "Download was cancelled." and runs nothing. Otherwise cuts the
// UTF-8 text (invalid UTF-8 counts as empty) into statements and hands each to
// run, in order, showing "Updating record k of n". Both dialogs stay open until
// the end.
void installScript(wxInputStream& stream, int version, const ProgressOpener& open,
                   const StatementRunner& run);

}  // namespace updates
