// Runs modal dialogs for real and acts inside them. Each dialog that starts a
// modal run gets the next queued step, called from within that run; message
// boxes are recorded and answered OK without being shown.
#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <deque>
#include <functional>
#include <vector>

#include "gui_test.h"

namespace guitest {

class ModalScript : public wxModalDialogHook {
public:
    using Step = std::function<void(wxDialog*)>;
    struct Message {
        wxString message;
        wxString caption;
        long style;
    };

    ModalScript() { Register(); }
    ~ModalScript() override { Unregister(); }

    // The step for the next dialog. A step must end the modal run (press a
    // button that ends it, or Close()); one that does not fails the test and
    // the run is ended for it.
    void then(Step step) { steps_.push_back(std::move(step)); }

    const std::vector<Message>& messages() const { return messages_; }
    // How many dialogs other than message boxes started a modal run.
    int dialogsRun() const { return dialogsRun_; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::deque<Step> steps_;
    std::vector<Message> messages_;
    int dialogsRun_ = 0;
};

}  // namespace guitest
