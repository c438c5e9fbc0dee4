#include "platform/completion_signal.h"

#include <wx/app.h>

namespace platform {

void CompletionSignal::set() {
    set_.store(true);
    // The toolkit's wake-up may be called from any thread: it adds an idle
    // source to the GUI thread's main context, which ends its sleep.
    wxWakeUpIdle();
}

}  // namespace platform
