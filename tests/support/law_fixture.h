// A small law database built in code, in a folder of its own, with the keys
// that the installation settings derive.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/installation_settings.h"
#include "temp_dir.h"

class LawFixture {
public:
    using Value = std::variant<std::nullptr_t, std::string, std::int64_t>;

    // The catalogue, settings, version and desktop tables, all empty, in a
    // database of its own or at the given path.
    LawFixture();
    explicit LawFixture(const std::string& dbPath);

    const std::string& dbPath() const { return dbPath_; }
    const core::InstallationSettings& settings() const { return settings_; }
    const std::string& contentKey() const { return contentKey_; }
    const TempDir& dir() const { return dir_; }

    // Runs one statement with bound values; fails the test on an error.
    void exec(const std::string& sql, const std::vector<Value>& values = {}) const;

    // One value of the first row of a query (as text), "<none>" without a row.
    std::string scalar(const std::string& sql) const;

    // The stored key value of an act key: enciphered twice with the content key.
    std::string keyValueOf(const std::string& actKey) const;

    // A catalogue row for an act.
    void addCatalogueRow(const std::string& country, const std::string& act,
                         const std::string& table, const std::string& actKey,
                         std::int64_t isActive = 1) const;

    // An act's tree tables: UIMap row 0 and one UIFancyAdapter row per group list,
    // enciphered with actKey unless the table is stored plain.
    void addActStructure(const std::string& table, const std::string& actKey,
                         const std::string& levelMap,
                         const std::vector<std::string>& groupLists) const;

    // Text as the act's tables store it.
    std::string stored(const std::string& table, const std::string& actKey,
                       const std::string& text) const;

private:
    TempDir dir_;
    std::string dbPath_;
    core::InstallationSettings settings_;
    std::string contentKey_;
};
