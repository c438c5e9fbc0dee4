// Handlers whose work is not built yet: each does nothing until its own file
// takes it over (and removes it from here).
#include "ui/my_frame.h"
