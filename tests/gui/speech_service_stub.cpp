/*
 * Runs a fake speech service on a Unix socket that speaks enough SSIP for a client to connect, and
 * that answers late, partly or not at all, as answers_ chooses. The constructor binds a new socket
 * under HOME, points SPEECHD_ADDRESS at it and starts an acceptor thread. Each accepted connection
 * gets its own serving thread, with a client id given by its order. The serving threads count
 * texts, cancels, unanswered commands, hang-ups and closes by clients. The destructor wakes the
 * acceptor through a pipe, shuts every connection down, joins all threads and removes the socket.
 */
#include "speech_service_stub.h"

#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace speechtest {

namespace {
using Clock = std::chrono::steady_clock;

// How long the stub lets a client hold a connection: far longer than any
// client should wait for it, short enough to end a hung test.
constexpr std::chrono::seconds kHangGuard(20);

// Numbers the paths across every stub of the process (stub-1.sock, stub-2.sock, and so on), so a
// new stub never binds a path another stub still holds.
std::string nextSocketPath() {
    static std::atomic<int> count{0};
    return std::string(std::getenv("HOME")) + "/stub-" + std::to_string(++count) + ".sock";
}

// A prefix test for the commands a client sends while it sets up its connection.
bool setsUp(const std::string& command) {
    for (const char* start :
         {"SET SELF CLIENT_NAME ", "HISTORY GET CLIENT_ID", "SET SELF NOTIFICATION "})
        if (command.rfind(start, 0) == 0) return true;
    return false;
}

// SSIP: a reply is lines "<code>-<data>" and a last line "<code> <text>".
std::string replyTo(const std::string& command, int clientId) {
    // The only reply with data lines: for example, client 2 gets "249-2" and then "249 OK CLIENT
    // ID SENT".
    if (command == "HISTORY GET CLIENT_ID")
        return "249-" + std::to_string(clientId) + "\r\n249 OK CLIENT ID SENT\r\n";
    return "200 OK\r\n";
}

// Rounds up, so that poll does not wake a fraction of a millisecond early and loop again. A
// deadline already past gives 0, so poll returns at once.
int milliseconds(Clock::duration d) {
    if (d <= Clock::duration::zero()) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(d).count());
}
}  // namespace

SpeechServiceStub::SpeechServiceStub(Answers answers, std::chrono::milliseconds delay)
    : answers_(answers),
      delay_(delay),
      path_(nextSocketPath()),
      address_("SPEECHD_ADDRESS", "unix_socket:" + path_) {
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
    // Any failure to create, bind or listen on the socket, or to make the wake pipe, aborts the
    // process. Bind also fails when the path already exists.
    if (listener_ < 0 ||
        bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 16) != 0 || pipe(wake_) != 0)
        std::abort();
    acceptor_ = std::thread(&SpeechServiceStub::acceptConnections, this);
}

SpeechServiceStub::~SpeechServiceStub() {
    ending_ = true;
    // The byte makes the acceptor's poll return, so that it sees ending_.
    if (write(wake_[1], "x", 1) != 1) std::abort();
    acceptor_.join();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // shutdown, not close, makes each server's poll and recv return while its descriptor stays
        // open until its thread is joined.
        for (const int fd : connections_) shutdown(fd, SHUT_RDWR);
    }
    for (std::thread& server : servers_) server.join();
    for (const int fd : connections_) close(fd);
    for (const int fd : {listener_, wake_[0], wake_[1]}) close(fd);
    unlink(path_.c_str());
}

void SpeechServiceStub::acceptConnections() {
    for (;;) {
        pollfd ready[] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        poll(ready, 2, -1);
        if (ending_) return;
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        // The id is the connection's position in connections_, so the first client gets 1.
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        connections_.push_back(fd);
        servers_.emplace_back(&SpeechServiceStub::serve, this, fd,
                              static_cast<int>(connections_.size()));
    }
}

void SpeechServiceStub::serve(int fd, int clientId) {
    const auto taken = Clock::now();
    // Replies wait until delay_ after the connection was accepted, and then go out together, in
    // order.
    const auto answerFrom = taken + delay_;
    const auto hangUpAt = taken + kHangGuard;
    std::string input;
    std::vector<std::string> waiting;  // replies to send once the delay is over
    bool silent = answers_ == Answers::Nothing;
    bool heard = false;   // the client has sent a command
    bool inText = false;  // the lines of a text come, up to a line "."
    int queued = 0;       // the texts of this connection
    for (;;) {
        if (!waiting.empty() && Clock::now() >= answerFrom) {
            for (const std::string& reply : waiting)
                if (send(fd, reply.data(), reply.size(), MSG_NOSIGNAL) < 0) return;
            waiting.clear();
        }
        auto wakeAt = hangUpAt;
        if (!waiting.empty()) wakeAt = std::min(wakeAt, answerFrom);
        pollfd ready{fd, POLLIN, 0};
        // Sleeps until a held reply is due or the hang guard runs out; with nothing held, only
        // input or the guard wakes it.
        poll(&ready, 1, milliseconds(wakeAt - Clock::now()));
        if (ending_) return;
        // kHangGuard after the accept, the client is dropped whatever state it is in.
        if (Clock::now() >= hangUpAt) {
            ++hungUp_;
            shutdown(fd, SHUT_RDWR);
            return;
        }
        if ((ready.revents & (POLLIN | POLLHUP)) == 0) continue;
        char buffer[4096];
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            // recv gives 0 when the client closes; that counts only if the client has sent a
            // command.
            if (heard) ++closedByClients_;
            return;
        }
        input.append(buffer, static_cast<std::size_t>(got));
        // A line without its CRLF yet stays in input until the next recv completes it.
        for (std::size_t end; (end = input.find("\r\n")) != std::string::npos;) {
            const std::string command = input.substr(0, end);
            input.erase(0, end + 2);
            heard = true;
            if (answers_ == Answers::Texts || answers_ == Answers::TextsEnded) {
                // Text lines are skipped up to ".". Each text's id counts this connection's texts,
                // so the second SPEAK is answered with "225-2".
                if (inText) {
                    if (command != ".") continue;
                    inText = false;
                    ++texts_;
                    const std::string id = std::to_string(++queued);
                    waiting.push_back("225-" + id + "\r\n225 OK MESSAGE QUEUED\r\n");
                    // Also holds an end-of-speech event naming the message and the client, sent
                    // right after the queued reply.
                    if (answers_ == Answers::TextsEnded)
                        waiting.push_back("702-" + id + "\r\n702-" + std::to_string(clientId) +
                                          "\r\n702 END\r\n");
                } else if (strncasecmp(command.c_str(), "SPEAK", 5) == 0) {
                    inText = true;
                    waiting.push_back("230 OK RECEIVING DATA\r\n");
                } else {
                    // CANCEL is counted, in any letter case, and answered like any other command.
                    if (strncasecmp(command.c_str(), "CANCEL", 6) == 0) ++cancels_;
                    waiting.push_back(replyTo(command, clientId));
                }
                continue;
            }
            // silent never turns false again: setup commands are answered until the first other
            // command, and from then on every command is only counted.
            silent = silent || !setsUp(command);
            if (silent)
                ++unanswered_;
            else
                waiting.push_back(replyTo(command, clientId));
        }
    }
}

}  // namespace speechtest
