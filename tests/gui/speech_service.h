// The speech service as the speech tests run it, in the hermetic home: its
// audio goes to ALSA's null device, so that it reports the end of each message
// without a sound card. The service itself is the installed speech-dispatcher,
// started on first use.
#pragma once

#include <string>

namespace speechtest {

// Whether the service is speaking any client's message right now. Asked as a
// second client with a notification, which the service drops while it speaks
// anything else and speaks (briefly) otherwise.
bool serviceIsSpeaking();

// Polls serviceIsSpeaking until it gives want; false when it never does.
bool waitUntilSpeaking(bool want);

// A text that takes the service minutes to speak, even into the null device.
std::string textOfMinutes();

// Kills the running service, as a crash would, and waits until the process has
// ended. False when there was none to kill.
bool killService();

// Ends the output modules that the killed service left behind (they hold its
// socket open) and waits until nothing takes connections there any more, so
// that the next client starts a new service, or until a client has started
// one already.
bool waitUntilServiceGoneOrRestarted();

// Sets one environment variable for its lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    bool had_;
    std::string old_;
};

// While it lives, the speech service cannot be reached: its address and the
// command that would start it point nowhere.
class NoSpeechService {
public:
    NoSpeechService();

private:
    ScopedEnv address_;
    ScopedEnv command_;
};

}  // namespace speechtest
