// Drives the search dialog while it runs modally: its controls and buttons.
#pragma once

#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/srchctrl.h>

#include <functional>

#include "gui_test.h"
#include "ui/section_list.h"

// The constructor registers a handler with the recorder for dialogs it does not record. The
// handler finds the search box, list and buttons and passes them to onShow, which must be set
// before the dialog opens. It then ends the dialog's modal loop if onShow left it running, even
// when an ASSERT inside onShow returned early.
struct SearchDialogDriver {
    struct Controls {
        wxDialog* dialog;
        wxSearchCtrl* box;
        ui::SectionList* list;
        wxButton* view;
        wxButton* close;

        // Setting the value alone fires no search, so the event is handled here directly and the
        // dialog's search runs before this returns.
        void search(const wxString& value) {
            box->SetValue(value);
            wxCommandEvent event(wxEVT_SEARCH, box->GetId());
            event.SetEventObject(box);
            box->HandleWindowEvent(event);
        }
        void press(wxButton* button) { guitest::click(button); }
    };

    std::function<void(Controls&)> onShow;
    bool ran = false;

    explicit SearchDialogDriver(guitest::DialogRecorder& dialogs) {
        dialogs.driveOtherDialogs([this](wxDialog* dialog) {
            Controls c{dialog, guitest::childrenOf<wxSearchCtrl>(dialog).front(),
                       guitest::childrenOf<ui::SectionList>(dialog).front(), nullptr, nullptr};
            // Every button not labelled "View" is taken as the close button; with several such
            // buttons, the last one wins.
            for (wxButton* button : guitest::childrenOf<wxButton>(dialog))
                (button->GetLabel() == "View" ? c.view : c.close) = button;
            ran = true;
            onShow(c);
            if (dialog->IsModal()) dialog->EndModal(0);
        });
    }
};
