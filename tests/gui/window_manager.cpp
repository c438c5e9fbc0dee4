/*
 * Starts and stops an openbox process for GUI tests and reports whether a window manager is
 * present on the X display. The constructor spawns openbox through posix_spawnp with standard
 * output and error sent to /dev/null, and the destructor sends SIGTERM and reaps it. running()
 * opens its own display connection and looks for the freedesktop.org check window on the root
 * window.
 */
#include "window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

extern char** environ;

namespace guitest {

// The shell exits 0 only when command -v finds openbox on PATH.
bool WindowManager::installed() { return std::system("command -v openbox >/dev/null 2>&1") == 0; }

WindowManager::WindowManager() {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("openbox"), nullptr};
    // A zero pid marks a failed spawn so that the destructor signals nothing.
    if (posix_spawnp(&pid_, "openbox", &actions, nullptr, argv, environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
}

WindowManager::~WindowManager() {
    // kill with pid 0 would signal the whole process group, so an unstarted manager must be
    // skipped.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Reaping the child keeps it from lingering as a zombie after the test.
    waitpid(pid_, nullptr, 0);
}

bool WindowManager::running() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    bool found = false;
    // Passing True looks the atom up without creating it, so None means no client has defined it
    // yet and no manager is there.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    // Reads one 32-bit item of window type; exactly one item means the manager has published its
    // check window.
    if (check != None &&
        XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &items, &after, &data) == Success &&
        data != nullptr) {
        found = items == 1;
        XFree(data);
    }
    XCloseDisplay(display);
    return found;
}

}  // namespace guitest
