/*
 * Builds a small SQLite law database for tests. The constructor creates the empty core tables and
 * fills the installation settings; the other methods add catalogue rows and act tree tables, with
 * text enciphered through easyencrypt using the content key or an act key. Every exec and scalar
 * call opens its own connection on dbPath_, so the file is closed between calls.
 */
#include "law_fixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/act_structure.h"
#include "easyencrypt/encrypt.h"

namespace {
constexpr char kContentKey[] = "Kq7Lw2";
constexpr char kSixLetterKey[] = "Tobias";

struct Connection {
    sqlite3* db = nullptr;
    explicit Connection(const std::string& path) { sqlite3_open(path.c_str(), &db); }
    ~Connection() { sqlite3_close(db); }
};
}  // namespace

LawFixture::LawFixture() : LawFixture(std::string()) {}

// dir_ is declared before dbPath_, so it already exists when dir_.file supplies the default path;
// reordering those fields would break this.
LawFixture::LawFixture(const std::string& dbPath)
    : dbPath_(dbPath.empty() ? dir_.file("misc.dat") : dbPath), contentKey_(kContentKey) {
    using easyencrypt::encrypt;
    settings_.updateServerUrl = "http://127.0.0.1:1";
    settings_.webSiteAddress = "example.org";
    settings_.androidAppsUrl = "https://example.org/android";
    settings_.iosAppsUrl = "https://example.org/ios";
    settings_.feedbackMailAddress = "feedback@example.org";
    // The default law name holds the content key, enciphered twice with the six-letter key that is
    // stored beside it.
    settings_.strDefaultLawName = encrypt(encrypt(kContentKey, kSixLetterKey), kSixLetterKey);
    settings_.defaultLawNameKey = kSixLetterKey;

    exec(
        "create table DbInfo (SrNo integer, Cnt text, DBNNN text, DBName text, "
        "DBNameInApp text, IsActive integer)");
    exec("create table ldgq2rb2781r (strFont text)");
    exec("create table DBUpgrade (DbVersion integer)");
    exec("create table StatoraWindowsDesktop (Name text)");
}

void LawFixture::exec(const std::string& sql, const std::vector<Value>& values) const {
    Connection c(dbPath_);
    sqlite3_stmt* stmt = nullptr;
    // ASSERT_EQ returns from exec when the statement does not prepare.
    ASSERT_EQ(sqlite3_prepare_v2(c.db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
        << sqlite3_errmsg(c.db) << " in " << sql;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int slot = static_cast<int>(i) + 1;
        // Slots are 1-based. Text is bound with its size, so NUL bytes are kept, and
        // SQLITE_TRANSIENT makes SQLite copy it.
        if (const auto* text = std::get_if<std::string>(&values[i]))
            sqlite3_bind_text(stmt, slot, text->data(), static_cast<int>(text->size()),
                              SQLITE_TRANSIENT);
        else if (const auto* number = std::get_if<std::int64_t>(&values[i]))
            sqlite3_bind_int64(stmt, slot, *number);
        else
            sqlite3_bind_null(stmt, slot);
    }
    // Only one step is taken, so a statement that returns rows gets SQLITE_ROW and fails.
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE) << sqlite3_errmsg(c.db) << " in " << sql;
    sqlite3_finalize(stmt);
}

std::string LawFixture::scalar(const std::string& sql) const {
    Connection c(dbPath_);
    sqlite3_stmt* stmt = nullptr;
    std::string result = "<none>";
    if (sqlite3_prepare_v2(c.db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(stmt, 0);
        result = text == nullptr ? "<null>" : reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(stmt);
    return result;
}

std::string LawFixture::keyValueOf(const std::string& actKey) const {
    return easyencrypt::encrypt(easyencrypt::encrypt(actKey, contentKey_), contentKey_);
}

void LawFixture::addCatalogueRow(const std::string& country, const std::string& act,
                                 const std::string& table, const std::string& actKey,
                                 std::int64_t isActive) const {
    using easyencrypt::encrypt;
    // SrNo counts up from 1 in the order rows are added: with two rows already present, the next
    // gets 3.
    const std::int64_t srNo = std::stoll(scalar("select count(*) from DbInfo")) + 1;
    // Country and act are enciphered once with the content key, the table name is stored plain,
    // and the key goes in as keyValueOf's doubly enciphered form.
    exec("insert into DbInfo values (?, ?, ?, ?, ?, ?)",
         {srNo, encrypt(country, contentKey_), encrypt(act, contentKey_), table, keyValueOf(actKey),
          isActive});
}

std::string LawFixture::stored(const std::string& table, const std::string& actKey,
                               const std::string& text) const {
    return core::isPlainActTable(table) ? text : easyencrypt::encrypt(text, actKey);
}

void LawFixture::addActStructure(const std::string& table, const std::string& actKey,
                                 const std::string& levelMap,
                                 const std::vector<std::string>& groupLists) const {
    exec("create table \"" + table + "UIMap\" (SrNo integer, MAP text)");
    exec("insert into \"" + table + "UIMap\" values (0, ?)", {stored(table, actKey, levelMap)});
    exec("create table \"" + table + "UIFancyAdapter\" (Level integer, LevelIDs text)");
    // Group list i becomes Level i, so three lists give levels 0, 1 and 2.
    for (std::size_t level = 0; level < groupLists.size(); ++level)
        exec("insert into \"" + table + "UIFancyAdapter\" values (?, ?)",
             {static_cast<std::int64_t>(level), stored(table, actKey, groupLists[level])});
}
