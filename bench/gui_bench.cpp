/*
 * Pumps the toolkit's events by hand so benchmarks can wait for effects without its main loop:
 * runEventsUntil repeats pending, queued and idle events until a predicate holds or time runs out,
 * and LoadWatch counts a web view's LOADED events so a caller can wait for one load or for loading
 * to stop.
 */
#include "gui_bench.h"

#include <wx/app.h>
#include <wx/evtloop.h>

#include <algorithm>

namespace bench {

double millis(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    // With an even count the two middle values are averaged: {1, 3, 5, 9} gives mid 2 and (3 + 5)
    // / 2 = 4.
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

bool runEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (!done() && Clock::now() < end) {
        wxTheApp->ProcessPendingEvents();
        // Dispatches all that is queued, or else waits at most 1 ms for an event, so the loop
        // neither spins nor sleeps past the limit.
        if (loop->Pending())
            while (loop->Pending()) loop->Dispatch();
        else
            loop->DispatchTimeout(1);
        wxTheApp->ProcessIdle();
    }
    return done();
}

void runEventsFor(std::chrono::milliseconds time) {
    runEventsUntil([] { return false; }, time);
}

LoadWatch::LoadWatch(wxWebView* view) : view_(view) {
    view_->Bind(wxEVT_WEBVIEW_LOADED, &LoadWatch::onLoaded, this);
}

LoadWatch::~LoadWatch() { view_->Unbind(wxEVT_WEBVIEW_LOADED, &LoadWatch::onLoaded, this); }

void LoadWatch::onLoaded(wxWebViewEvent& event) {
    last_ = Clock::now();
    ++count_;
    event.Skip();
}

bool LoadWatch::waitLoaded() {
    return runEventsUntil([this] { return count_ > 0; }, std::chrono::seconds(10));
}

void LoadWatch::settle() {
    int seen = -1;
    // Runs 150 ms rounds until one brings no new LOADED and the view is not busy, capped at 50
    // rounds (7.5 s); seen starts at -1 so a first round always runs.
    for (int round = 0; round < 50 && (seen != count_ || view_->IsBusy()); ++round) {
        seen = count_;
        runEventsFor(std::chrono::milliseconds(150));
    }
}

}  // namespace bench
