// The main window's steps on the law database in the program's user data folder
// (point HOME at a folder that holds the one to measure), under a virtual display:
//
//   many_acts_bench <statora.conf> <repetitions>
//
// Prints one line per step with the median of the repetitions, in ms (each
// step is run once before, to warm up):
//   country <ms> <acts>   choosing the country of the most acts (after another
//                         one), and their number
//   view <ms>             the View step on the catalogue's first act
//   click <ms>            a click on that act's first section to its page loaded
//   search_open <ms>      the search dialog on that act, built with its list
//   update <ms>           one statement run as a database update runs it
// scripts/bench runs it on the sample database and on the sample with thousands
// of acts more, and sets each step beside the other.
#include <wx/app.h>
#include <wx/modalhook.h>
#include <wx/stdpaths.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <stdexcept>

#include "core/catalogue.h"
#include "core/database.h"
#include "core/installation_settings.h"
#include "core/law_keys.h"
#include "easyencrypt/encrypt.h"
#include "gui_bench.h"
#include "main_window.h"
#include "toolkit_run.h"
#include "ui/installation.h"

namespace {

// Every dialog ends at once as CLOSE ends it: the search dialog has been built by then.
class CloseDialogs : public wxModalDialogHook {
public:
    CloseDialogs() { Register(); }
    ~CloseDialogs() override { Unregister(); }

protected:
    int Enter(wxDialog*) override { return 0; }
    void Exit(wxDialog*) override {}
};

struct Catalogue {
    wxString firstCountry, firstAct;  // the first row's
    wxString largestCountry;          // the country with the most acts
    int largestActs = 0;
    wxString otherCountry;  // one with fewer
};

Catalogue readCatalogue(const std::string& db, const std::string& contentKey) {
    Catalogue catalogue;
    std::map<std::string, int> acts;
    core::Database(db).read(
        "select Cnt, DBNNN from DbInfo where IsActive = 1 order by SrNo", {},
        [&](const core::Row& row) {
            const std::string country = easyencrypt::decrypt(row.text(0), contentKey);
            if (catalogue.firstCountry.empty()) {
                catalogue.firstCountry = wxString::FromUTF8(country);
                catalogue.firstAct =
                    wxString::FromUTF8(easyencrypt::decrypt(row.text(1), contentKey));
            }
            ++acts[country];
        });
    for (const auto& [country, count] : acts)
        if (count > catalogue.largestActs) {
            catalogue.largestActs = count;
            catalogue.largestCountry = wxString::FromUTF8(country);
        }
    for (const auto& [country, count] : acts)
        if (count < catalogue.largestActs) catalogue.otherCountry = wxString::FromUTF8(country);
    if (catalogue.otherCountry.empty()) throw std::runtime_error("the catalogue has one country");
    return catalogue;
}

wxTreeItemId firstLeaf(wxTreeCtrl* tree, wxTreeItemId item) {
    while (item.IsOk() && tree->ItemHasChildren(item)) {
        tree->Expand(item);
        wxTreeItemIdValue cookie;
        item = tree->GetFirstChild(item, cookie);
    }
    return item;
}

// The median of `repetitions` runs of step, after one to warm up.
template <class Step>
double medianOf(int repetitions, Step step) {
    step();
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) times.push_back(step());
    return bench::median(times);
}

void measureSteps(std::FILE* out, const Catalogue& catalogue, bench::MainWindow& window,
                  int repetitions) {
    MyFrame* frame = window.frame;
    bench::LoadWatch loads(window.page);
    loads.settle();

    const auto chooseCountry = [&](const wxString& name) {
        wxCommandEvent choose(wxEVT_COMBOBOX, ID_WXCOMBOCNTRY);
        choose.SetString(name);
        window.country->SetStringSelection(name);
        const auto start = bench::Clock::now();
        frame->HandleWindowEvent(choose);
        return bench::millis(start, bench::Clock::now());
    };
    // As a person switches to it: from another country's acts.
    const double country = medianOf(repetitions, [&] {
        chooseCountry(catalogue.otherCountry);
        const double time = chooseCountry(catalogue.largestCountry);
        if (static_cast<int>(window.act->GetCount()) != catalogue.largestActs)
            throw std::runtime_error("the act box lists " + std::to_string(window.act->GetCount()) +
                                     " acts");
        return time;
    });
    std::fprintf(out, "country %.3f %d\n", country, catalogue.largestActs);

    window.choose(catalogue.firstCountry, catalogue.firstAct);
    const double view = medianOf(repetitions, [&] {
        window.tree->DeleteAllItems();
        loads.settle();
        const auto start = bench::Clock::now();
        window.pressView();
        const double time = bench::millis(start, bench::Clock::now());
        if (window.tree->GetCount() == 0) throw std::runtime_error("the View step built no tree");
        return time;
    });
    std::fprintf(out, "view %.3f\n", view);

    const double click = medianOf(repetitions, [&] {
        const wxTreeItemId leaf = firstLeaf(window.tree, window.tree->GetRootItem());
        window.tree->EnsureVisible(leaf);
        loads.settle();
        loads.reset();
        const auto start = bench::Clock::now();
        window.click(leaf);
        if (!loads.waitLoaded()) throw std::runtime_error("the section's page did not load");
        return bench::millis(start, loads.last());
    });
    std::fprintf(out, "click %.3f\n", click);

    const double searchOpen = medianOf(repetitions, [&] {
        const auto start = bench::Clock::now();
        window.searchWithinAct();
        return bench::millis(start, bench::Clock::now());
    });
    std::fprintf(out, "search_open %.3f\n", searchOpen);

    const double update = medianOf(repetitions, [&] {
        const auto start = bench::Clock::now();
        frame->executeUpgradeDBScripts("update \"DBUpgrade\" set DbVersion = DbVersion");
        return bench::millis(start, bench::Clock::now());
    });
    std::fprintf(out, "update %.3f\n", update);
    std::fflush(out);
}

void measure(std::FILE* out, const Catalogue& catalogue, int repetitions) {
    CloseDialogs dialogs;
    auto* frame = new MyFrame();
    frame->SetSize(1200, 800);
    frame->Show();
    bench::MainWindow window(frame);
    measureSteps(out, catalogue, window, repetitions);
    frame->Destroy();
    bench::runEventsFor(std::chrono::milliseconds(100));
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc == 3 ? std::atoi(argv[2]) : 0;
    if (repetitions < 1) {
        std::cerr << "usage: many_acts_bench <statora.conf> <repetitions>\n";
        return 2;
    }
    // The reader's own user data folder.
    return bench::runInToolkit(argc, argv, "many_acts_bench", wxS("statora"), [&](std::FILE* out) {
        const core::InstallationSettings settings = core::loadInstallationSettings(argv[1]);
        ui::setInstallationSettings(settings);
        const std::string db =
            (wxStandardPaths::Get().GetUserDataDir() + wxS("/misc.dat")).utf8_string();
        measure(out, readCatalogue(db, core::getDefaultLawName(settings)), repetitions);
    });
}
