// A speech service of the tests' own, for a service that does not answer: while
// it lives, clients reach it through SPEECHD_ADDRESS. It takes every connection
// and answers at most the commands that set a client up, not before a delay;
// then it keeps still. It ends by hanging up on every connection, which also
// frees a client that is still waiting for an answer.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "speech_service.h"

namespace speechtest {

class SpeechServiceStub {
public:
    enum class Answers {
        Nothing,
        // The commands that set a client up (its name, its client id, its
        // notifications) until the first other command; from then on, nothing.
        SetUp,
    };

    explicit SpeechServiceStub(Answers answers,
                               std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    ~SpeechServiceStub();
    SpeechServiceStub(const SpeechServiceStub&) = delete;
    SpeechServiceStub& operator=(const SpeechServiceStub&) = delete;

    // Commands received that the stub will never answer, over all connections.
    int unanswered() const { return unanswered_; }
    // Connections that the client closed after sending a command (one that
    // only looks whether the service is there sends none).
    int closedByClients() const { return closedByClients_; }
    // Connections the stub hung up on because their client still held them
    // long after connecting: a client that hangs on to a silent service.
    int hungUp() const { return hungUp_; }

private:
    void acceptConnections();
    void serve(int fd, int clientId);

    const Answers answers_;
    const std::chrono::milliseconds delay_;
    std::string path_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<bool> ending_{false};
    std::atomic<int> unanswered_{0};
    std::atomic<int> closedByClients_{0};
    std::atomic<int> hungUp_{0};
    std::mutex mutex_;
    std::vector<int> connections_;
    std::vector<std::thread> servers_;
    std::thread acceptor_;
    ScopedEnv address_;
};

}  // namespace speechtest
