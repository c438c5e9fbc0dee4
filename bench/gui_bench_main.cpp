// The main window's figures on the synthetic act, run under a virtual display:
//
//   gui_bench <synthetic database> <statora.conf> <runs>
//
// Copies the database into the program's user data folder (point HOME at a
// temporary folder), opens the main window as the reader does and prints one
// line per figure: name, ours and baseline in milliseconds (for the find: its
// time and the number of matches it reported).
#include <unistd.h>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/stdpaths.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>

#include "core/catalogue.h"
#include "core/installation_settings.h"
#include "core/law_keys.h"
#include "gui_bench.h"
#include "gui_measures.h"
#include "synthetic.h"
#include "ui/installation.h"

namespace {
constexpr int kFindMatches = 5000;

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// A dialog would wait for a click that never comes: each is answered No.
class NoDialogs : public wxModalDialogHook {
public:
    NoDialogs() { Register(); }
    ~NoDialogs() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override {
        std::cerr << "gui_bench: unexpected dialog \"" << dialog->GetTitle() << "\"\n";
        return wxID_NO;
    }
    void Exit(wxDialog*) override {}
};

void reportAssert(const wxString& file, int line, const wxString&, const wxString& cond,
                  const wxString& msg) {
    std::cerr << "gui_bench: assertion " << cond << " " << msg << " at " << file << ":" << line
              << "\n";
}

void printFigure(std::FILE* out, const char* name, double ours, double baseline) {
    std::fprintf(out, "%s %.3f %.3f\n", name, ours, baseline);
    std::fflush(out);
}

void measure(std::FILE* out, const std::string& source, const std::string& settingsPath, int runs) {
    const std::string folder = wxStandardPaths::Get().GetUserDataDir().utf8_string();
    std::filesystem::create_directories(folder);
    const std::string db = folder + "/misc.dat";
    std::filesystem::copy_file(source, db, std::filesystem::copy_options::overwrite_existing);

    const core::InstallationSettings settings = core::loadInstallationSettings(settingsPath);
    ui::setInstallationSettings(settings);
    const std::string contentKey = core::getDefaultLawName(settings);
    const bench::SyntheticAct act{
        db, sample_db::kSyntheticTable,
        core::deriveActKey(core::GetMasterDBNameInApp(db, contentKey, sample_db::kSyntheticCountry,
                                                      sample_db::kSyntheticAct),
                           contentKey)};

    auto* frame = new MyFrame();
    frame->SetSize(1200, 800);
    frame->Show();
    bench::MainWindow window(frame);
    bench::LoadWatch(window.page).settle();

    // A web view of the same kind, in a frame of its own, the size of the page.
    auto* bareFrame = new wxFrame(nullptr, wxID_ANY, wxS("bare"));
    wxWebView* bare = wxWebView::New(bareFrame, wxID_ANY);
    bareFrame->SetClientSize(window.page->GetSize());
    bareFrame->Show();
    bench::LoadWatch(bare).settle();

    window.choose(wxString::FromUTF8(sample_db::kSyntheticCountry),
                  wxString::FromUTF8(sample_db::kSyntheticAct));
    const auto view = bench::measureViewStep(window, act, runs);
    printFigure(out, "view_step", view.ours, view.baseline);

    const auto click = bench::measureSectionClick(window, bare, act, runs);
    printFigure(out, "section_click", click.ours, click.baseline);

    long found = 0;
    const double find = bench::measureFind(bare, kFindMatches, runs, found);
    printFigure(out, "find", find, static_cast<double>(found));

    bareFrame->Destroy();
    frame->Destroy();
    bench::runEventsFor(std::chrono::milliseconds(100));
}
}  // namespace

int main(int argc, char** argv) {
    const int runs = argc == 4 ? std::atoi(argv[3]) : 0;
    if (runs < 1) {
        std::cerr << "usage: gui_bench <synthetic database> <statora.conf> <runs>\n";
        return 2;
    }
    // The database's read trace goes to standard output: the figures get a stream of their own.
    std::FILE* out = fdopen(dup(STDOUT_FILENO), "w");
    if (out == nullptr || std::freopen("/dev/null", "w", stdout) == nullptr) return 1;

    wxSetAssertHandler(reportAssert);
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
    wxEventLoopBase* loop = wxTheApp->GetTraits()->CreateEventLoop();
    wxEventLoopBase::SetActive(loop);
    int status = 0;
    try {
        NoDialogs dialogs;
        measure(out, argv[1], argv[2], runs);
    } catch (const std::exception& e) {
        std::cerr << "gui_bench: " << e.what() << "\n";
        status = 1;
    }
    wxEventLoopBase::SetActive(nullptr);
    delete loop;
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::fclose(out);
    return status;
}
