#include "core/batch_pipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using core::BatchPipeline;

namespace {
// A batch of numbers; its work gives them back doubled.
struct Numbers {
    std::vector<int> values;
    void clear() { values.clear(); }
};

std::vector<int> doubled(const Numbers& batch) {
    std::vector<int> out;
    for (int v : batch.values) {
        // Early batches take longest, so that helpers finish out of order.
        std::this_thread::sleep_for(std::chrono::microseconds(v < 40 ? 300 : 0));
        out.push_back(2 * v);
    }
    return out;
}

// Hands 0..count-1 over in batches of `size`.
std::vector<std::vector<int>> runPipeline(unsigned helpers, int count, int size) {
    BatchPipeline<Numbers, std::vector<int>> pipeline(doubled, helpers);
    for (int v = 0; v < count; ++v) {
        pipeline.current().values.push_back(v);
        if (pipeline.current().values.size() == static_cast<std::size_t>(size)) pipeline.submit();
    }
    return pipeline.finish();
}
}  // namespace

TEST(BatchPipeline, GivesEveryResultInTheOrderTheBatchesCame) {
    for (unsigned helpers : {0u, 1u, 2u, 5u}) {
        const auto results = runPipeline(helpers, 203, 10);
        // 20 full batches, the last one with 3 numbers.
        ASSERT_EQ(results.size(), 21u) << helpers << " helpers";
        std::vector<int> all;
        for (const auto& batch : results) all.insert(all.end(), batch.begin(), batch.end());
        std::vector<int> expected;
        for (int v = 0; v < 203; ++v) expected.push_back(2 * v);
        EXPECT_EQ(all, expected) << helpers << " helpers";
    }
    // Nothing handed over but the empty last batch.
    EXPECT_EQ(runPipeline(2, 0, 10), std::vector<std::vector<int>>{{}});
}

TEST(BatchPipeline, PassesOnWhatTheWorkThrew) {
    for (unsigned helpers : {0u, 1u, 3u}) {
        std::atomic<bool> failed{false};
        std::atomic<int> startedAfter{0};  // works begun once the failing one threw
        BatchPipeline<Numbers, int> pipeline(
            [&](const Numbers& batch) {
                if (!batch.values.empty() && batch.values.front() == 7) {
                    failed = true;
                    throw std::runtime_error("bad batch");
                }
                return failed ? ++startedAfter : 0;
            },
            helpers);
        const auto handAll = [&] {
            for (int v = 0; v < 100; ++v) {
                pipeline.current().values.push_back(v);
                pipeline.submit();
            }
            pipeline.finish();
        };
        EXPECT_THROW(handAll(), std::runtime_error) << helpers << " helpers";
        // Once the error is known no batch is handed on or taken up. With one
        // thread at work that is at once; with several, the others may finish any
        // number of batches before the failing one gets back to the pipeline.
        if (helpers <= 1) {
            EXPECT_EQ(startedAfter, 0) << helpers << " helpers";
        }
    }
}

TEST(BatchPipeline, CanBeLeftWithBatchesQueued) {
    // As when the caller's own reading throws: the destructor stops the helpers.
    const auto start = std::chrono::steady_clock::now();
    {
        BatchPipeline<Numbers, std::vector<int>> pipeline(doubled, 2);
        for (int v = 0; v < 30; ++v) {
            pipeline.current().values.push_back(v);
            pipeline.submit();
        }
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}
