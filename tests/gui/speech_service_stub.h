// A speech service of the tests' own, for a service that does not answer or
// goes away: while it lives, clients reach it through SPEECHD_ADDRESS. It takes
// every connection and answers at most the commands that set a client up, not
// before a delay, and the texts; then it keeps still. It ends by hanging up on
// every connection, as a service that is killed does, which also frees a
// client that is still waiting for an answer.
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
        // Every command: a text is queued (it gets a message id) and then
        // neither spoken nor ended, as by a service that is about to go.
        Texts,
        // Every command, and each text is reported ended at once.
        TextsEnded,
    };

    explicit SpeechServiceStub(Answers answers,
                               std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    ~SpeechServiceStub();
    SpeechServiceStub(const SpeechServiceStub&) = delete;
    SpeechServiceStub& operator=(const SpeechServiceStub&) = delete;

    // Commands received that the stub will never answer, over all connections.
    int unanswered() const { return unanswered_; }
    // Texts queued, over all connections.
    int texts() const { return texts_; }
    // CANCEL commands received (with Texts or TextsEnded), over all connections.
    int cancels() const { return cancels_; }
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
    std::atomic<int> texts_{0};
    std::atomic<int> cancels_{0};
    std::atomic<int> closedByClients_{0};
    std::atomic<int> hungUp_{0};
    std::mutex mutex_;
    std::vector<int> connections_;
    std::vector<std::thread> servers_;
    std::thread acceptor_;
    ScopedEnv address_;
};

}  // namespace speechtest
