// Noticing that the other end of a connection has gone: a service that is
// killed sends nothing more, it only closes its end.
#pragma once

#include <functional>

namespace platform {

class ConnectionWatch {
public:
    ConnectionWatch() = default;
    ~ConnectionWatch() { stop(); }
    ConnectionWatch(const ConnectionWatch&) = delete;
    ConnectionWatch& operator=(const ConnectionWatch&) = delete;

    // Watches a connected stream socket on a thread of its own and calls
    // closed, on that thread, once the other end has closed it. The watch
    // holds a descriptor of its own for the socket: its owner may close its
    // descriptor meanwhile. It reads nothing. False when it cannot watch.
    bool start(int socket, std::function<void()> closed);

    // Ends the watch at once; closed is not called once the watch has seen
    // that it is stopped (a call already on its way may still come).
    void stop();

private:
    int wake_ = -1;  // closing it wakes the watching thread, which then ends
};

}  // namespace platform
