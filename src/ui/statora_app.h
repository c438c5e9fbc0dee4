// The application: builds and shows the main window.
#pragma once

#include <wx/app.h>

class Statora : public wxApp {
public:
    bool OnInit() override;
    bool OnExceptionInMainLoop() override;
};
