// Work handed from the calling thread to helper threads in batches: the helpers
// work on batches while the caller fills the next, so that reading rows and
// working on them overlap. A few batches are recycled, so memory stays bounded
// whatever the number of rows; the results come back in the order in which the
// batches were handed over. The caller keeps everything else (its database
// connection, its trace) to itself; the helpers only run the work.
//
// When no thread can be started, each batch is worked on at once by the caller.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace core {

// Two helpers where the machine has the cores for them, else one.
inline unsigned defaultHelpers() {
    return std::clamp(std::thread::hardware_concurrency(), 2u, 3u) - 1;
}

template <class Batch, class Result>
class BatchPipeline {
public:
    // work runs once per handed batch, on a helper; the batch is then clear()ed
    // and filled again.
    BatchPipeline(std::function<Result(const Batch&)> work, unsigned helpers)
        : work_(std::move(work)), batches_(helpers + 2) {
        for (std::size_t i = 1; i < batches_.size(); ++i) free_.push_back(i);
        try {
            for (unsigned i = 0; i < helpers; ++i) helpers_.emplace_back([this] { run(); });
        } catch (const std::system_error&) {
            // Fewer helpers, or none: then the caller does the work itself.
        }
    }

    // Stops the helpers without working on the batches still queued.
    ~BatchPipeline() { stop(true); }

    BatchPipeline(const BatchPipeline&) = delete;
    BatchPipeline& operator=(const BatchPipeline&) = delete;

    // The batch the caller is filling.
    Batch& current() { return batches_[filling_]; }

    // Hands the current batch over and makes another one current, waiting for a
    // helper to give one back when all are in use. Rethrows what the work threw.
    void submit() {
        if (helpers_.empty()) {
            results_.push_back(work_(current()));
            current().clear();
            return;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        if (error_) std::rethrow_exception(error_);
        ready_.push_back({filling_, results_.size()});
        results_.emplace_back();
        changed_.notify_all();
        changed_.wait(lock, [this] { return !free_.empty() || error_; });
        if (error_) std::rethrow_exception(error_);
        filling_ = free_.front();
        free_.pop_front();
    }

    // Hands the current batch over, waits until every batch has been worked on
    // and returns the results in order; rethrows what the work threw.
    std::vector<Result> finish() {
        submit();
        stop(false);
        if (error_) std::rethrow_exception(error_);
        return std::move(results_);
    }

private:
    struct Handed {
        std::size_t batch;
        std::size_t sequence;
    };

    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return !ready_.empty() || stopping_; });
            if (ready_.empty() || abandon_ || error_) return;
            const Handed handed = ready_.front();
            ready_.pop_front();
            lock.unlock();
            Result result{};
            std::exception_ptr error;
            try {
                result = work_(batches_[handed.batch]);
            } catch (...) {
                error = std::current_exception();
            }
            batches_[handed.batch].clear();
            lock.lock();
            results_[handed.sequence] = std::move(result);
            free_.push_back(handed.batch);
            if (error && !error_) error_ = error;
            changed_.notify_all();
        }
    }

    // abandon: leave the queued batches undone.
    void stop(bool abandon) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            abandon_ = abandon_ || abandon;
            changed_.notify_all();
        }
        for (std::thread& helper : helpers_)
            if (helper.joinable()) helper.join();
    }

    std::function<Result(const Batch&)> work_;
    std::vector<Batch> batches_;
    std::size_t filling_ = 0;
    std::deque<Handed> ready_;
    std::deque<std::size_t> free_;
    std::vector<Result> results_;  // one per handed batch, in order
    std::mutex mutex_;
    std::condition_variable changed_;
    std::exception_ptr error_;
    bool stopping_ = false;
    bool abandon_ = false;
    std::vector<std::thread> helpers_;
};

}  // namespace core
