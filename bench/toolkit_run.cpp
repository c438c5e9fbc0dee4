/*
 * Runs a measuring function inside a started wxWidgets application that has an active event loop
 * but never enters its main loop, so the function must drive events itself. The figures stream is
 * a duplicate of the real standard output, made before stdout is pointed at /dev/null. Teardown
 * undoes the setup in reverse: loop deactivated and deleted, app exited, toolkit cleaned up, then
 * the figures stream closed.
 */
#include "toolkit_run.h"

#include <unistd.h>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>

#include <exception>
#include <iostream>

namespace bench {

namespace {
// The app does nothing but optionally rename itself; an empty name keeps the toolkit's default app
// name.
class BenchApp : public wxApp {
public:
    explicit BenchApp(const wxString& name) : name_(name) {}
    bool OnInit() override {
        if (!name_.empty()) SetAppName(name_);
        return true;
    }

private:
    wxString name_;
};

// Set by runInToolkit before the assert handler is installed, so assertion reports carry the
// caller's program name.
const char* programName = "bench";

void reportAssert(const wxString& file, int line, const wxString&, const wxString& cond,
                  const wxString& msg) {
    std::cerr << programName << ": assertion " << cond << " " << msg << " at " << file << ":"
              << line << "\n";
}
}  // namespace

int runInToolkit(int argc, char** argv, const char* program, const wxString& appName,
                 const std::function<void(std::FILE* figures)>& measure) {
    programName = program;
    // The dup keeps the original standard output open under a new descriptor, so figures still
    // reach it after stdout itself is sent to /dev/null.
    std::FILE* out = fdopen(dup(STDOUT_FILENO), "w");
    if (out == nullptr || std::freopen("/dev/null", "w", stdout) == nullptr) return 1;

    wxSetAssertHandler(reportAssert);
    wxApp::SetInstance(new BenchApp(appName));
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
    wxEventLoopBase* loop = wxTheApp->GetTraits()->CreateEventLoop();
    // The loop is created and made active but never run, so code that needs an active loop can
    // work while measure pumps events on its own.
    wxEventLoopBase::SetActive(loop);
    int status = 0;
    try {
        measure(out);
    } catch (const std::exception& e) {
        std::cerr << program << ": " << e.what() << "\n";
        status = 1;
    }
    wxEventLoopBase::SetActive(nullptr);
    delete loop;
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::fclose(out);
    return status;
}

}  // namespace bench
