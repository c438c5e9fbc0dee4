// Records what the toolkit's log receives while it exists.
#pragma once

#include <wx/log.h>

#include <utility>
#include <vector>

// Sets itself as the active log target on construction and restores the previous one on
// destruction, so recorders must be destroyed in reverse order of creation, or an earlier one
// would reinstate a target that is gone.
class LogRecorder : public wxLog {
public:
    LogRecorder() : previous_(wxLog::SetActiveTarget(this)) {}
    ~LogRecorder() override { wxLog::SetActiveTarget(previous_); }

    const std::vector<std::pair<wxLogLevel, wxString>>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
        lines_.emplace_back(level, msg);
    }

private:
    wxLog* previous_;
    std::vector<std::pair<wxLogLevel, wxString>> lines_;
};
