/*
 * Sends file descriptor 1 to /dev/null while a QuietStdout lives, and puts the saved descriptor
 * back when it is destroyed.
 */
#include "quiet_stdout.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace sample_db {

QuietStdout::QuietStdout() {
    // Flushing first keeps buffered output going to the real stdout.
    std::fflush(stdout);
    const int null = open("/dev/null", O_WRONLY);
    // If /dev/null cannot be opened, saved_ stays -1, so the destructor does nothing.
    if (null < 0) return;
    saved_ = dup(STDOUT_FILENO);
    if (saved_ >= 0) dup2(null, STDOUT_FILENO);
    close(null);
}

QuietStdout::~QuietStdout() {
    if (saved_ < 0) return;
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
}

}  // namespace sample_db
