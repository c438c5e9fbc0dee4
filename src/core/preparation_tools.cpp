#include "core/preparation_tools.h"

#include <unordered_set>
#include <vector>

#include "core/database.h"
#include "core/merge_file.h"
#include "easyencrypt/encrypt.h"

namespace core {

namespace {
using Cipher = std::string (*)(std::string_view, const std::string&);

// One table's rewrite: which select columns hold the texts and the key, and how
// the texts become the new values.
struct Rewrite {
    std::string select;                    // the select, ending in the table's name
    std::string table;                     // the table, as a quoted identifier
    std::vector<std::string> textColumns;  // read at select columns 0..n-1, or from 1 on
    std::string keyColumn;
    int keyIndex;        // select column of the key
    int firstTextIndex;  // select column of the first text
};

using Transform = std::function<void(const Row&, std::vector<std::string>&)>;

std::string textOrBlank(const Row& row, int column) {
    return row.isNull(column) ? std::string(" ") : row.text(column);
}

void rewriteRows(const std::string& dbPath, const Rewrite& rewrite, const Transform& transform,
                 const MessageLog* failureLog) {
    std::string update = "update " + rewrite.table + " set ";
    for (std::size_t i = 0; i < rewrite.textColumns.size(); ++i)
        update += (i == 0 ? "" : ", ") + rewrite.textColumns[i] + " = ?";
    update += " where " + rewrite.keyColumn + " = ?";

    Database db(dbPath);
    Statement select(db, rewrite.select);
    // Rows meet the select once, unless an index on a rewritten column serves it;
    // a key already rewritten is then not enciphered a second time.
    std::unordered_set<int> done;
    while (select.step()) {
        const Row row = select.row();
        const int key = static_cast<int>(row.integer(rewrite.keyIndex));
        if (!done.insert(key).second) continue;

        std::vector<std::string> texts;
        for (std::size_t i = 0; i < rewrite.textColumns.size(); ++i)
            texts.push_back(textOrBlank(row, rewrite.firstTextIndex + static_cast<int>(i)));
        transform(row, texts);

        std::vector<SqlValue> values(texts.begin(), texts.end());
        values.emplace_back(std::int64_t{key});
        std::string error;
        if (!db.write(update, values, &error) && failureLog != nullptr && *failureLog)
            (*failureLog)("SQL error: " + error + "\n");
    }
}

Transform applying(Cipher cipher, const std::string& key) {
    return [cipher, key](const Row&, std::vector<std::string>& texts) {
        for (std::string& text : texts) text = cipher(text, key);
    };
}

const char kMasterColumns[] = "ChapterNo, ChapterName, ActId, SectionName, Description";

Rewrite masterTable(const std::string& table, const std::string& extraColumns = "") {
    return {std::string("select ") + kMasterColumns + ", SrNo" + extraColumns + " from " +
                quoteIdentifier(table),
            quoteIdentifier(table),
            {"ChapterNo", "ChapterName", "ActId", "SectionName", "Description"},
            "SrNo",
            5,
            0};
}

Rewrite companion(const std::string& table, const char* suffix, const char* text, const char* key) {
    const std::string name = quoteIdentifier(table + suffix);
    return {std::string("select ") + text + ", " + key + " from " + name, name, {text}, key, 1, 0};
}

Rewrite uiCase(const std::string& t) { return companion(t, "UICase", "CaseDescription", "SrNo"); }
Rewrite fancyAdapter(const std::string& t) {
    return companion(t, "UIFancyAdapter", "LevelIDs", "Level");
}
Rewrite uiMap(const std::string& t) { return companion(t, "UIMap", "MAP", "SrNo"); }

const char kSixActs[] =
    "'qjnhkoeur0', 'rcmqmttd88', 'g5wd6d4y1l', 'ue3zbagl3q', 'rn5unvatpg', '7hf40vzlcs'";
}  // namespace

void encryptMasterTable(const std::string& dbPath, const std::string& strTableName,
                        const std::string& DBNNN) {
    rewriteRows(dbPath, masterTable(strTableName), applying(easyencrypt::encrypt, DBNNN), nullptr);
}

void decryptMasterTable(const std::string& dbPath, const std::string& strTableName,
                        const std::string& DBNNN, const MessageLog& log) {
    rewriteRows(dbPath, masterTable(strTableName), applying(easyencrypt::decrypt, DBNNN), &log);
}

void encryptMasterTableForUSCodes(const std::string& dbPath, const std::string& jsonFolder,
                                  const std::string& strTableName, const std::string& DBNNN) {
    const Transform encipher = applying(easyencrypt::encrypt, DBNNN);
    rewriteRows(
        dbPath, masterTable(strTableName, ", FileName"),
        [&](const Row& row, std::vector<std::string>& texts) {
            const std::string fileName = textOrBlank(row, 6);
            if (fileName != ".htm") texts[4] += readJoinedLines(jsonFolder + fileName);
            encipher(row, texts);
        },
        nullptr);
}

void encryptUICase(const std::string& dbPath, const std::string& strTableName,
                   const std::string& DBNNN) {
    rewriteRows(dbPath, uiCase(strTableName), applying(easyencrypt::encrypt, DBNNN), nullptr);
}
void decryptUICase(const std::string& dbPath, const std::string& strTableName,
                   const std::string& DBNNN) {
    rewriteRows(dbPath, uiCase(strTableName), applying(easyencrypt::decrypt, DBNNN), nullptr);
}
void encryptFancyAdapter(const std::string& dbPath, const std::string& strTableName,
                         const std::string& DBNNN) {
    rewriteRows(dbPath, fancyAdapter(strTableName), applying(easyencrypt::encrypt, DBNNN), nullptr);
}
void decryptFancyAdapter(const std::string& dbPath, const std::string& strTableName,
                         const std::string& DBNNN) {
    rewriteRows(dbPath, fancyAdapter(strTableName), applying(easyencrypt::decrypt, DBNNN), nullptr);
}
void encryptUIMap(const std::string& dbPath, const std::string& strTableName,
                  const std::string& DBNNN) {
    rewriteRows(dbPath, uiMap(strTableName), applying(easyencrypt::encrypt, DBNNN), nullptr);
}
void decryptUIMap(const std::string& dbPath, const std::string& strTableName,
                  const std::string& DBNNN) {
    rewriteRows(dbPath, uiMap(strTableName), applying(easyencrypt::decrypt, DBNNN), nullptr);
}

void encryptDBInfoTable(const std::string& dbPath, const std::string& contentKey) {
    rewriteRows(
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
    rewriteRows(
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
    Statement select(db, "select SrNo, DBNameInApp from DBInfo where IsActive = 1");
    while (select.step()) easyencrypt::decrypt(select.row().text(1), contentKey);
}

}  // namespace core
