/*
 * Derives the bulk drivers' three preparation lists from the manifest's acts. listsSource prints
 * them as C++ source defining the functions compiledLists calls, so the compiled lists can be
 * compared with a fresh listsFor result using operator==. listsFor skips plain acts, pairs each
 * other act's table with its key enciphered twice by storedKeyOf, and sorts it by storage. The six
 * catalogue acts are held back so they come last in the enciphering list, in their fixed order.
 */
#include "driver_lists.h"

#include <algorithm>

#include "easyencrypt/encrypt.h"

namespace sample_db {

const std::vector<std::string> kPreparedCatalogueActs = {"qjnhkoeur0", "rcmqmttd88", "g5wd6d4y1l",
                                                         "ue3zbagl3q", "rn5unvatpg", "7hf40vzlcs"};

std::string storedKeyOf(const std::string& actKey, const std::string& contentKey) {
    // The inner result is enciphered again with the same content key.
    return easyencrypt::encrypt(easyencrypt::encrypt(actKey, contentKey), contentKey);
}

DriverLists listsFor(const std::vector<ActSource>& acts, const std::string& contentKey) {
    DriverLists lists;
    // One slot per catalogue act, in kPreparedCatalogueActs order. A slot whose table stays empty
    // marks an act the manifest did not supply as a cipher act.
    std::vector<core::PreparationEntry> prepared(kPreparedCatalogueActs.size());
    for (const ActSource& act : acts) {
        if (act.storage == Storage::Plain) continue;
        const core::PreparationEntry entry{act.table, storedKeyOf(act.key, contentKey)};
        lists.decrypt.push_back(entry);
        // Acts with section files go to the decrypt and US-codes lists only, never to the
        // enciphering list. One of the six stored this way leaves its slot empty and causes the
        // throw below.
        if (act.storage == Storage::Files) {
            lists.usCodes.push_back(entry);
            continue;
        }
        const auto six =
            std::find(kPreparedCatalogueActs.begin(), kPreparedCatalogueActs.end(), act.table);
        if (six == kPreparedCatalogueActs.end())
            lists.encrypt.push_back(entry);
        else
            prepared[six - kPreparedCatalogueActs.begin()] = entry;
    }
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        // The error names the first missing act in catalogue order.
        if (prepared[i].table.empty())
            throw SourceError("the manifest lacks the cipher act " + kPreparedCatalogueActs[i]);
        lists.encrypt.push_back(prepared[i]);
    }
    return lists;
}

DriverLists compiledLists() {
    // The brace order must match DriverLists' field order: decrypt, encrypt, usCodes.
    return {core::decryptAllTablesList(), core::encryptAllTablesList(),
            core::encryptAllTablesForUSCodesList()};
}

namespace {
bool sameEntries(const std::vector<core::PreparationEntry>& a,
                 const std::vector<core::PreparationEntry>& b) {
    // The four-iterator form returns false when the lengths differ, and order matters, so the same
    // entries in another order are unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.table == y.table && x.storedKey == y.storedKey;
    });
}

// Emits a function returning a function-local static vector. Each entry's table and stored key are
// written between double quotes as they stand.
std::string listFunction(const std::string& name, const std::vector<core::PreparationEntry>& list) {
    std::string out = "const std::vector<PreparationEntry>& " + name + "() {\n";
    out += "    static const std::vector<PreparationEntry> list = {\n";
    for (const core::PreparationEntry& entry : list)
        out += "        {\"" + entry.table + "\", \"" + entry.storedKey + "\"},\n";
    return out + "    };\n    return list;\n}\n";
}
}  // namespace

bool operator==(const DriverLists& a, const DriverLists& b) {
    return sameEntries(a.decrypt, b.decrypt) && sameEntries(a.encrypt, b.encrypt) &&
           sameEntries(a.usCodes, b.usCodes);
}

// The generated function names are the ones compiledLists calls, so after rebuilding from this
// text the two compare equal.
std::string listsSource(const DriverLists& lists) {
    return "// The bulk drivers' lists of the sample law database (data/sample/acts.txt).\n"
           "// Made by build_sample_db --print-lists; rebuild it when the sample acts change.\n"
           "#include \"core/bulk_drivers.h\"\n\n"
           "namespace core {\n\n" +
           listFunction("decryptAllTablesList", lists.decrypt) + "\n" +
           listFunction("encryptAllTablesList", lists.encrypt) + "\n" +
           listFunction("encryptAllTablesForUSCodesList", lists.usCodes) +
           "\n}  // namespace core\n";
}

}  // namespace sample_db
