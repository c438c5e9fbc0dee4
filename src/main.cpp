// Entry point of the reader.
#include "ui/statora_app.h"

wxIMPLEMENT_APP_NO_MAIN(Statora);

int main(int argc, char** argv) { return runApplication(argc, argv); }
