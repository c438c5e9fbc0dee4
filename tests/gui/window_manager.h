// A window manager (openbox) on the test's display.
#pragma once

#include <sys/types.h>

namespace guitest {

class WindowManager {
public:
    static bool installed();

    // Starts openbox, its output dropped; the destructor ends it.
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Whether a window manager that follows the freedesktop.org hints runs on
    // the display (openbox sets them once it has started).
    static bool running();

private:
    pid_t pid_ = 0;
};

}  // namespace guitest
