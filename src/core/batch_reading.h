// Reading a statement's rows on the calling thread (which writes the trace of
// every step, Database::read) while helpers work on them: the rows are copied
// out in batches, the work runs on each batch in a BatchPipeline, and the
// results come back in the order of the rows.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/batch_pipeline.h"
#include "core/database.h"

namespace core {

// Rows copied out of a running statement: some of their columns as text, the
// bytes back to back.
class CopiedRows {
public:
    // Appends the row's columns as text. Every row of a batch takes the same columns.
    void add(const Row& row, std::initializer_list<int> columns);
    // Whether the batch should be handed over.
    bool full() const;

    std::size_t rows() const { return rows_; }
    // The i-th column of a row, in the order given to add.
    std::string_view text(std::size_t row, std::size_t i) const;

    void clear();

private:
    std::size_t rows_ = 0;
    std::size_t columns_ = 0;
    std::string bytes_;
    std::vector<std::size_t> ends_;  // where each text ends in bytes_
};

// Runs sql on db and hands the given columns of its rows, copied in batches, to
// work on helpers (helpers threads; see BatchPipeline). Returns work's results
// in order.
template <class Result>
std::vector<Result> readInBatches(Database& db, const std::string& sql,
                                  std::initializer_list<int> columns,
                                  std::function<Result(const CopiedRows&)> work, unsigned helpers) {
    BatchPipeline<CopiedRows, Result> pipeline(std::move(work), helpers);
    db.read(sql, {}, [&](const Row& row) {
        pipeline.current().add(row, columns);
        if (pipeline.current().full()) pipeline.submit();
    });
    return pipeline.finish();
}

// The results of all batches as one list.
template <class T>
std::vector<T> joined(std::vector<std::vector<T>> parts) {
    std::size_t size = 0;
    for (const auto& part : parts) size += part.size();
    std::vector<T> all;
    all.reserve(size);
    for (auto& part : parts)
        for (T& item : part) all.push_back(std::move(item));
    return all;
}

}  // namespace core
