// The main window's figures on the synthetic acts, run under a virtual display:
//
//   gui_bench <synthetic database> <statora.conf> <runs>
//   gui_bench <synthetic database> <statora.conf> --memory
//
// Copies the database into the program's user data folder (point HOME at a
// temporary folder) and opens the main window as the reader does. The first
// form prints one line per run and figure: name, ours and baseline in
// milliseconds ("view_scale": the View step on the act of scale and on the
// 10,000-section act; "find": its median time and the number of matches it
// reported; "dialog_open" and "dialog_refill": the search dialog on the act of
// scale and on the 10,000-section act). The second views the act of scale, searches it once and
// prints "memory" and the peak resident size of the process in MB: at the end, before the View step
// and after it.
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/stdpaths.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>

#include "bench_dialogs.h"
#include "core/catalogue.h"
#include "core/installation_settings.h"
#include "core/law_keys.h"
#include "gui_bench.h"
#include "toolkit_run.h"
#include "gui_measures.h"
#include "synthetic.h"
#include "ui/installation.h"

namespace {
constexpr int kFindMatches = 5000;
// Occurs in about one section in four of the synthetic acts.
const char kMemorySearch[] = "tribunal shall";

void printRuns(std::FILE* out, const char* name, const std::vector<bench::Comparison>& runs) {
    for (const bench::Comparison& run : runs)
        std::fprintf(out, "%s %.3f %.3f\n", name, run.ours, run.baseline);
    std::fflush(out);
}

// The peak resident size of this process so far, in MB.
double peakMegabytes() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0;
    char line[256];
    double kilobytes = 0;
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::strncmp(line, "VmHWM:", 6) == 0) kilobytes = std::atof(line + 6);
    std::fclose(status);
    return kilobytes / 1024;
}

struct Setup {
    bench::SyntheticAct act;
    std::optional<bench::SyntheticAct> large;
};

// Puts the database where the reader looks for it and finds its acts.
Setup prepare(const std::string& source, const std::string& settingsPath) {
    const std::string folder = wxStandardPaths::Get().GetUserDataDir().utf8_string();
    std::filesystem::create_directories(folder);
    const std::string db = folder + "/misc.dat";
    std::filesystem::copy_file(source, db, std::filesystem::copy_options::overwrite_existing);

    const core::InstallationSettings settings = core::loadInstallationSettings(settingsPath);
    ui::setInstallationSettings(settings);
    const std::string contentKey = core::getDefaultLawName(settings);
    const auto actOf = [&](const char* name, const char* table) {
        const std::string keyValue =
            core::GetMasterDBNameInApp(db, contentKey, sample_db::kSyntheticCountry, name);
        return bench::SyntheticAct{db, table, core::deriveActKey(keyValue, contentKey), name};
    };
    Setup setup{actOf(sample_db::kSyntheticAct, sample_db::kSyntheticTable), std::nullopt};
    if (!core::GetMasterTableName(db, contentKey, sample_db::kSyntheticCountry,
                                  sample_db::kScaleAct)
             .empty())
        setup.large = actOf(sample_db::kScaleAct, sample_db::kScaleTable);
    return setup;
}

MyFrame* openMainWindow() {
    auto* frame = new MyFrame();
    frame->SetSize(1200, 800);
    frame->Show();
    return frame;
}

void measure(std::FILE* out, const Setup& setup, int runs) {
    bench::AnswerDialogs dialogs;
    MyFrame* frame = openMainWindow();
    bench::MainWindow window(frame);
    bench::LoadWatch(window.page).settle();

    // A web view of the same kind, in a frame of its own, the size of the page.
    auto* bareFrame = new wxFrame(nullptr, wxID_ANY, wxS("bare"));
    wxWebView* bare = wxWebView::New(bareFrame, wxID_ANY);
    bareFrame->SetClientSize(window.page->GetSize());
    bareFrame->Show();
    bench::LoadWatch(bare).settle();

    window.choose(wxString::FromUTF8(sample_db::kSyntheticCountry),
                  wxString::FromUTF8(setup.act.name));
    std::vector<bench::Comparison> scale;
    printRuns(out, "view_step",
              bench::measureViewStep(window, setup.act, setup.large ? &*setup.large : nullptr, runs,
                                     scale));
    printRuns(out, "view_scale", scale);
    // One page load differs from the next by a third or more either way, more
    // than the few tenths of a millisecond a click adds before its load: the
    // click is measured three times as often, so that its median settles.
    printRuns(out, "section_click",
              bench::measureSectionClick(window, bare, setup.act, 3 * runs));

    if (setup.large) {
        std::vector<bench::Comparison> open, refill;
        bench::measureSearchDialog(setup.act, *setup.large, wxString::FromUTF8(kMemorySearch), runs,
                                   open, refill);
        printRuns(out, "dialog_open", open);
        printRuns(out, "dialog_refill", refill);
    }

    long found = 0;
    const double find = bench::measureFind(bare, kFindMatches, runs, found);
    std::fprintf(out, "find %.3f %ld\n", find, found);

    bareFrame->Destroy();
    frame->Destroy();
    bench::runEventsFor(std::chrono::milliseconds(100));
}

// The View step on the act of scale and one search within it, as a person
// gives them; then the peak resident size.
void measureMemory(std::FILE* out, const Setup& setup) {
    if (!setup.large) throw std::runtime_error("the database has no act of scale");
    bench::AnswerDialogs dialogs(wxString::FromUTF8(kMemorySearch));
    MyFrame* frame = openMainWindow();
    bench::MainWindow window(frame);
    bench::LoadWatch(window.page).settle();
    const double before = peakMegabytes();

    window.choose(wxString::FromUTF8(sample_db::kSyntheticCountry),
                  wxString::FromUTF8(setup.large->name));
    window.pressView();
    bench::LoadWatch(window.page).settle();
    const double afterView = peakMegabytes();
    window.searchWithinAct();
    if (dialogs.searches() != 1) throw std::runtime_error("the search dialog did not search");
    bench::runEventsFor(std::chrono::milliseconds(200));
    std::fprintf(out, "memory %.1f %.1f %.1f\n", peakMegabytes(), before, afterView);

    frame->Destroy();
    bench::runEventsFor(std::chrono::milliseconds(100));
}
}  // namespace

int main(int argc, char** argv) {
    const bool memory = argc == 4 && std::strcmp(argv[3], "--memory") == 0;
    const int runs = argc == 4 && !memory ? std::atoi(argv[3]) : 0;
    if (!memory && runs < 1) {
        std::cerr << "usage: gui_bench <synthetic database> <statora.conf> <runs>|--memory\n";
        return 2;
    }
    return bench::runInToolkit(argc, argv, "gui_bench", wxString(), [&](std::FILE* out) {
        const Setup setup = prepare(argv[1], argv[2]);
        if (memory)
            measureMemory(out, setup);
        else
            measure(out, setup, runs);
    });
}
