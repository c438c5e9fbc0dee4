// Writing a new SQLite file in one transaction: the builder's own connection,
// apart from the reader's (which commits every statement on its own).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/database.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sample_db {

class SqlWriter {
public:
    // Opens (creating) the file and starts a transaction. Throws
    // std::runtime_error naming the file when it cannot be opened.
    explicit SqlWriter(const std::string& path);
    // Rolls back what was not committed.
    ~SqlWriter();
    SqlWriter(const SqlWriter&) = delete;
    SqlWriter& operator=(const SqlWriter&) = delete;

    // Runs statements without parameters; throws std::runtime_error on an error.
    void exec(const std::string& sql);
    // Runs one statement with bound values (prepared once per text).
    void run(const std::string& sql, const std::vector<core::SqlValue>& values);
    // Commits the transaction and closes the file.
    void commit();

private:
    [[noreturn]] void fail(const std::string& sql) const;

    std::string path_;
    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace sample_db
