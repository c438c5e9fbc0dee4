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
        std::atomic<int> worked{0};
        BatchPipeline<Numbers, int> pipeline(
            [&worked](const Numbers& batch) {
                if (batch.values.front() == 7) throw std::runtime_error("bad batch");
                return ++worked;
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
        // No batch after the failed one gets far: the pipeline stops soon.
        EXPECT_LT(worked, 20) << helpers << " helpers";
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
