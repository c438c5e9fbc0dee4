// Many acts for benchmarks: the sample database grown by copies of one of its
// acts, each copy with tables of its own (five per act, as real acts have), all
// in a country of their own.
#pragma once

#include <string>

namespace sample_db {

// The country of the copies, and the shown name of copy n (from 1).
inline constexpr char kManyActsCountry[] = "Republic of Many Acts";
std::string manyActsName(int n);

// Adds `copies` copies of the act of the catalogue's first row to the database
// at dbPath. A copy's tables hold the same rows and the same key value, so it
// reads as the act does. Throws std::runtime_error when the file cannot be
// read or written.
void addCopiesOfFirstAct(const std::string& dbPath, const std::string& contentKey, int copies);

}  // namespace sample_db
