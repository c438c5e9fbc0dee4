// The sample law database that the build makes, with the acts parsed again from
// the same sources, for tests that compare the two.
#pragma once

#include <string>
#include <vector>

#include "sample_acts.h"

struct SampleDatabase {
    std::string dbPath;
    std::string contentKey;  // from the shipped installation settings
    std::vector<sample_db::SampleAct> acts;

    // Loaded once per test program.
    static const SampleDatabase& get();

    // The act whose table is named; throws std::runtime_error when there is none.
    const sample_db::SampleAct& actOfTable(const std::string& table) const;
};

// Every row of a query, each value as text (NULL as "<null>"). Fails the test
// when the query cannot run.
std::vector<std::vector<std::string>> queryRows(const std::string& dbPath, const std::string& sql);

// The first column of every row.
std::vector<std::string> queryColumn(const std::string& dbPath, const std::string& sql);
