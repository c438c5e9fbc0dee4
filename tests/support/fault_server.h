// An update server on 127.0.0.1 that misbehaves on purpose. A reply's body is
// made piece by piece while it is sent, so it can be very large without being
// held in memory, come slowly, or stop short of the length it declared.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

class FaultServer {
public:
    struct Reply {
        int status = 200;
        // The body: unit repeated `repeat` times, then tail; or, when endless,
        // unit repeated for as long as the client reads. Its full length is
        // declared in Content-Length, unless it is endless or undeclared: then
        // it is sent in chunks.
        std::string unit;
        std::size_t repeat = 1;
        std::string tail;
        bool endless = false;
        bool undeclared = false;
        // The connection closes after this many body bytes.
        std::size_t cutAfter = std::string::npos;
        // Bytes sent at a time, and the pause before each piece.
        std::size_t piece = 65536;
        std::chrono::milliseconds pause{0};

        // The body's length; std::string::npos when endless.
        std::size_t length() const {
            return endless ? std::string::npos : unit.size() * repeat + tail.size();
        }
    };

    FaultServer();
    ~FaultServer();
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    // "http://127.0.0.1:<port>"
    const std::string& address() const { return address_; }

    // The reply to a path with its query; anything else gets 404.
    void serve(const std::string& target, Reply reply);
    // Forgets the replies and the requests.
    void clear();
    // The paths with queries asked for, in order of arrival.
    std::vector<std::string> requests() const;

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::string address_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const Reply>> replies_;
    std::vector<std::string> requests_;
};
