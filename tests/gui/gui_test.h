// Running GUI tests: a hermetic home, a running toolkit, and ways to answer the
// message boxes that the code under test shows.
#pragma once

#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/installation_settings.h"

namespace guitest {

// The per-user data folder of the test program (where it finds misc.dat).
std::string userDataDir();

// Empties the per-user data folder and returns the path where the reader looks
// for its database there.
std::string freshDatabasePath();

// Installation settings whose content key matches LawFixture's databases.
core::InstallationSettings fixtureSettings();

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

// Runs the toolkit's events until done() is true or the time is up; returns done().
bool runEventsUntil(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::seconds(10));
// Runs the toolkit's events for a while.
void runEventsFor(std::chrono::milliseconds time);
// Runs the toolkit's own loop, as the program's main loop does when no input
// comes: idle time (where the log shows its messages) only when something asks
// for it. Until done() is true or the time is up; returns done().
bool runToolkitLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

// Destroys the window, when it still exists, and runs events until it is gone;
// returns whether it went.
template <class W>
bool destroyWindow(wxWeakRef<W>& window) {
    if (window) window->Destroy();
    return runEventsUntil([&window] { return !window; });
}

// Answers the modal dialogs that the code under test runs. Message boxes are
// recorded and answered, without being shown, with the next queued answer, or
// with No (yes/no boxes) or OK when none is queued. Other dialogs run for real
// and are acted on from inside their modal run: by the next queued step, or by
// the handler given to driveOtherDialogs; with neither they are recorded and
// answered like message boxes.
class DialogRecorder : public wxModalDialogHook {
public:
    struct Shown {
        wxString message;  // a dialog other than a message box: its title
        wxString caption;
        long style;
    };
    using Step = std::function<void(wxDialog*)>;

    DialogRecorder() { Register(); }
    ~DialogRecorder() override { Unregister(); }

    void answer(int id) { answers_.push_back(id); }
    // The step for the next dialog. It must end the modal run (press a button
    // that ends it, or Close()); one that does not fails the test and the run
    // is ended for it.
    void then(Step step) { steps_.push_back(std::move(step)); }
    // Runs for every dialog once no step is queued.
    void driveOtherDialogs(Step onShow) { onShow_ = std::move(onShow); }

    const std::vector<Shown>& shown() const { return shown_; }
    // How many dialogs other than message boxes were run by a step or the handler.
    int dialogsRun() const { return dialogsRun_; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::deque<int> answers_;
    std::deque<Step> steps_;
    std::vector<Shown> shown_;
    Step onShow_;
    int dialogsRun_ = 0;
};

}  // namespace guitest
