/*
 * Runs a cpp-httplib server on a loopback port, with its own thread blocked in listening, that
 * answers GET requests from a map of replies keyed by target. Each handler appends the target to
 * the request list and wakes waiters on the one condition variable. While held, it parks on that
 * same condition for up to 10 s, and only then looks up its reply, so a reply registered during
 * the hold is the one sent. All shared state (replies, requests, held flag) is read and written
 * only under the one mutex. Destruction releases any hold, stops the server and joins its thread,
 * in that order.
 */
#include "update_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace {
constexpr auto kLimit = std::chrono::seconds(10);
}

UpdateServer::UpdateServer() : server_(std::make_unique<httplib::Server>()) {
    // The pattern ".*" matches every path, so each GET lands here and runs on a server worker
    // thread, never on the test's thread.
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Reply reply{404, "Not Found"};
        {
            std::unique_lock<std::mutex> lock(mutex_);
            requests_.push_back(request.target);
            // Woken on every arrival, so waitForRequests rechecks its count each time.
            changed_.notify_all();
            // The predicate makes this return either on release or after 10 s, whichever comes
            // first; a request is never parked longer than that.
            changed_.wait_for(lock, kLimit, [this] { return !held_; });
            // The key is the path with its query, so "/a?x=1" and "/a" need separate replies.
            const auto found = replies_.find(request.target);
            if (found != replies_.end()) reply = found->second;
        }
        response.status = reply.status;
        if (!reply.sizeUnknown) {
            response.set_content(reply.body, "text/plain");
            return;
        }
        // The provider is called with the number of bytes already sent and writes at most 40000
        // more: a 100000-byte body goes as 40000, 40000, 20000, then done. The body is copied into
        // the lambda because it runs after this handler returns.
        response.set_chunked_content_provider(
            "text/plain", [body = reply.body](std::size_t offset, httplib::DataSink& sink) {
                const std::size_t piece = std::min<std::size_t>(body.size() - offset, 40000);
                if (piece > 0) sink.write(body.data() + offset, piece);
                // An empty body gives a piece of 0 at offset 0, which equals the size, so it
                // finishes on the first call.
                if (offset + piece == body.size()) sink.done();
                return true;
            });
    });
    // Port chosen by the system; nothing can be tested without it, hence the abort.
    const int port = server_->bind_to_any_port("127.0.0.1");
    if (port <= 0) std::abort();
    address_ = "http://127.0.0.1:" + std::to_string(port);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
}

UpdateServer::~UpdateServer() {
    // Releasing first means no handler is still parked in the 10 s wait while the server shuts
    // down.
    release();
    server_->stop();
    thread_.join();
}

void UpdateServer::serve(const std::string& target, Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A later call for the same target replaces the earlier reply.
    replies_[target] = std::move(reply);
}

void UpdateServer::hold() {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = true;
}

void UpdateServer::release() {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = false;
    changed_.notify_all();
}

std::vector<std::string> UpdateServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void UpdateServer::clearRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
}

// Counts every request since the last clearRequests; returns true at once if n were already there.
bool UpdateServer::waitForRequests(std::size_t n) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, kLimit, [&] { return requests_.size() >= n; });
}

std::string UpdateServer::refusingAddress() {
    // A socket bound to a port but not listening: connections to it are refused.
    // It stays open for the whole test program, so the port is not taken again.
    static const std::string address = [] {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        // Zero-filled, so the port is 0 and bind picks a free one, which getsockname then reads
        // back.
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof where;
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&where), size) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&where), &size) != 0)
            std::abort();
        return "http://127.0.0.1:" + std::to_string(ntohs(where.sin_port));
    }();
    return address;
}
