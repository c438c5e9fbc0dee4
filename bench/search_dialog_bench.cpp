// The search dialog on the synthetic act beside the act of scale.
#include <wx/modalhook.h>
#include <wx/srchctrl.h>

#include <stdexcept>

#include "core/catalogue.h"
#include "core/law_keys.h"
#include "gui_bench.h"
#include "gui_measures.h"
#include "synthetic.h"
#include "ui/installation.h"
#include "ui/search_dialog.h"
#include "ui/section_list.h"

namespace bench {

namespace {
// The count message after a search is acknowledged at once.
class AcknowledgeMessages : public wxModalDialogHook {
public:
    // The hook is live only for this object's lifetime; measureSearchDialog keeps one across all
    // its timings, so every modal message in that span is answered.
    AcknowledgeMessages() { Register(); }
    ~AcknowledgeMessages() override { Unregister(); }

protected:
    // Returning a value other than wxID_NONE makes wxWidgets skip showing the modal dialog and
    // return that value from ShowModal, so a count message never waits for a person.
    int Enter(wxDialog*) override { return wxID_OK; }
    void Exit(wxDialog*) override {}
};

// Only direct children are searched, so a control inside a nested panel would not be found and the
// throw would end the bench.
template <class W>
W* childOf(wxWindow* parent) {
    for (wxWindow* child : parent->GetChildren())
        if (auto* typed = dynamic_cast<W*>(child)) return typed;
    throw std::runtime_error("the search dialog lacks a control");
}

struct DialogTimes {
    double open;
    double refill;
};

// The dialog built with every section listed and shown; then one search.
DialogTimes timeDialog(const SyntheticAct& act, const wxString& value) {
    const std::string contentKey = core::getDefaultLawName(ui::installationSettings());
    const std::string keyValue =
        core::GetMasterDBNameInApp(act.dbPath, contentKey, sample_db::kSyntheticCountry, act.name);
    // Running events for 20 ms first keeps work left over from the previous dialog out of the open
    // time.
    runEventsFor(std::chrono::milliseconds(20));
    auto start = Clock::now();
    auto* dialog = new SearchDialog(wxString::FromUTF8(act.name), keyValue, contentKey,
                                    wxString::FromUTF8(act.dbPath), wxString::FromUTF8(act.table));
    dialog->Show();
    // Update forces the pending paint, so open covers construction, layout and the first painting
    // of every listed section.
    dialog->Update();
    const double open = millis(start, Clock::now());
    auto* list = childOf<ui::SectionList>(dialog);
    if (list->GetItemCount() < 10000)
        throw std::runtime_error("the dialog listed too few sections");

    auto* box = childOf<wxSearchCtrl>(dialog);
    box->SetValue(value);
    // The event goes straight to the control's handlers, as a search submitted from the box would,
    // with no event loop between the two clock readings.
    wxCommandEvent search(wxEVT_SEARCH, box->GetId());
    search.SetEventObject(box);
    start = Clock::now();
    box->HandleWindowEvent(search);
    dialog->Update();
    const double refill = millis(start, Clock::now());
    if (list->GetItemCount() == 0) throw std::runtime_error("the search found nothing");
    // Destroy defers deletion to idle time; the next 20 ms of events let it happen before the next
    // timing starts.
    dialog->Destroy();
    runEventsFor(std::chrono::milliseconds(20));
    return {open, refill};
}
}  // namespace

void measureSearchDialog(const SyntheticAct& act, const SyntheticAct& large, const wxString& value,
                         int runs, std::vector<Comparison>& open, std::vector<Comparison>& refill) {
    AcknowledgeMessages messages;
    timeDialog(act, value);  // warms up
    for (int run = 0; run < runs; ++run) {
        // Which act goes first alternates from run to run.
        const DialogTimes first = timeDialog(run % 2 ? large : act, value);
        const DialogTimes second = timeDialog(run % 2 ? act : large, value);
        // On odd runs first holds the large act, so ours is always the large act's times and base
        // the synthetic act's, whichever ran first.
        const DialogTimes& ours = run % 2 ? first : second;
        const DialogTimes& base = run % 2 ? second : first;
        open.push_back({ours.open, base.open});
        refill.push_back({ours.refill, base.refill});
    }
}

}  // namespace bench
