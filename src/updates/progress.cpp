/*
 * Supplies progress dialogs through a replaceable opener. A function-local static holds any opener
 * that tests installed, and progressDialogs returns it when it is set; otherwise it returns a
 * lambda that creates a DialogProgress, which forwards Update and Pulse to a wxProgressDialog.
 */
#include "updates/progress.h"

#include <wx/progdlg.h>

namespace updates {

namespace {
class DialogProgress : public Progress {
public:
    DialogProgress(const wxString& title, const wxString& message, int range, wxWindow* parent)
        : dialog_(title, message, range, parent, wxPD_APP_MODAL | wxPD_AUTO_HIDE) {}
    bool Update(int value, const wxString& newmsg) override {
        return dialog_.Update(value, newmsg);
    }
    bool Pulse(const wxString& newmsg) override { return dialog_.Pulse(newmsg); }

private:
    wxProgressDialog dialog_;
};

ProgressOpener& testOpener() {
    static ProgressOpener opener;
    return opener;
}
}  // namespace

ProgressOpener progressDialogs(wxWindow* parent) {
    // An empty std::function tests false, so clearing the test opener brings the real dialogs
    // back.
    if (testOpener()) return testOpener();
    return [parent](const wxString& title, const wxString& message, int range) {
        return std::make_unique<DialogProgress>(title, message, range, parent);
    };
}

void setProgressOpener(ProgressOpener opener) { testOpener() = std::move(opener); }

}  // namespace updates
