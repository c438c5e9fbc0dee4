// The update client of the main window: the database version check, the download
// and run of a database update script, and the software update check. Every
// request is answered later, on the GUI thread, by the handler bound to it here.
#include <wx/log.h>
#include <wx/msgdlg.h>

#include <memory>
#include <string>

#include "core/database.h"
#include "core/update_protocol.h"
#include "core/update_script_run.h"
#include "include/constants.h"
#include "platform/browser.h"
#include "ui/installation.h"
#include "ui/my_frame.h"
#include "updates/script_install.h"
#include "updates/web_request.h"

using updates::WebRequest;
using updates::WebRequestEvent;

namespace {

// A reply larger than the installation allows fails, saying which setting sets
// the limit.
updates::BodyLimit downloadLimit() {
    // The setting is in megabytes and is converted to bytes: for example, 5 gives 5 * 1024 * 1024
    // = 5242880.
    const std::size_t mb = ui::installationSettings().maxDownloadMb;
    return {mb * 1024 * 1024, "The reply is larger than " + std::to_string(mb) +
                                  " MB, the limit max_download_mb sets in statora.conf"};
}

// Starts a GET of path on the update server whose events go to handler only.
// When the request cannot be created nothing starts and nothing is shown.
void startRequest(MyFrame* frame, const std::string& path, WebRequest::Handler handler) {
    // The server address and the path are joined by plain concatenation, with nothing inserted
    // between them.
    const std::string address = ui::installationSettings().updateServerUrl + path;
    // The handler is the only receiver of this request's events, and the frame is passed as the
    // request's window.
    WebRequest request = updates::WebSession::GetDefault().CreateRequest(
        frame, address, downloadLimit(), std::move(handler));
    // A request that could not be created is dropped without any message; the caller gets no
    // result to check.
    if (request.IsOk()) request.Start();
}

// "... Please try again later. ", a blank line and where to find product news.
wxString noUpdateMessage(const wxString& firstLine) {
    return firstLine + wxS("\n\nvisit ") +
           wxString::FromUTF8(ui::installationSettings().webSiteAddress) +
           wxS(" to get latest product updates and information.");
}

void logRequestFailure(const WebRequestEvent& event) {
    wxLogError(wxS("Could not load logo: %s"), event.GetErrorDescription());
}

void tellUpdateNotApplied(wxWindow* parent, const std::string& why) {
    wxMessageBox(wxS("The update could not be applied: ") + wxString::FromUTF8(why) +
                     wxS(".\n\nThe law database was not changed. Please try the update again "
                         "later."),
                 strappName, wxOK | wxICON_ERROR, parent);
}

}  // namespace

// getCurrentDBVersion may throw core::DatabaseError. Catching it turns the failure into a message
// and an empty result, so the callers start no request.
std::optional<int> MyFrame::knownDBVersion() {
    try {
        return getCurrentDBVersion();
    } catch (const core::DatabaseError& error) {
        wxMessageBox(wxS("The version of the law database could not be read: ") +
                         wxString::FromUTF8(error.what()) +
                         wxS(".\n\nNo update is offered until it can be read."),
                     strappName, wxOK | wxICON_ERROR, this);
        return std::nullopt;
    }
}

// This is the first step of the database update chain: the version check reply goes to
// OnCheckDBVersionResponse, which then requests the script that OnDBScriptResponse runs.
void MyFrame::CheckForDBUpdate(wxCommandEvent&) {
    const std::optional<int> version = knownDBVersion();
    if (!version) return;
    startRequest(this, core::databaseVersionCheckPath(*version),
                 [this](WebRequestEvent& event) { OnCheckDBVersionResponse(event); });
}

// The menu command passes 0 so that a "no update" reply is also reported; any other value keeps
// quiet unless an update exists.
void MyFrame::CheckForUpdates(wxCommandEvent&) { CheckForUpdateOnLaunch(0); }

void MyFrame::CheckForUpdateOnLaunch(int iShowOnlyUpdateAvailableDialog) {
    startRequest(this, core::softwareVersionCheckPath(APP_VERSION.utf8_string()),
                 [this, iShowOnlyUpdateAvailableDialog](WebRequestEvent& event) {
                     OnSoftwareVersionResponse(event, iShowOnlyUpdateAvailableDialog);
                 });
}

// This sends the same version query as CheckForDBUpdate, but the reply is only shown; nothing is
// downloaded.
void MyFrame::CheckForDBVersion() {
    const std::optional<int> version = knownDBVersion();
    if (!version) return;
    startRequest(this, core::databaseVersionCheckPath(*version),
                 [this](WebRequestEvent& event) { OnDBVersionQueryResponse(event); });
}

// Only the completed and failed states are acted on; any other state of the request is ignored.
void MyFrame::OnCheckDBVersionResponse(WebRequestEvent& event) {
    switch (event.GetState()) {
        case WebRequest::State_Completed: {
            const std::string& body = event.GetResponse().GetBody();
            // A no-update reply ends the chain here, and no script is requested.
            if (core::isNoUpdateReply(body)) {
                wxMessageBox(
                    noUpdateMessage(wxS("No Act/Law Updates available. Please try again later. ")),
                    strappName, wxOK | wxICON_NONE);
                return;
            }
            // The number at the start of the reply is taken as the server's database version. It
            // builds the script path and is captured for the script handler.
            const int iDBVersionOnServer = core::leadingVersionNumber(body);
            startRequest(this, core::databaseScriptPath(iDBVersionOnServer),
                         [this, iDBVersionOnServer](WebRequestEvent& reply) {
                             OnDBScriptResponse(reply, iDBVersionOnServer);
                         });
            break;
        }
        case WebRequest::State_Failed:
            logRequestFailure(event);
            break;
        default:
            break;
    }
}

void MyFrame::OnDBScriptResponse(WebRequestEvent& event, int iDBVersionOnServer) {
    switch (event.GetState()) {
        case WebRequest::State_Completed: {
            updates::WebResponse& reply = event.GetResponse();
            wxInputStream* stream = reply.GetStream();
            // With no readable stream the reply is dropped silently, and the database is not
            // opened.
            if (stream == nullptr || !stream->IsOk()) return;
            // The whole script is one transaction, begun at its first statement.
            std::unique_ptr<core::UpdateScriptRun> run;
            // The run is opened lazily at the first statement, so a script without statements
            // opens no transaction and leaves run empty.
            const updates::InstallOutcome outcome = updates::installScript(
                reply, iDBVersionOnServer, updates::progressDialogs(this),
                [this, &run](std::string_view statement) {
                    if (!run) run = std::make_unique<core::UpdateScriptRun>(dbPath());
                    return run->run(statement);
                });
            // Without a run, or on cancel, the handler returns before commit, so nothing is
            // committed.
            if (!run || outcome == updates::InstallOutcome::Cancelled) return;
            // An update may give the viewed act another key.
            viewedActKey.reset();
            if (!run->commit()) tellUpdateNotApplied(this, run->failure());
            break;
        }
        case WebRequest::State_Failed:
            logRequestFailure(event);
            break;
        default:
            break;
    }
}

void MyFrame::OnSoftwareVersionResponse(WebRequestEvent& event,
                                        int iShowOnlyUpdateAvailableDialog) {
    switch (event.GetState()) {
        case WebRequest::State_Completed: {
            const std::string& body = event.GetResponse().GetBody();
            if (core::isNoUpdateReply(body)) {
                // The "no update" message appears only for 0, which is what the menu command
                // passes.
                if (iShowOnlyUpdateAvailableDialog == 0)
                    wxMessageBox(noUpdateMessage(wxS(
                                     "No Software Updates available. Please try again later. ")),
                                 strappName, wxOK | wxICON_NONE);
                return;
            }
            // Only a web address is handed to the browser: a reply that is not one
            // gives no download to offer.
            const wxString address = wxString::FromUTF8(core::offeredDownloadAddress(body));
            if (address.empty()) {
                wxLogError(wxS("The update server's reply is not a web address; nothing opened."));
                return;
            }
            if (wxMessageBox(wxS("A New Version is now available. Do you wish to download?"),
                             strappName, wxYES_NO | wxICON_QUESTION) == wxYES)
                platform::launchDefaultBrowser(address);
            break;
        }
        case WebRequest::State_Failed:
            logRequestFailure(event);
            // A failed software check is also shown to the user; the database handlers only log
            // their failures.
            wxMessageBox(wxS("Unable to connect!"), wxMessageBoxCaptionStr, wxOK | wxICON_NONE);
            break;
        default:
            break;
    }
}

void MyFrame::OnDBVersionQueryResponse(WebRequestEvent& event) {
    switch (event.GetState()) {
        case WebRequest::State_Completed:
            // The reply body is shown to the user exactly as received.
            wxMessageBox(event.GetResponse().AsString(), strappName, wxOK | wxICON_NONE);
            break;
        case WebRequest::State_Failed:
            logRequestFailure(event);
            break;
        default:
            break;
    }
}
