// The progress dialogs of a database update, behind a small interface so that the
// download and statement loops can be watched without a dialog.
#pragma once

#include <wx/string.h>

#include <functional>
#include <memory>

class wxWindow;

namespace updates {

class Progress {
public:
    virtual ~Progress() = default;
    // Moves the bar to value and shows newmsg (an empty one keeps the message);
    // false when the user cancelled.
    virtual bool Update(int value, const wxString& newmsg) = 0;
    // Makes the bar pulse; the message as for Update.
    virtual bool Pulse(const wxString& newmsg) = 0;
};

// Opens a progress dialog with a title, a message and the range of its bar.
using ProgressOpener = std::function<std::unique_ptr<Progress>(const wxString& title,
                                                               const wxString& message, int range)>;

// Application-modal progress dialogs over parent that hide themselves when their
// bar reaches its range, with no cancel button and no time fields; or the opener
// that tests put in place.
ProgressOpener progressDialogs(wxWindow* parent);

// Tests: progressDialogs gives this opener instead (nullptr restores the dialogs).
void setProgressOpener(ProgressOpener opener);

}  // namespace updates
