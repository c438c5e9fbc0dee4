/*
 * Starts the application by loading the installation settings and building the maximised main
 * frame with the program's font and icon, then checks speech; exceptions that escape the main loop
 * are shown in a message box.
 */
#include "ui/statora_app.h"

#include <wx/log.h>

#include <exception>

#include "core/installation_settings.h"
#include "include/constants.h"
#include "platform/app_icon.h"
#include "platform/fonts.h"
#include "platform/message_box.h"
#include "ui/installation.h"
#include "ui/my_frame.h"
#include "ui/speech_probe.h"
#include "ui/window_font.h"

bool Statora::OnInit() {
    // The command line is not parsed: the base class's OnInit is not called.
    ui::setInstallationSettings(
        core::loadInstallationSettingsOrExit(ui::installationSettingsPath().utf8_string()));
    auto* frame = new MyFrame();
    frame->SetFont(ui::registerFontAndMakeWindowFont());
    frame->SetIcon(platform::loadAppIcon());
    frame->Show(true);
    frame->Maximize(true);
    ui::probeSpeechPlayback();
    return true;
}

// Rethrowing the current exception lets a std::exception be shown by its message and the loop go
// on; any other type propagates out of this handler.
bool Statora::OnExceptionInMainLoop() {
    try {
        throw;
    } catch (const std::exception& e) {
        platform::showPlainMessageBox(e.what(), "C++ Exception Caught");
        return true;
    }
}

int runApplication(int argc, char** argv) {
    wxDisableAsserts();
    wxLog::SetLogLevel(wxLOG_Info);
    platform::prepareFonts();
    return wxEntry(argc, argv);
}
