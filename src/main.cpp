// Entry point of the reader.
#include <wx/app.h>
#include <wx/log.h>

#include "platform/fonts.h"
#include "ui/statora_app.h"

wxIMPLEMENT_APP_NO_MAIN(Statora);

int main(int argc, char** argv) {
    wxDisableAsserts();
    wxLog::SetLogLevel(wxLOG_Info);
    platform::prepareFonts();
    return wxEntry(argc, argv);
}
