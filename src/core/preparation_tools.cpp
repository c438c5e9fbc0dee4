/*
 * Wraps rewriteTable for each table kind. A TableRewrite builder gives the select to run, the
 * table and columns to update, and the key column. applying turns an easyencrypt cipher plus a key
 * into the RowTransform that rewrites each selected text. The master, UICase, UIFancyAdapter and
 * UIMap tools differ only in that description and the cipher's direction. The DBInfo tools use the
 * content key and limit rows to the acts in kSixActs, and displayDBNameInApp only reads.
 */
#include "core/preparation_tools.h"

#include <cstdio>
#include <vector>

#include "core/database.h"
#include "core/merge_file.h"
#include "core/table_rewrite.h"
#include "easyencrypt/encrypt.h"

namespace core {

namespace {
using Cipher = std::string (*)(std::string_view, const std::string&);

// Captures the key by value, so the transform stays valid after the caller's string is gone. It
// ciphers every selected text in place and ignores the row.
RowTransform applying(Cipher cipher, const std::string& key) {
    return [cipher, key](const Row&, std::vector<std::string>& texts) {
        for (std::string& text : texts) text = cipher(text, key);
    };
}

const char kMasterColumns[] = "ChapterNo, ChapterName, ActId, SectionName, Description";

TableRewrite masterTable(const std::string& table, const std::string& extraColumns = "") {
    // The select lists the five texts at indexes 0 to 4, SrNo at 5 and any extra columns after it,
    // so the FileName added by encryptMasterTableForUSCodes is index 6.
    return {std::string("select ") + kMasterColumns + ", SrNo" + extraColumns + " from " +
                quoteIdentifier(table),
            table,
            {"ChapterNo", "ChapterName", "ActId", "SectionName", "Description"},
            "SrNo",
            5,
            0};
}

TableRewrite companion(const std::string& table, const char* suffix, const char* text,
                       const char* key) {
    const std::string name = table + suffix;
    // The table name is the base name plus the suffix: "Acts" and "UIMap" give "ActsUIMap". The
    // single text column comes first in the select and the key column second.
    return {std::string("select ") + text + ", " + key + " from " + quoteIdentifier(name),
            name,
            {text},
            key,
            1,
            0};
}

TableRewrite uiCase(const std::string& t) {
    return companion(t, "UICase", "CaseDescription", "SrNo");
}
TableRewrite fancyAdapter(const std::string& t) {
    return companion(t, "UIFancyAdapter", "LevelIDs", "Level");
}
TableRewrite uiMap(const std::string& t) { return companion(t, "UIMap", "MAP", "SrNo"); }

const char kSixActs[] =
    "'qjnhkoeur0', 'rcmqmttd88', 'g5wd6d4y1l', 'ue3zbagl3q', 'rn5unvatpg', '7hf40vzlcs'";
}  // namespace

void encryptMasterTable(const std::string& dbPath, const std::string& strTableName,
                        const std::string& DBNNN) {
    rewriteTable(dbPath, masterTable(strTableName), applying(easyencrypt::encrypt, DBNNN), nullptr);
}

void decryptMasterTable(const std::string& dbPath, const std::string& strTableName,
                        const std::string& DBNNN, const MessageLog& log) {
    rewriteTable(dbPath, masterTable(strTableName), applying(easyencrypt::decrypt, DBNNN), &log);
}

void encryptMasterTableForUSCodes(const std::string& dbPath, const std::string& jsonFolder,
                                  const std::string& strTableName, const std::string& DBNNN) {
    const RowTransform encipher = applying(easyencrypt::encrypt, DBNNN);
    rewriteTable(
        dbPath, masterTable(strTableName, ", FileName"),
        [&](const Row& row, std::vector<std::string>& texts) {
            // A NULL FileName becomes " ", which is not ".htm", so the path jsonFolder + " " is
            // tried and its failure reported. Only the exact name ".htm" skips the merge.
            const std::string fileName = row.isNull(6) ? std::string(" ") : row.text(6);
            if (fileName != ".htm") {
                const std::string path = jsonFolder + fileName;
                std::string failure;
                // Description is texts[4]. The merged text is appended before encipher runs, so it
                // is enciphered together with the stored description.
                texts[4] += readJoinedLines(path, &failure);
                if (!failure.empty())
                    std::fprintf(stderr,
                                 "Statora: the merge file %s could not be read (%s); its row is "
                                 "written without it\n",
                                 path.c_str(), failure.c_str());
            }
            encipher(row, texts);
        },
        nullptr);
}

void encryptUICase(const std::string& dbPath, const std::string& strTableName,
                   const std::string& DBNNN) {
    rewriteTable(dbPath, uiCase(strTableName), applying(easyencrypt::encrypt, DBNNN), nullptr);
}
void decryptUICase(const std::string& dbPath, const std::string& strTableName,
                   const std::string& DBNNN) {
    rewriteTable(dbPath, uiCase(strTableName), applying(easyencrypt::decrypt, DBNNN), nullptr);
}
void encryptFancyAdapter(const std::string& dbPath, const std::string& strTableName,
                         const std::string& DBNNN) {
    rewriteTable(dbPath, fancyAdapter(strTableName), applying(easyencrypt::encrypt, DBNNN),
                 nullptr);
}
void decryptFancyAdapter(const std::string& dbPath, const std::string& strTableName,
                         const std::string& DBNNN) {
    rewriteTable(dbPath, fancyAdapter(strTableName), applying(easyencrypt::decrypt, DBNNN),
                 nullptr);
}
void encryptUIMap(const std::string& dbPath, const std::string& strTableName,
                  const std::string& DBNNN) {
    rewriteTable(dbPath, uiMap(strTableName), applying(easyencrypt::encrypt, DBNNN), nullptr);
}
void decryptUIMap(const std::string& dbPath, const std::string& strTableName,
                  const std::string& DBNNN) {
    rewriteTable(dbPath, uiMap(strTableName), applying(easyencrypt::decrypt, DBNNN), nullptr);
}

void encryptDBInfoTable(const std::string& dbPath, const std::string& contentKey) {
    rewriteTable(
        dbPath,
        {std::string("select SrNo, Cnt, DBNNN from DBInfo where DbName in ( ") + kSixActs + " )",
         "DBInfo",
         {"Cnt", "DBNNN"},
         "SrNo",
         0,
         1},
        applying(easyencrypt::encrypt, contentKey), nullptr);
}

void encryptDBNameInApp(const std::string& dbPath, const std::string& contentKey) {
    // Nothing here checks whether the value is already enciphered, so each run adds one more layer
    // and two runs need two decipherings to read it back.
    rewriteTable(
        dbPath,
        {std::string("select SrNo, DBNameInApp from DBInfo where DbName in ( ") + kSixActs + ")",
         "DBInfo",
         {"DBNameInApp"},
         "SrNo",
         0,
         1},
        applying(easyencrypt::encrypt, contentKey), nullptr);
}

void displayDBNameInApp(const std::string& dbPath, const std::string& contentKey) {
    Database db(dbPath);
    // Selects by IsActive rather than by the names in kSixActs, and each deciphered value is
    // dropped at once.
    Statement select(db, "select SrNo, DBNameInApp from DBInfo where IsActive = 1");
    while (select.step()) easyencrypt::decrypt(select.row().text(1), contentKey);
}

}  // namespace core
