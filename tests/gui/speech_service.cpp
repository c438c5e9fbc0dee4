#include "speech_service.h"

#include <gtest/gtest.h>
#include <libspeechd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace speechtest {

namespace {
// The asking client: the library's notifications carry no context of their own.
std::mutex mutex;
std::condition_variable answered;
std::set<std::size_t> begun;
std::set<std::size_t> dropped;

void onEvent(std::size_t message, std::size_t, SPDNotificationType type) {
    std::lock_guard<std::mutex> lock(mutex);
    (type == SPD_EVENT_CANCEL ? dropped : begun).insert(message);
    answered.notify_all();
}

SPDConnection* connectAsker() {
    SPDConnection* c = spd_open("statora-tests", "asker", nullptr, SPD_MODE_THREADED);
    if (c == nullptr) return c;
    c->callback_begin = onEvent;
    c->callback_end = onEvent;
    c->callback_cancel = onEvent;
    spd_set_notification_on(c, SPD_BEGIN);
    spd_set_notification_on(c, SPD_END);
    spd_set_notification_on(c, SPD_CANCEL);
    return c;
}

SPDConnection*& asker() {
    static SPDConnection* connection = nullptr;
    return connection;
}

// The user's configuration in the hermetic home, written before the service
// starts there; then the asking client starts it. Its connection keeps the
// service running between the tests (it ends a few seconds after its last
// client), so that no voice has to wait for the service to start.
class NullAudioOutput : public ::testing::Environment {
public:
    void SetUp() override {
        const std::filesystem::path home = std::getenv("HOME");
        std::ofstream(home / ".asoundrc") << "pcm.!default { type null }\n";
        const std::filesystem::path config =
            std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "speech-dispatcher";
        std::filesystem::create_directories(config);
        std::ofstream(config / "speechd.conf") << "AudioOutputMethod \"alsa\"\n";
        asker() = connectAsker();
    }
};
const auto* const nullAudio = ::testing::AddGlobalTestEnvironment(new NullAudioOutput);

// Says the probe; once more on a new connection when the service was restarted.
int sayProbe() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (asker() == nullptr) asker() = connectAsker();
        if (asker() == nullptr) return -1;
        const int id = spd_say(asker(), SPD_NOTIFICATION, "probe");
        if (id > 0) return id;
        spd_close(asker());
        asker() = nullptr;
    }
    return -1;
}
}  // namespace

bool serviceIsSpeaking() {
    const int id = sayProbe();
    if (id <= 0) {
        ADD_FAILURE() << "the speech service cannot be asked";
        return false;
    }
    const auto message = static_cast<std::size_t>(id);
    std::unique_lock<std::mutex> lock(mutex);
    // An idle service begins the notification at once. A busy one drops it,
    // reporting it cancelled, or (when it was still waiting) not at all.
    answered.wait_for(lock, std::chrono::seconds(2),
                      [&] { return begun.count(message) + dropped.count(message) > 0; });
    return begun.count(message) == 0;
}

bool waitUntilSpeaking(bool want) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (serviceIsSpeaking() != want) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::string textOfMinutes() {
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "Every section of this act shall be read with the schedules that follow it. ";
    return text;
}

namespace {
std::filesystem::path serviceFolder() {
    return std::filesystem::path(std::getenv("XDG_RUNTIME_DIR")) / "speech-dispatcher";
}

// The processes whose parent is the given one: the service's output modules.
std::vector<pid_t> childProcessesOf(pid_t parent) {
    std::vector<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        std::getline(in, stat);
        // pid (command) state ppid ...; the command may hold spaces and brackets.
        const auto close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 1));
        std::string state;
        pid_t ppid = 0;
        if (rest >> state >> ppid && ppid == parent) children.push_back(std::stoi(name));
    }
    return children;
}

// The output modules of the service last killed. They inherited its listening
// socket and keep it open until they notice that the service is gone, which
// takes long on a busy machine.
std::vector<pid_t>& orphanedModules() {
    static std::vector<pid_t> modules;
    return modules;
}

// Whether something takes connections at the service's socket.
bool socketAnswers(const std::filesystem::path& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const bool connected =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}
}  // namespace

namespace {
pid_t& killedService() {
    static pid_t pid = 0;
    return pid;
}

pid_t servicePid() {
    pid_t pid = 0;
    std::ifstream(serviceFolder() / "pid/speech-dispatcher.pid") >> pid;
    return pid;
}
}  // namespace

bool killService() {
    const pid_t pid = servicePid();
    if (pid <= 0) return false;
    orphanedModules() = childProcessesOf(pid);
    if (kill(pid, SIGKILL) != 0) return false;
    killedService() = pid;
    // Gone, or a zombie that nobody has collected yet.
    const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        std::string field, name, state;
        std::ifstream in(stat);
        if (!(in >> field >> name >> state) || state == "Z") return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool waitUntilServiceGoneOrRestarted() {
    for (const pid_t module : orphanedModules()) kill(module, SIGKILL);
    orphanedModules().clear();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        const pid_t pid = servicePid();
        const bool restarted = pid > 0 && pid != killedService() && kill(pid, 0) == 0;
        if (restarted || !socketAnswers(serviceFolder() / "speechd.sock")) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (had_)
        setenv(name_.c_str(), old_.c_str(), 1);
    else
        unsetenv(name_.c_str());
}

NoSpeechService::NoSpeechService()
    : address_("SPEECHD_ADDRESS",
               "unix_socket:" + std::string(std::getenv("HOME")) + "/no-service/speechd.sock"),
      command_("SPEECHD_CMD", "/nonexistent/speech-dispatcher") {}

}  // namespace speechtest
