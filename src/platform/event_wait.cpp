#include "platform/event_wait.h"

#include <wx/evtloop.h>

#include <chrono>

namespace platform {

WaitOutcome waitDispatchingEvents(WaitHandle handle, Milliseconds limit) {
    if (handle == nullptr) return WaitOutcome::Failed;
    for (;;) {
        if (handle->isSet()) return WaitOutcome::Signalled;
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        if (loop == nullptr) return WaitOutcome::Failed;
        if (limit == kWaitForever) {
            // Blocks until an event source is ready (a setter of the signal
            // wakes the loop), then dispatches. What it returns only says
            // whether the loop was asked to end, which is not this wait's concern.
            loop->Dispatch();
            continue;
        }
        // The return value of DispatchTimeout differs between ports and
        // between a running and a merely active loop: the clock decides.
        const auto start = std::chrono::steady_clock::now();
        loop->DispatchTimeout(limit);
        if (handle->isSet()) return WaitOutcome::Signalled;
        if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(limit))
            return WaitOutcome::TimedOut;
    }
}

}  // namespace platform
