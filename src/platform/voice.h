// The speech voice: the desktop's shared speech service (speech-dispatcher),
// whose voice, language and rate the user chooses in its own settings; the
// program sets none of them.
#pragma once

#include <memory>
#include <string>

#include "platform/completion_signal.h"

namespace platform {

// Whether the speech library can be set up at all (it can find where the
// service listens); says nothing about whether the service is running.
bool speechLibraryInitialises();

class Voice {
public:
    // Connects to the service, starting it when it is installed but not running;
    // null when it cannot be reached or has not answered within a short time
    // (a connection that opens later is closed). Waits on the calling thread
    // for at most that time.
    static std::unique_ptr<Voice> create();
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // Drops whatever is being spoken or waiting and starts text (UTF-8);
    // returns at once. Text of blanks only is nothing to say: it ends at once.
    // When the service has gone away, a text (not a blank) first opens a new
    // connection, as create() does and within its time; without one the text
    // ends at once.
    void speak(const std::string& text);

    // Set when everything queued has ended, spoken to the end or cut off, or
    // when the service has gone away; cleared when a new text starts. Owned by
    // the voice, the same for its whole life.
    const CompletionSignal& completion() const;

    // Cuts the speech off: speaks a single blank. With nothing being said or
    // waiting, there is nothing to cut off and the service is not asked.
    void stop();

    // What the voice shares with its worker thread and the service's reports.
    struct Shared;

private:
    explicit Voice(std::shared_ptr<Shared> shared);
    void reconnectIfLost();
    std::shared_ptr<Shared> shared_;  // the connection in use
};

}  // namespace platform
