// Reading an act's chapter-tree rows and its section rows, in the form shown.
#pragma once

#include <string>
#include <vector>

#include "core/chapter_tree.h"
#include "core/page_template.h"

namespace core {

// The act's UICase rows in stored order: column 0 as the id, column 1 as the
// label (treeLabel). A table that cannot be read gives no rows.
std::vector<TreeRow> readTreeRows(const std::string& dbPath, const std::string& table,
                                  const std::string& actKey);

// The five texts of the section rows to show: the act-table row whose SrNo is
// number (directly), or the row that the act's ActMap maps the UICase row
// numbered number to. Deciphered and reduced to ASCII unless the act is plain.
// Normally one row; none when a link is missing.
std::vector<SectionTexts> readSectionRows(const std::string& dbPath, const std::string& table,
                                          int number, bool directly, const std::string& actKey);

}  // namespace core
