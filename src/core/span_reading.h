// Reading every row of a large table with several connections at once.
//
// One connection reads a table page by page, and in this process that reading
// (SQLite copying each page out of the file) takes about as long as all the
// work done on the rows. So the table's rows are cut into spans of rowid, and
// the calling thread's connection and a few helper connections, each on a
// thread of its own, read a span at a time until none is left; the work on a
// row runs on the thread that read it. Results come back span by span, in the
// order of the rowid: the order in which one connection scans the table.
//
// All of them read the same state of the database. The calling connection
// opens a read transaction before the helpers start and ends it when they are
// done; in SQLite's rollback-journal modes no other connection can commit
// while it lasts. A helper that cannot open the file, finds another file under
// the path (or one whose schema cookie, size or rowids differ from what the
// calling connection sees), or meets any failure or lock, stops, and the
// calling connection reads the spans it left. Where these guarantees would not hold, or helpers
// would cost more than they save, nothing is read and the caller reads the
// table its own way:
//  - the database is in WAL mode (readers there do not hold writers back);
//  - the table has no rowid, no row, or fewer rows than worth the helpers;
//  - the schema is large: a helper connection reads the whole schema before
//    its first statement, which on a database of thousands of acts takes
//    longer than reading one act.
//
// The trace of a read ("In select while\n" before every step) is written by
// the calling thread once the rows are in: one line per row and one for the
// step that ends the read, as one statement over the whole table writes.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/database.h"

namespace core {

struct SpanReadingLimits {
    std::size_t minRows = 2000;             // fewer rows are read by one connection
    int maxSchemaBytes = 512 << 10;         // SQLite's memory for the schema, at most
    unsigned helpers = defaultSpanHelpers();

    static unsigned defaultSpanHelpers();  // up to three, fewer on a smaller machine
};

// Works on one row of a span; rows arrive in rowid order within the span, and
// spans may be worked on by several threads at once.
template <class Result>
using SpanRowWork = std::function<void(const Row& row, Result& spanResult)>;

namespace span_reading {

// What a span read runs on; the work is type-erased so that one implementation
// serves every Result.
struct Plan {
    std::string path;
    std::string table;
    std::string columns;  // the select list
    SpanReadingLimits limits;
};

// Reads the spans (see above): spanCount(n) is called first; then, for each
// span i, beginSpan(i) before its rows and readRow(i, row) for every row
// (beginSpan comes again when a span is read anew after a helper gave it up).
// Returns false, having read nothing, when the table is to be read another way.
struct Callbacks {
    std::function<void(std::size_t spans)> spanCount;
    std::function<void(std::size_t span)> beginSpan;
    std::function<void(std::size_t span, const Row& row)> readRow;
};
bool run(Database& db, const Plan& plan, const Callbacks& callbacks);

}  // namespace span_reading

// The results of every span in rowid order, or nothing when the table should be
// read by one statement instead (nothing was read then, nor traced).
template <class Result>
std::optional<std::vector<Result>> readInSpans(Database& db, const std::string& path,
                                               const std::string& table,
                                               const std::string& columns,
                                               const SpanRowWork<Result>& work,
                                               const SpanReadingLimits& limits = {}) {
    std::vector<Result> results;
    const bool read = span_reading::run(
        db, {path, table, columns, limits},
        {[&](std::size_t spans) { results.resize(spans); },
         [&](std::size_t span) { results[span] = Result{}; },
         [&](std::size_t span, const Row& row) { work(row, results[span]); }});
    if (!read) return std::nullopt;
    return results;
}

}  // namespace core
