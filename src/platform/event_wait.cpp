// The toolkit's event loop on GTK runs GLib's main context of the GUI thread.
// The time limit of a wait is a timeout source of that context: the loop sleeps
// until an event or the limit, and dispatches whichever comes.
#include "platform/event_wait.h"

#include <glib.h>
#include <wx/evtloop.h>

#include <algorithm>
#include <climits>

namespace platform {

namespace {

// The limit of one wait for the next event. It has passed only when it fires
// in that wait's own dispatch. Inside an event that the wait dispatched (a
// modal dialog runs the same main context) it has not: that time was spent on
// the event, and the wait starts again with the whole limit once it is over.
class EventLimit {
public:
    explicit EventLimit(Milliseconds limit)
        : depth_(g_main_depth()),
          source_(
              g_timeout_source_new(static_cast<guint>(std::min<Milliseconds>(limit, UINT_MAX)))) {
        g_source_set_callback(source_, &EventLimit::fire, this, nullptr);
        g_source_attach(source_, nullptr);
    }
    ~EventLimit() {
        g_source_destroy(source_);
        g_source_unref(source_);
    }
    EventLimit(const EventLimit&) = delete;
    EventLimit& operator=(const EventLimit&) = delete;

    bool passed() const { return passed_; }

private:
    static gboolean fire(gpointer data) {
        auto* self = static_cast<EventLimit*>(data);
        if (g_main_depth() == self->depth_ + 1) self->passed_ = true;
        return G_SOURCE_REMOVE;
    }

    const int depth_;
    GSource* const source_;
    bool passed_ = false;
};

}  // namespace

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
        const EventLimit eventLimit(limit);
        loop->Dispatch();
        if (handle->isSet()) return WaitOutcome::Signalled;
        if (eventLimit.passed()) return WaitOutcome::TimedOut;
    }
}

}  // namespace platform
