/*
 * Keeps a batch of copied rows in one byte buffer plus a list of end offsets. clear() empties both
 * but keeps their capacity, so later batches refill the same memory.
 */
#include "core/batch_reading.h"

namespace core {

namespace {
constexpr std::size_t kBatchBytes = 256 << 10;  // about a core's second-level cache
constexpr std::size_t kBatchRows = 1024;
}  // namespace

void CopiedRows::add(const Row& row, std::initializer_list<int> columns) {
    if (bytes_.capacity() < kBatchBytes) {  // grown once, so that rows are copied only once
        // Twice the limit, because full() is only checked after a row has been added, so a batch
        // can run past kBatchBytes by its last row.
        bytes_.reserve(2 * kBatchBytes);
        ends_.reserve(kBatchRows * columns.size());
    }
    columns_ = columns.size();
    for (int c : columns) {
        bytes_.append(row.textView(c));
        ends_.push_back(bytes_.size());
    }
    ++rows_;
}

bool CopiedRows::full() const { return rows_ >= kBatchRows || bytes_.size() >= kBatchBytes; }

std::string_view CopiedRows::text(std::size_t row, std::size_t i) const {
    const std::size_t at = row * columns_ + i;
    // Texts are stored row by row. With 3 columns, row 2 column 1 is entry 7 and starts where
    // entry 6 ends.
    const std::size_t begin = at == 0 ? 0 : ends_[at - 1];
    return std::string_view(bytes_).substr(begin, ends_[at] - begin);
}

void CopiedRows::clear() {
    rows_ = 0;
    bytes_.clear();
    ends_.clear();
}

}  // namespace core
