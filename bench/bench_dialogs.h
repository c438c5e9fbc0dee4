// Dialogs while the benchmark runs: nobody is there to click. The search dialog
// searches for the given value (when there is one) and is closed; any message
// box is acknowledged; any other dialog is unexpected, reported and answered No.
#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/srchctrl.h>

#include <iostream>

namespace bench {

class AnswerDialogs : public wxModalDialogHook {
public:
    explicit AnswerDialogs(const wxString& searchValue = wxString()) : value_(searchValue) {
        Register();
    }
    ~AnswerDialogs() override { Unregister(); }

    int searches() const { return searches_; }

protected:
    int Enter(wxDialog* dialog) override {
        if (!value_.empty())
            for (wxWindow* child : dialog->GetChildren())
                if (auto* box = dynamic_cast<wxSearchCtrl*>(child)) {
                    box->SetValue(value_);
                    wxCommandEvent search(wxEVT_SEARCH, box->GetId());
                    search.SetEventObject(box);
                    box->HandleWindowEvent(search);
                    ++searches_;
                    return 0;  // as CLOSE gives
                }
        if (!value_.empty() && dynamic_cast<wxMessageDialogBase*>(dialog) != nullptr)
            return wxID_OK;
        std::cerr << "gui_bench: unexpected dialog \"" << dialog->GetTitle() << "\"\n";
        return wxID_NO;
    }
    void Exit(wxDialog*) override {}

private:
    wxString value_;
    int searches_ = 0;
};

}  // namespace bench
