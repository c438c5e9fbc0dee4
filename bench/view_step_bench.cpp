// The View step beside a raw read of the same rows.
#include <sqlite3.h>

#include <stdexcept>
#include <utility>

#include "core/database.h"
#include "gui_bench.h"
#include "gui_measures.h"

namespace bench {

namespace {
// The UICase rows straight from SQLite: id and stored label of each.
std::size_t readRaw(const SyntheticAct& act) {
    sqlite3* db = nullptr;
    sqlite3_open(act.dbPath.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = "select * from " + core::quoteIdentifier(act.table + "UICase");
    sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    std::vector<std::pair<int, std::string>> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* label = static_cast<const char*>(sqlite3_column_blob(stmt, 1));
        rows.emplace_back(
            sqlite3_column_int(stmt, 0),
            std::string(label, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1))));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows.size();
}
}  // namespace

Comparison measureViewStep(MainWindow& window, const SyntheticAct& act, int runs) {
    LoadWatch loads(window.page);
    std::vector<double> ours, raw;
    for (int run = 0; run <= runs; ++run) {  // run 0 warms up
        window.tree->DeleteAllItems();
        loads.settle();

        auto start = Clock::now();
        window.pressView();
        const double view = millis(start, Clock::now());
        const std::size_t nodes = window.tree->GetCount();

        start = Clock::now();
        const std::size_t rows = readRaw(act);
        const double read = millis(start, Clock::now());

        if (nodes != rows || rows < 10000)
            throw std::runtime_error("the View step gave " + std::to_string(nodes) +
                                     " tree items for " + std::to_string(rows) + " rows");
        if (run == 0) continue;
        ours.push_back(view);
        raw.push_back(read);
    }
    loads.settle();
    return {median(ours), median(raw)};
}

}  // namespace bench
