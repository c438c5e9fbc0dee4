// Content preparation: rewrite the text columns of one table in place with the
// text cipher, row by row. Each tool opens its own connection, keeps its select
// open and rewrites the table whole or not at all, in one transaction (trace
// "In select while\n" before every step, "Operation done successfully\n" after
// every successful update). A NULL text column is read as " ". A row whose key
// was already rewritten in the same run is not rewritten again. An update that
// fails on what it says keeps its row and the loop goes on; a failure of the
// surroundings (a lock held past the busy timeout, a read-only file, a full
// disk, an I/O error, ...) rolls the table back, names the table and the failure
// in one line on standard error and ends the process with status 1.
#pragma once

#include <functional>
#include <string>

struct sqlite3;

namespace core {

// Receives the message-level log lines of the tools ("SQL error: ...").
using MessageLog = std::function<void(const std::string&)>;

// The act table's ChapterNo, ChapterName, ActId, SectionName and Description, by SrNo.
void encryptMasterTable(const std::string& dbPath, const std::string& strTableName,
                        const std::string& DBNNN);
// As above, deciphering; a failed update logs "SQL error: <message>\n".
void decryptMasterTable(const std::string& dbPath, const std::string& strTableName,
                        const std::string& DBNNN, const MessageLog& log);
// As encryptMasterTable for an act table with a FileName column: unless FileName
// is ".htm", the lines of jsonFolder + FileName are appended to Description
// (without line ends or separators) before enciphering. jsonFolder ends with "/".
// A file that cannot be read is named in one line on standard error; its row is
// written with what could be read of it (usually nothing).
void encryptMasterTableForUSCodes(const std::string& dbPath, const std::string& jsonFolder,
                                  const std::string& strTableName, const std::string& DBNNN);

// The companion tables: <table>UICase.CaseDescription by SrNo,
// <table>UIFancyAdapter.LevelIDs by Level, <table>UIMap.MAP by SrNo.
void encryptUICase(const std::string& dbPath, const std::string& strTableName,
                   const std::string& DBNNN);
void decryptUICase(const std::string& dbPath, const std::string& strTableName,
                   const std::string& DBNNN);
void encryptFancyAdapter(const std::string& dbPath, const std::string& strTableName,
                         const std::string& DBNNN);
void decryptFancyAdapter(const std::string& dbPath, const std::string& strTableName,
                         const std::string& DBNNN);
void encryptUIMap(const std::string& dbPath, const std::string& strTableName,
                  const std::string& DBNNN);
void decryptUIMap(const std::string& dbPath, const std::string& strTableName,
                  const std::string& DBNNN);

// The catalogue rows of the six acts 'qjnhkoeur0', 'rcmqmttd88', 'g5wd6d4y1l',
// 'ue3zbagl3q', 'rn5unvatpg', '7hf40vzlcs': Cnt and DBNNN enciphered once with the
// content key; DBNameInApp given one more layer of the content key per run.
void encryptDBInfoTable(const std::string& dbPath, const std::string& contentKey);
void encryptDBNameInApp(const std::string& dbPath, const std::string& contentKey);

// Walks the active catalogue rows and takes one layer of the content key off each
// key value; keeps and shows nothing (only the step traces are written).
void displayDBNameInApp(const std::string& dbPath, const std::string& contentKey);

// For tests only: runs on the connection of each tool that rewrites a table, as
// soon as it is open (a page limit set there stands for a full disk). An empty
// function, the default, does nothing.
void setToolConnectionSetup(std::function<void(sqlite3*)> setup);

}  // namespace core
