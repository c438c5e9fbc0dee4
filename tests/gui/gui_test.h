// Running GUI tests: a hermetic home, a running toolkit, and ways to answer the
// message boxes that the code under test shows.
#pragma once

#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/modalhook.h>

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/installation_settings.h"

namespace guitest {

// The per-user data folder of the test program (where it finds misc.dat).
std::string userDataDir();

// Installation settings whose content key matches LawFixture's databases.
core::InstallationSettings fixtureSettings();

// Runs the toolkit's events until done() is true or the time is up; returns done().
// Log lines written through the toolkit while it lives.
class LogRecorder {
public:
    LogRecorder();
    ~LogRecorder();
    const std::vector<wxString>& lines() const;

private:
    class Target;
    Target* target_;
    wxLog* previous_;
};

// A window's children of one type, in creation order.
template <class T>
std::vector<T*> childrenOf(wxWindow* parent) {
    std::vector<T*> found;
    for (wxWindow* child : parent->GetChildren())
        if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
    return found;
}

// Sends a click to a button, as the toolkit does.
void click(wxWindow* button);

bool runEventsUntil(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::seconds(10));
// Runs the toolkit's events for a while.
void runEventsFor(std::chrono::milliseconds time);

// Records every modal dialog (message boxes included) and answers it with the
// next queued answer, or wxID_OK / wxID_CANCEL when none is queued.
class DialogRecorder : public wxModalDialogHook {
public:
    struct Shown {
        wxString message;
        wxString caption;
        long style;
    };

    DialogRecorder() { Register(); }
    ~DialogRecorder() override { Unregister(); }

    void answer(int id) { answers_.push_back(id); }
    // Dialogs other than message boxes are shown for real, and onShow runs
    // inside their modal loop (to press their buttons).
    void driveOtherDialogs(std::function<void(wxDialog*)> onShow) { onShow_ = std::move(onShow); }
    const std::vector<Shown>& shown() const { return shown_; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::deque<int> answers_;
    std::vector<Shown> shown_;
    std::function<void(wxDialog*)> onShow_;
};

}  // namespace guitest
