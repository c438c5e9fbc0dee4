// The act manifest of the sample law database (data/sample/acts.txt): for each
// act, in catalogue order, where it is listed, its key, its source text and the
// rules for reading that text. The file itself describes its format.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "outline.h"

namespace sample_db {

// How an act's tables are stored.
enum class Storage {
    Cipher,  // enciphered by the bulk driver
    Files,   // section texts in files, merged and enciphered on the US codes path
    Plain,   // stored plain (a table named in dbSpecialCharactersTable)
};

struct ActSource {
    std::string table;
    std::string country;
    std::string name;
    std::string key;       // the act's own key
    std::string licence;   // a file of the licence folder, or
    std::string textFile;  // a file under the sources folder
    Storage storage = Storage::Cipher;
    bool active = true;
    ParseRules rules;
};

class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws SourceError naming the file and line of the first problem.
std::vector<ActSource> readManifest(const std::string& path);

}  // namespace sample_db
