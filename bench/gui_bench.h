// Measuring the main window without the toolkit's main loop: running its events
// until something happened, noting when a web view finished loading, medians.
#pragma once

#include <wx/webview.h>

#include <chrono>
#include <functional>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

// Milliseconds from start to end.
double millis(Clock::time_point start, Clock::time_point end);

double median(std::vector<double> values);

// Runs the toolkit's events until done() is true or the time is up; returns done().
bool runEventsUntil(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::seconds(30));
void runEventsFor(std::chrono::milliseconds time);

// Counts a web view's LOADED events and notes when the last one arrived.
class LoadWatch {
public:
    explicit LoadWatch(wxWebView* view);
    ~LoadWatch();
    LoadWatch(const LoadWatch&) = delete;
    LoadWatch& operator=(const LoadWatch&) = delete;

    void reset() { count_ = 0; }
    int count() const { return count_; }
    Clock::time_point last() const { return last_; }
    // Waits for the next LOADED after reset(); false when none came in time.
    bool waitLoaded();
    // Lets the view finish what it is loading: waits until no LOADED came for a while.
    void settle();

private:
    void onLoaded(wxWebViewEvent& event);

    wxWebView* view_;
    int count_ = 0;
    Clock::time_point last_;
};

}  // namespace bench
