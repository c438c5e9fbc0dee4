#include "speech_service.h"

#include <gtest/gtest.h>
#include <libspeechd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

namespace speechtest {

namespace {
// The user's configuration in the hermetic home, written before the first
// client starts the service there.
class NullAudioOutput : public ::testing::Environment {
public:
    void SetUp() override {
        const std::filesystem::path home = std::getenv("HOME");
        std::ofstream(home / ".asoundrc") << "pcm.!default { type null }\n";
        const std::filesystem::path config =
            std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "speech-dispatcher";
        std::filesystem::create_directories(config);
        std::ofstream(config / "speechd.conf") << "AudioOutputMethod \"alsa\"\n";
    }
};
const auto* const nullAudio = ::testing::AddGlobalTestEnvironment(new NullAudioOutput);

// The asking client: the library's notifications carry no context of their own.
std::mutex mutex;
std::condition_variable answered;
std::set<std::size_t> spoken;
std::set<std::size_t> dropped;

void onEnd(std::size_t message, std::size_t, SPDNotificationType type) {
    std::lock_guard<std::mutex> lock(mutex);
    (type == SPD_EVENT_CANCEL ? dropped : spoken).insert(message);
    answered.notify_all();
}

SPDConnection* asker() {
    static SPDConnection* connection = [] {
        SPDConnection* c = spd_open("statora-tests", "asker", nullptr, SPD_MODE_THREADED);
        if (c == nullptr) return c;
        c->callback_end = onEnd;
        c->callback_cancel = onEnd;
        spd_set_notification_on(c, SPD_END);
        spd_set_notification_on(c, SPD_CANCEL);
        return c;
    }();
    return connection;
}
}  // namespace

bool serviceIsSpeaking() {
    SPDConnection* connection = asker();
    if (connection == nullptr) {
        ADD_FAILURE() << "the speech service cannot be reached";
        return false;
    }
    const int id = spd_say(connection, SPD_NOTIFICATION, "probe");
    if (id <= 0) {
        ADD_FAILURE() << "the speech service refused a notification";
        return false;
    }
    const auto message = static_cast<std::size_t>(id);
    std::unique_lock<std::mutex> lock(mutex);
    if (!answered.wait_for(lock, std::chrono::seconds(10),
                           [&] { return spoken.count(message) + dropped.count(message) > 0; }))
        ADD_FAILURE() << "the speech service did not answer a notification";
    return dropped.count(message) > 0;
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
