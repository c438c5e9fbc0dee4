/*
 * Shows an informational box with no parent window only when the speech library fails to
 * initialise; otherwise it returns silently.
 */
#include "ui/speech_probe.h"

#include <wx/msgdlg.h>

#include "include/constants.h"
#include "platform/voice.h"

namespace ui {

void probeSpeechPlayback() {
    if (platform::speechLibraryInitialises()) return;
    wxMessageBox(wxS("Failed to initialize Audio Playback. Please contact developer..."),
                 strappName, wxICON_INFORMATION | wxCLOSE, nullptr);
}

}  // namespace ui
