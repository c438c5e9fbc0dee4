// A downloaded database update script: its body read with a download dialog, then
// its statements run one by one with an update dialog.
#pragma once

#include <functional>
#include <string_view>

#include "updates/progress.h"

namespace updates {

class WebResponse;

// Runs one statement; false stops the run, and no further statement is handed on.
using StatementRunner = std::function<bool(std::string_view statement)>;

enum class InstallOutcome {
    Cancelled,  // the download was cancelled; nothing ran
    Stopped,    // the runner stopped the run
    Finished,   // every statement was handed on
};

// Reads the reply's body (the script of the given version) in pieces of 65,536
// bytes, showing "Downloading V (N of N) database"; when the user cancels, logs
// "Download was cancelled." and runs nothing. Otherwise cuts the UTF-8 text
// (invalid UTF-8 counts as empty) into statements and hands each to run, in
// order, showing "Updating record k of n". Both dialogs stay open until the end.
// The body is held once, by the reply: the statements are views into it.
InstallOutcome installScript(WebResponse& reply, int version, const ProgressOpener& open,
                             const StatementRunner& run);

}  // namespace updates
