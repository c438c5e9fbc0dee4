// The content preparation tools as members of the main window.
#include <wx/log.h>

#include "core/bulk_drivers.h"
#include "core/preparation_tools.h"
#include "ui/my_frame.h"

namespace {
// This is the log sink handed to core's decrypt tools. The line is passed as an argument to "%s",
// so percent signs in it are not read as format specifiers.
void logMessage(const std::string& line) { wxLogMessage("%s", wxString::FromUTF8(line)); }
}  // namespace

// Each tool rereads the database path and law name, so it acts on the current installation
// settings.
void MyFrame::displayDBNameInApp() { core::displayDBNameInApp(dbPath(), getDefaultLawName()); }

// Unlike the plain variant, this one also receives the JSON folder under the user data directory,
// with a trailing separator.
void MyFrame::encryptMasterTableForUSCodes(std::string strTableName, std::string DBNNN) {
    core::encryptMasterTableForUSCodes(dbPath(), GetAddDataJSONFileNameWithPath().utf8_string(),
                                       strTableName, DBNNN);
}
// Only the decrypt tools get logMessage; the encrypt tools are given no sink here.
void MyFrame::decryptMasterTable(std::string strTableName, std::string DBNNN) {
    core::decryptMasterTable(dbPath(), strTableName, DBNNN, logMessage);
}
void MyFrame::encryptMasterTable(std::string strTableName, std::string DBNNN) {
    core::encryptMasterTable(dbPath(), strTableName, DBNNN);
}
void MyFrame::decryptUICase(std::string strTableName, std::string DBNNN) {
    core::decryptUICase(dbPath(), strTableName, DBNNN);
}
void MyFrame::encryptUICase(std::string strTableName, std::string DBNNN) {
    core::encryptUICase(dbPath(), strTableName, DBNNN);
}
void MyFrame::decryptFancyAdapter(std::string strTableName, std::string DBNNN) {
    core::decryptFancyAdapter(dbPath(), strTableName, DBNNN);
}
void MyFrame::encryptFancyAdapter(std::string strTableName, std::string DBNNN) {
    core::encryptFancyAdapter(dbPath(), strTableName, DBNNN);
}
void MyFrame::decryptUIMap(std::string strTableName, std::string DBNNN) {
    core::decryptUIMap(dbPath(), strTableName, DBNNN);
}
void MyFrame::encryptUIMap(std::string strTableName, std::string DBNNN) {
    core::encryptUIMap(dbPath(), strTableName, DBNNN);
}
void MyFrame::encryptDBInfoTable() { core::encryptDBInfoTable(dbPath(), getDefaultLawName()); }
void MyFrame::encryptDBNameInApp() { core::encryptDBNameInApp(dbPath(), getDefaultLawName()); }

// The bulk tools cover the catalogue under the default law name rather than a single table.
void MyFrame::decryptAllTables() {
    core::decryptAllTables(dbPath(), getDefaultLawName(), logMessage);
}
void MyFrame::encryptAllTables() { core::encryptAllTables(dbPath(), getDefaultLawName()); }
// Like the single-table US-codes tool, this bulk variant also takes the JSON folder.
void MyFrame::encryptAllTablesForUSCodes() {
    core::encryptAllTablesForUSCodes(dbPath(), GetAddDataJSONFileNameWithPath().utf8_string(),
                                     getDefaultLawName());
}
