#include "platform/connection_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

namespace platform {

bool ConnectionWatch::start(int socket, std::function<void()> closed) {
    stop();
    const int watched = fcntl(socket, F_DUPFD_CLOEXEC, 0);
    if (watched < 0) return false;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        ::close(watched);
        return false;
    }
    wake_ = pipeEnds[1];
    // The thread owns its descriptors and closes them: none is closed while
    // it still waits on it.
    std::thread([watched, woken = pipeEnds[0], closed = std::move(closed)] {
        // Only the end of the stream: data for the owner does not wake the watch.
        pollfd waitFor[] = {{watched, POLLRDHUP, 0}, {woken, POLLIN, 0}};
        for (;;) {
            if (poll(waitFor, 2, -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (waitFor[1].revents != 0) break;  // stopped
            if (waitFor[0].revents & (POLLRDHUP | POLLHUP | POLLERR)) {
                closed();
                break;
            }
        }
        ::close(watched);
        ::close(woken);
    }).detach();
    return true;
}

void ConnectionWatch::stop() {
    if (wake_ < 0) return;
    ::close(wake_);
    wake_ = -1;
}

}  // namespace platform
