// The application: builds and shows the main window.
#pragma once

#include <wx/app.h>

class Statora : public wxApp {
public:
    bool OnInit() override;
    bool OnExceptionInMainLoop() override;
};

// Prepares the process (asserts off, log level Info, the program's font made
// visible to the web process before it starts) and runs the application that
// wxIMPLEMENT_APP_NO_MAIN names.
int runApplication(int argc, char** argv);
