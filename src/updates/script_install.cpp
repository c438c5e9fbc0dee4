/*
 * Installs a downloaded update script in two phases, each with its own progress window from the
 * opener. First, readBody walks the body that is already held in 64 KiB steps, only to advance the
 * download bar and notice a cancel. Then the script's statements are counted, and runStatements
 * hands them to the runner one at a time, advancing the update bar per statement. The download
 * window stays alive until the function returns.
 */
#include "updates/script_install.h"

#include <wx/log.h>

#include <algorithm>
#include <climits>

#include "core/update_protocol.h"
#include "updates/web_request.h"

namespace updates {

namespace {

constexpr std::size_t kReadSize = 65536;

// Bar positions are ints; a body beyond their range stops the bar at its end.
int barValue(std::size_t value) { return static_cast<int>(std::min<std::size_t>(value, INT_MAX)); }

// Goes through the body piece by piece with the download dialog; false when the
// dialog reported a cancel.
bool readBody(const std::string& body, std::size_t total_len, Progress& dialog) {
    std::size_t data_loaded = 0;
    bool abort = false;
    while (data_loaded < body.size() && !abort) {
        // For example, a 150,000-byte body advances to 65,536, then 131,072, then 150,000, which
        // makes three updates.
        data_loaded += std::min(kReadSize, body.size() - data_loaded);
        // With no declared size (a stream size of 0) the bar only pulses; a declared size smaller
        // than the body holds the bar at that size.
        if (total_len > 0) {
            const wxString message =
                wxString::Format(wxS("Downloaded %ld of %ld bytes"), static_cast<long>(data_loaded),
                                 static_cast<long>(total_len));
            abort = !dialog.Update(barValue(std::min(data_loaded, total_len)), message);
        } else {
            abort = !dialog.Pulse(wxEmptyString);
        }
    }
    return !abort;
}

bool runStatements(core::ScriptStatements statements, std::size_t totalrecords, Progress& dialog,
                   const StatementRunner& run) {
    std::string_view statement;
    // The count bounds the loop as well as next(), so no more than totalrecords statements run.
    for (std::size_t k = 1; k <= totalrecords && statements.next(statement); ++k) {
        if (!run(statement)) return false;
        // The update dialog's own return value is ignored; only the runner can stop this phase.
        dialog.Update(barValue(k),
                      wxString::Format(wxS("Updating record %ld of %ld"), static_cast<long>(k),
                                       static_cast<long>(totalrecords)));
    }
    return true;
}

}  // namespace

InstallOutcome installScript(WebResponse& reply, int version, const ProgressOpener& open,
                             const StatementRunner& run) {
    wxInputStream* stream = reply.GetStream();
    // A missing stream counts as no declared size.
    const std::size_t total_len = stream != nullptr ? stream->GetSize() : 0;
    const wxString title =
        wxString::Format(wxS("Downloading V (%d of %d) database"), version, version);
    std::unique_ptr<Progress> download =
        open(title, wxS("Download in progress"), barValue(total_len));
    const std::string& body = reply.GetBody();
    if (!readBody(body, total_len, *download)) {
        wxLogMessage(wxS("Download was cancelled."));
        return InstallOutcome::Cancelled;
    }
    const core::ScriptStatements statements(core::scriptText(body));
    const std::size_t totalrecords = statements.count();
    std::unique_ptr<Progress> update = open(wxS("Please do not close this window..."),
                                            wxS("Update in progress"), barValue(totalrecords));
    return runStatements(statements, totalrecords, *update, run) ? InstallOutcome::Finished
                                                                 : InstallOutcome::Stopped;
}

}  // namespace updates
