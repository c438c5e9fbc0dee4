// The tables of the law database, as the builder writes them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "act_content.h"
#include "sql_writer.h"

namespace sample_db {

// How an act's texts are stored: as they are, or enciphered with its key.
using TextCodec = std::function<std::string(const std::string&)>;

// The catalogue DbInfo (empty), the settings row "MEDIUM", the database
// version 6 and the table StatoraWindowsDesktop.
void createCommonTables(SqlWriter& db);

struct CatalogueRow {
    std::int64_t srNo = 0;
    std::string country;   // Cnt, as stored
    std::string act;       // DBNNN, as stored
    std::string table;     // DBName
    std::string keyValue;  // DBNameInApp, as stored
    bool active = true;
};
void addCatalogueRow(SqlWriter& db, const CatalogueRow& row);

// An act table (SrNo = section index + 1) and its companions UICase, UIMap,
// UIFancyAdapter and ActMap. With fileNames (one per section), the act table
// has a FileName column, and a section whose file is not ".htm" keeps an empty
// Description: its text is in the file.
void writeActTables(SqlWriter& db, const std::string& table, const ActContent& act,
                    const TextCodec& codec, const std::vector<std::string>* fileNames = nullptr);

}  // namespace sample_db
