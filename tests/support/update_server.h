// An update server on 127.0.0.1 for the tests: answers the replies it was given
// by path and query, 404 for anything else, and records what was asked.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

class UpdateServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        bool sizeUnknown = false;  // sent in chunks, without a Content-Length
    };

    UpdateServer();
    ~UpdateServer();
    UpdateServer(const UpdateServer&) = delete;
    UpdateServer& operator=(const UpdateServer&) = delete;

    // "http://127.0.0.1:<port>"
    const std::string& address() const { return address_; }

    // The reply to a path with its query, e.g. "/statoradesktop/db/version7.sql".
    void serve(const std::string& target, Reply reply);
    void serve(const std::string& target, const std::string& body) {
        serve(target, Reply{200, body});
    }

    // While held, requests are recorded but not answered (for at most 10 s).
    void hold();
    void release();

    // The paths with queries asked for, in order of arrival.
    std::vector<std::string> requests() const;
    void clearRequests();
    // Waits until n requests have arrived; false when they did not within 10 s.
    bool waitForRequests(std::size_t n) const;

    // An address on 127.0.0.1 where connections are refused.
    static std::string refusingAddress();

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::string address_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> requests_;
    bool held_ = false;
};
