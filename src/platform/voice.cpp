// The voice over libspeechd. Every call to the service runs on a worker thread
// of the connection, because a call waits for the service's reply and a service
// that has stalled (no working audio output, or killed while its output modules
// still hold its socket) never gives one: the GUI thread only hands over what to
// say, and waits a short while for a connection to open. The service reports
// the end of each message on the library's own thread (END or CANCEL), which
// sets the completion signal when it is the message the voice is waiting for.
// A service that goes away reports nothing: a watch on the connection notices
// that it has closed, which ends what was being said, and the next text opens
// a new connection. The completion signal is the voice's, the same over all
// its connections; one that has been replaced sets it no more.
#include "platform/voice.h"

#include <libspeechd.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/connection_watch.h"

namespace platform {

struct Voice::Shared : std::enable_shared_from_this<Voice::Shared> {
    SPDConnection* connection = nullptr;
    std::size_t clientId = 0;
    std::shared_ptr<CompletionSignal> completion;
    ConnectionWatch watch;

    std::mutex mutex;
    std::condition_variable changed;
    enum class State { Opening, Open, Failed } state = State::Opening;
    bool used = false;  // something was handed to the service
    // When the worker's call to the service in progress began; none: no call.
    std::optional<std::chrono::steady_clock::time_point> callStarted;
    std::optional<std::string> job;  // the next text to hand to the service
    std::uint64_t generation = 0;    // counts speak() calls
    std::size_t awaited = 0;         // the message whose end sets the signal; 0: none
    std::size_t lastEnded = 0;       // the latest message the service has ended
    bool quit = false;
    bool finished = false;
    bool lost = false;     // the service has closed the connection
    bool retired = false;  // a newer connection has taken over the signal
    std::thread worker;

    // Sets the completion signal, unless the connection has been replaced.
    void ended() {
        if (!retired) completion->set();
    }
};

namespace {

using Shared = Voice::Shared;

// The service's notifications carry the client id, not the connection.
struct Registry {
    std::mutex mutex;
    std::map<std::size_t, std::weak_ptr<Shared>> voices;
};

Registry& registry() {
    // Never destroyed: the library's thread may report while the process ends.
    static auto* instance = new Registry;
    return *instance;
}

void onMessageEnded(std::size_t messageId, std::size_t clientId, SPDNotificationType) {
    // The library ends its thread with pthread_cancel when a connection closes;
    // not in the middle of this.
    int cancelState = 0;
    pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &cancelState);
    std::shared_ptr<Shared> shared;
    {
        std::lock_guard<std::mutex> lock(registry().mutex);
        const auto found = registry().voices.find(clientId);
        if (found != registry().voices.end()) shared = found->second.lock();
    }
    if (shared) {
        std::lock_guard<std::mutex> lock(shared->mutex);
        if (messageId > shared->lastEnded) shared->lastEnded = messageId;
        // Message ids grow: an older message's end is not the awaited one's.
        if (shared->awaited != 0 && messageId >= shared->awaited) {
            shared->awaited = 0;
            shared->ended();
        }
    }
    pthread_setcancelstate(cancelState, nullptr);
}

// Nothing to say: the service must never get an empty text (the library then
// leaves the connection in the middle of a message and the next call hangs).
bool isBlank(const std::string& text) {
    const std::size_t length = std::strlen(text.c_str());
    for (std::size_t i = 0; i < length; ++i)
        if (!std::strchr(" \t\n\r\f\v", text[i])) return false;
    return true;
}

// The text as the service gets it: line breaks become blanks. After a message
// has been cancelled, speech-dispatcher's espeak-ng module (0.11.4) never ends
// a later message that holds line breaks and goes on producing sound.
std::string withoutLineBreaks(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\f' || c == '\v') c = ' ';
    return text;
}

// The id the service gave this client, 0 when it does not say. (The library's
// spd_get_client_id reads a reply that is not there when the service has just
// gone away.)
std::size_t clientIdOf(SPDConnection* connection) {
    char* reply = nullptr;
    const int failed = spd_execute_command_with_reply(connection, "HISTORY GET CLIENT_ID", &reply);
    long id = 0;
    // "2xx-<id>\r\n2xx OK ..."
    if (failed == 0 && reply != nullptr && std::strlen(reply) > 4 && reply[3] == '-')
        id = std::strtol(reply + 4, nullptr, 10);
    std::free(reply);
    return id > 0 ? static_cast<std::size_t>(id) : 0;
}

// How long start-up waits for the connection, and closing for the worker: the
// answers of a running service come at once; starting the service first takes
// about a second.
constexpr std::chrono::seconds kAnswerLimit(2);
constexpr std::chrono::seconds kStartLimit(5);

// Whether something takes connections at the service's address now; when not,
// opening a connection starts the service first. Never blocks.
bool serviceTakesConnections() {
    char* error = nullptr;
    SPDConnectionAddress* address = spd_get_default_address(&error);
    std::free(error);
    if (address == nullptr) return false;
    bool takes = true;  // a network address: not probed
    if (address->method == SPD_METHOD_UNIX_SOCKET && address->unix_socket_name != nullptr) {
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        std::strncpy(where.sun_path, address->unix_socket_name, sizeof where.sun_path - 1);
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // A listener that takes no more (its queue is full) is there all the same.
        takes = fd >= 0 &&
                (::connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0 ||
                 errno == EAGAIN);
        if (fd >= 0) close(fd);
    }
    SPDConnectionAddress__free(address);
    return takes;
}

void disconnect(Shared& shared) {
    shared.watch.stop();
    {
        // The id is unique only within one run of the service: the entry may
        // be that of a newer connection to a service started since.
        std::lock_guard<std::mutex> lock(registry().mutex);
        const auto found = registry().voices.find(shared.clientId);
        if (found != registry().voices.end() && found->second.lock().get() == &shared)
            registry().voices.erase(found);
    }
    spd_close(shared.connection);
    shared.connection = nullptr;
}

// The service has closed the connection: what was being said has ended with it.
void serviceGone(Shared& shared) {
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.lost = true;
    shared.awaited = 0;
    shared.ended();
    shared.changed.notify_all();
}

// Opens the connection, learns the client id and asks for the ends of
// messages; false (and nothing open) when any of it fails.
bool openConnection(Shared& shared) {
    shared.connection = spd_open("statora", "main", nullptr, SPD_MODE_THREADED);
    if (shared.connection == nullptr) return false;
    shared.clientId = clientIdOf(shared.connection);
    if (shared.clientId == 0) {
        spd_close(shared.connection);
        shared.connection = nullptr;
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(registry().mutex);
        registry().voices[shared.clientId] = shared.shared_from_this();
    }
    shared.connection->callback_end = onMessageEnded;
    shared.connection->callback_cancel = onMessageEnded;
    if (spd_set_notification_on(shared.connection, SPD_END) != 0 ||
        spd_set_notification_on(shared.connection, SPD_CANCEL) != 0 ||
        !shared.watch.start(shared.connection->socket, [weak = shared.weak_from_this()] {
            if (const auto alive = weak.lock()) serviceGone(*alive);
        })) {
        disconnect(shared);
        return false;
    }
    return true;
}

void work(std::shared_ptr<Shared> shared) {
    // A service that went away makes a write fail; it must not end the program.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    const bool open = openConnection(*shared);
    std::unique_lock<std::mutex> lock(shared->mutex);
    shared->state = open ? Shared::State::Open : Shared::State::Failed;
    shared->changed.notify_all();
    // A connection that opened after start-up gave up on it finds quit set.
    while (open) {
        shared->changed.wait(
            lock, [&] { return shared->quit || shared->lost || shared->job.has_value(); });
        if (shared->quit || shared->lost) break;
        const std::string text = std::move(*shared->job);
        shared->job.reset();
        shared->used = true;
        shared->callStarted = std::chrono::steady_clock::now();
        const std::uint64_t generation = shared->generation;
        lock.unlock();

        spd_cancel(shared->connection);
        const int id = isBlank(text)
                           ? -1
                           : spd_say(shared->connection, SPD_TEXT, withoutLineBreaks(text).c_str());

        lock.lock();
        shared->callStarted.reset();
        // A later speak() has taken over the signal; a blank set it already;
        // a service that has gone ended the text.
        if (generation != shared->generation || isBlank(text) || shared->lost) continue;
        if (id <= 0 || shared->lastEnded >= static_cast<std::size_t>(id))
            shared->ended();  // refused, or over before the reply came
        else
            shared->awaited = static_cast<std::size_t>(id);
    }
    if (open) {
        // A service that has gone says nothing more.
        const bool used = shared->used && !shared->lost;
        shared->callStarted = std::chrono::steady_clock::now();
        lock.unlock();
        // What the voice was saying ends with it.
        if (used) spd_cancel(shared->connection);
        disconnect(*shared);
        lock.lock();
    }
    shared->finished = true;
    shared->changed.notify_all();
}

}  // namespace

bool speechLibraryInitialises() {
    char* error = nullptr;
    SPDConnectionAddress* address = spd_get_default_address(&error);
    std::free(error);
    if (address == nullptr) return false;
    SPDConnectionAddress__free(address);
    return true;
}

namespace {

// Opens a connection to the service, starting it when it is installed but not
// running; null when it cannot be reached or has not answered within a short
// time (a connection that opens later is closed). Waits on the calling thread
// for at most that time.
std::shared_ptr<Shared> connect(std::shared_ptr<CompletionSignal> completion) {
    const auto limit = serviceTakesConnections() ? kAnswerLimit : kStartLimit;
    auto shared = std::make_shared<Shared>();
    shared->completion = std::move(completion);
    shared->worker = std::thread(work, shared);
    std::unique_lock<std::mutex> lock(shared->mutex);
    const bool settled = shared->changed.wait_for(
        lock, limit, [&] { return shared->state != Shared::State::Opening; });
    if (shared->state == Shared::State::Open) return shared;
    // None. A connection still opening is closed by the worker once it opens
    // (or fails), and a service that never answers keeps only that thread.
    shared->quit = true;
    shared->retired = true;
    lock.unlock();
    if (settled)
        shared->worker.join();
    else
        shared->worker.detach();
    return nullptr;
}

// Ends a connection: the worker ends what is said and closes it, and the
// connection sets the completion signal no more. A call to the service gets
// the answer limit; a worker stuck on a stalled service is left behind (it
// holds the shared state) rather than keep the window waiting, at once when
// its call in progress has had its time already.
void closeConnection(Shared& shared) {
    std::unique_lock<std::mutex> lock(shared.mutex);
    shared.quit = true;
    shared.retired = true;
    shared.changed.notify_all();
    const auto asked = std::chrono::steady_clock::now();
    for (;;) {
        if (shared.finished) break;
        const auto deadline = shared.callStarted.value_or(asked) + kAnswerLimit;
        if (std::chrono::steady_clock::now() >= deadline) break;
        shared.changed.wait_until(lock, deadline);
    }
    const bool closed = shared.finished;
    lock.unlock();
    if (closed)
        shared.worker.join();
    else
        shared.worker.detach();
}

}  // namespace

std::unique_ptr<Voice> Voice::create() {
    auto shared = connect(std::make_shared<CompletionSignal>(true));
    if (!shared) return nullptr;
    return std::unique_ptr<Voice>(new Voice(std::move(shared)));
}

Voice::Voice(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

Voice::~Voice() { closeConnection(*shared_); }

void Voice::reconnectIfLost() {
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        if (!shared_->lost) return;
    }
    auto fresh = connect(shared_->completion);
    if (!fresh) return;
    closeConnection(*shared_);
    shared_ = std::move(fresh);
}

void Voice::speak(const std::string& text) {
    if (!isBlank(text)) reconnectIfLost();
    std::lock_guard<std::mutex> lock(shared_->mutex);
    ++shared_->generation;
    shared_->awaited = 0;
    if (shared_->lost) {
        shared_->completion->set();  // no service to say it: over at once
        return;
    }
    shared_->job = text;
    if (isBlank(text))
        shared_->completion->set();  // a blank ends at once
    else
        shared_->completion->clear();
    shared_->changed.notify_all();
}

void Voice::stop() {
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        if (!shared_->job && shared_->completion->isSet()) return;
    }
    speak(" ");
}

const CompletionSignal& Voice::completion() const { return *shared_->completion; }

}  // namespace platform
