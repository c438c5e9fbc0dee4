// Rewriting the text columns of one table in place, on a connection of its own,
// whole or not at all (the machinery under the content preparation tools).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/preparation_tools.h"

namespace core {

class Row;

// One table's rewrite: which select columns hold the texts and the key.
struct TableRewrite {
    std::string select;                    // the select over the table
    std::string table;                     // the table's name
    std::vector<std::string> textColumns;  // read at select columns firstTextIndex on
    std::string keyColumn;
    int keyIndex;        // select column of the key
    int firstTextIndex;  // select column of the first text
};

// Turns a row's texts (NULL read as " ") into the row's new values.
using RowTransform = std::function<void(const Row&, std::vector<std::string>&)>;

// Walks the select and updates each row's text columns by its key, once per
// key, all in one transaction that holds the write lock from the start.
//  - An update that fails on what it says (a constraint, an SQL error) leaves
//    its row as it was; failureLog, when given and set, receives
//    "SQL error: <message>\n" and the walk goes on.
//  - A failure of the surroundings (see isEnvironmentFailure) in opening the
//    select, taking the lock, a step, an update or the commit, and an update
//    that ends the transaction itself (a ROLLBACK conflict clause), roll the
//    table back; one line on standard error names the table and the failure and
//    the process ends with status 1.
void rewriteTable(const std::string& dbPath, const TableRewrite& rewrite,
                  const RowTransform& transform, const MessageLog* failureLog);

}  // namespace core
