// Waiting on the GUI thread for a completion signal while the toolkit's events
// go on being dispatched, so the windows stay usable. Between events the thread
// sleeps in the toolkit's own wait: no polling.
#pragma once

#include "platform/completion_signal.h"

namespace platform {

// What a wait waits for; null is no signal at all.
using WaitHandle = const CompletionSignal*;

using Milliseconds = unsigned long;
// No time limit.
inline constexpr Milliseconds kWaitForever = ~0UL;

enum class WaitOutcome {
    Signalled,  // the signal is set
    TimedOut,   // no event and no signal for the whole time limit
    Failed,     // no signal to wait for, or no event loop to dispatch from
};

// Dispatches the events of the active event loop until the signal is set, or
// until no event has come for the whole time limit: the limit counts anew at
// every wait for the next event, however long the last event took.
WaitOutcome waitDispatchingEvents(WaitHandle handle, Milliseconds limit);

}  // namespace platform
