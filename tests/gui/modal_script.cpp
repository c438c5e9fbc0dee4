/*
 * Scripts the dialogs the code under test runs. Message boxes are recorded and answered OK without
 * being shown. Any other dialog counts as run and takes the next queued step, which runs inside
 * its modal loop and must close it. An unscripted dialog fails the test and gets Cancel.
 */
#include "modal_script.h"

#include <gtest/gtest.h>
#include <wx/msgdlg.h>

namespace guitest {

int ModalScript::Enter(wxDialog* dialog) {
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
        messages_.push_back({box->GetMessage(), box->GetTitle(), box->GetMessageDialogStyle()});
        return wxID_OK;
    }
    ++dialogsRun_;
    if (steps_.empty()) {
        ADD_FAILURE() << "unexpected dialog: " << dialog->GetTitle();
        return wxID_CANCEL;
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    dialog->CallAfter([dialog, step] {
        step(dialog);
        if (dialog->IsModal()) {
            ADD_FAILURE() << "the step left the dialog open: " << dialog->GetTitle();
            dialog->EndModal(wxID_CANCEL);
        }
    });
    return wxID_NONE;
}

}  // namespace guitest
