// The completion signal of a voice: set from any thread, waited for on the GUI
// thread (see event_wait.h).
#pragma once

#include <atomic>

namespace platform {

class CompletionSignal {
public:
    explicit CompletionSignal(bool initiallySet = false) : set_(initiallySet) {}
    CompletionSignal(const CompletionSignal&) = delete;
    CompletionSignal& operator=(const CompletionSignal&) = delete;

    bool isSet() const { return set_.load(); }

    // Sets the signal and wakes the GUI thread's event loop, so that a wait
    // sleeping in it looks again. Safe on any thread.
    void set();
    void clear() { set_.store(false); }

private:
    std::atomic<bool> set_;
};

}  // namespace platform
