// Search within the synthetic act (every row read and deciphered, the act key
// derived once per search) beside SQLite's own LIKE scan of the same text stored
// plain, both in one run; and, when the database holds it, the same search
// within the act of scale (ten times as many sections).
//
//   search_bench <synthetic database> <statora.conf> [benchmark flags]
//
// The database's read trace goes to /dev/null; the results go to standard error
// (and to --benchmark_out).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/act_search.h"
#include "core/act_text.h"
#include "core/catalogue.h"
#include "core/installation_settings.h"
#include "core/law_keys.h"
#include "synthetic.h"

namespace {

// Occurs nowhere in the act, so both sides look at every column of every row.
const char kWord[] = "Moratorium";

struct Fixture {
    std::string db;             // the synthetic database, enciphered
    std::string plainDb;        // its section texts deciphered once, in a table of their own
    std::string contentKey;     // from the installation settings
    std::string keyValue;       // the act's key as the catalogue stores it
    std::string largeKeyValue;  // the same for the act of scale ("" without it)
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// Deciphers every section row of the act into a plain table of a new database.
void makePlainCopy(const Fixture& f) {
    const std::string actKey = core::deriveActKey(f.keyValue, f.contentKey);
    std::filesystem::remove(f.plainDb);
    sqlite3* db = nullptr;
    check(sqlite3_open(f.plainDb.c_str(), &db), db, "open the plain copy");
    const std::string attach = "attach database '" + f.db + "' as enciphered";
    check(sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr), db, "attach");
    check(sqlite3_exec(db,
                       "create table sections (SrNo integer, ChapterNo text, ChapterName text, "
                       "ActId text, SectionName text, Description text); begin",
                       nullptr, nullptr, nullptr),
          db, "create");
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    const std::string select =
        std::string(
            "select SrNo, ChapterNo, ChapterName, ActId, SectionName, Description "
            "from enciphered.\"") +
        sample_db::kSyntheticTable + "\"";
    check(sqlite3_prepare_v2(db, select.c_str(), -1, &read, nullptr), db, "select");
    check(sqlite3_prepare_v2(db, "insert into sections values (?, ?, ?, ?, ?, ?)", -1, &write,
                             nullptr),
          db, "insert");
    while (sqlite3_step(read) == SQLITE_ROW) {
        sqlite3_bind_int64(write, 1, sqlite3_column_int64(read, 0));
        for (int c = 1; c <= 5; ++c) {
            const auto* stored = static_cast<const char*>(sqlite3_column_blob(read, c));
            const std::string text = core::shownText(
                std::string(stored, static_cast<std::size_t>(sqlite3_column_bytes(read, c))), false,
                actKey);
            sqlite3_bind_text(write, c + 1, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
        }
        check(sqlite3_step(write), db, "insert a row");
        sqlite3_reset(write);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    check(sqlite3_exec(db, "commit; detach database enciphered", nullptr, nullptr, nullptr), db,
          "commit");
    sqlite3_close(db);
}

void searchWithin(benchmark::State& state, const std::string& table, const std::string& keyValue) {
    const Fixture& f = fixture();
    std::size_t found = 0;
    for (auto _ : state) {
        const std::string actKey = core::deriveActKey(keyValue, f.contentKey);
        const auto matches = core::searchSections(f.db, table, actKey, kWord);
        found = matches.size();
        benchmark::DoNotOptimize(matches.data());
    }
    state.counters["matches"] = static_cast<double>(found);
}

void BM_SearchWithinAct(benchmark::State& state) {
    searchWithin(state, sample_db::kSyntheticTable, fixture().keyValue);
}

void BM_SearchWithinLargeAct(benchmark::State& state) {
    searchWithin(state, sample_db::kScaleTable, fixture().largeKeyValue);
}

void BM_SqliteLikeOnPlainText(benchmark::State& state) {
    const Fixture& f = fixture();
    const std::string pattern = std::string("%") + kWord + "%";
    std::size_t found = 0;
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open(f.plainDb.c_str(), &db);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db,
                           "select SrNo, ActId, SectionName from sections where ChapterNo like ?1 "
                           "or ChapterName like ?1 or ActId like ?1 or SectionName like ?1 or "
                           "Description like ?1",
                           -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, pattern.c_str(), -1, SQLITE_STATIC);
        std::vector<core::SectionListing> matches;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            matches.push_back({reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                               sqlite3_column_int(stmt, 0)});
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        found = matches.size();
        benchmark::DoNotOptimize(matches.data());
    }
    state.counters["matches"] = static_cast<double>(found);
}

}  // namespace

BENCHMARK(BM_SearchWithinAct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteLikeOnPlainText)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc != 3) {
        std::cerr << "usage: search_bench <synthetic database> <statora.conf> [benchmark flags]\n";
        return 2;
    }
    Fixture& f = fixture();
    f.db = argv[1];
    f.plainDb = f.db + ".plain";
    f.contentKey = core::getDefaultLawName(core::loadInstallationSettings(argv[2]));
    f.keyValue = core::GetMasterDBNameInApp(f.db, f.contentKey, sample_db::kSyntheticCountry,
                                            sample_db::kSyntheticAct);
    f.largeKeyValue = core::GetMasterDBNameInApp(f.db, f.contentKey, sample_db::kSyntheticCountry,
                                                 sample_db::kScaleAct);
    if (!f.largeKeyValue.empty())
        benchmark::RegisterBenchmark("BM_SearchWithinLargeAct", BM_SearchWithinLargeAct)
            ->Unit(benchmark::kMillisecond);
    makePlainCopy(f);
    // Every step of a read writes a trace line to standard output.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
    benchmark::ConsoleReporter console;
    console.SetOutputStream(&std::cerr);
    console.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&console);
    benchmark::Shutdown();
    std::filesystem::remove(f.plainDb);
    return 0;
}
