#include "updates/script_install.h"

#include <wx/log.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "core/update_protocol.h"

namespace updates {

namespace {

constexpr std::size_t kReadSize = 65536;

// Bar positions are ints; a body beyond their range stops the bar at its end.
int barValue(std::size_t value) { return static_cast<int>(std::min<std::size_t>(value, INT_MAX)); }

// Collects the whole stream into body; false when the dialog reported a cancel.
bool downloadBody(wxInputStream& stream, std::size_t total_len, Progress& dialog,
                  std::string& body) {
    std::vector<char> piece(kReadSize);
    std::size_t data_loaded = 0;
    bool abort = false;
    while (stream.CanRead() && !stream.Eof() && !abort) {
        stream.Read(piece.data(), piece.size());
        const std::size_t n = stream.LastRead();
        if (n > 0) {
            body.append(piece.data(), n);
            data_loaded += n;
        }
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

void runStatements(const std::vector<std::string>& statements, Progress& dialog,
                   const StatementRunner& run) {
    const std::size_t totalrecords = statements.size();
    for (std::size_t k = 1; k <= totalrecords; ++k) {
        run(statements[k - 1]);
        dialog.Update(barValue(k),
                      wxString::Format(wxS("Updating record %ld of %ld"), static_cast<long>(k),
                                       static_cast<long>(totalrecords)));
    }
}

}  // namespace

void installScript(wxInputStream& stream, int version, const ProgressOpener& open,
                   const StatementRunner& run) {
    const std::size_t total_len = stream.GetSize();
    const wxString title =
        wxString::Format(wxS("Downloading V (%d of %d) database"), version, version);
    std::unique_ptr<Progress> download =
        open(title, wxS("Download in progress"), barValue(total_len));
    std::string body;
    if (!downloadBody(stream, total_len, *download, body)) {
        wxLogMessage(wxS("Download was cancelled."));
        return;
    }
    const std::vector<std::string> statements = core::splitUpdateScript(core::scriptText(body));
    std::unique_ptr<Progress> update = open(wxS("Please do not close this window..."),
                                            wxS("Update in progress"), barValue(statements.size()));
    runStatements(statements, *update, run);
}

}  // namespace updates
