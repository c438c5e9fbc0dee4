// The section files of an act whose texts are merged from the "JSON" folder.
#pragma once

#include <string>
#include <vector>

#include "act_content.h"

namespace sample_db {

// One file name per section: "<table>_<SrNo>.htm" for a numbered section;
// ".htm" (no file, the text stays in Description) for the others.
std::vector<std::string> sectionFileNames(const std::string& table, const ActContent& act);

// Writes the files into folder: one HTML paragraph a line, so that the lines
// joined with nothing between them give the section's Description. Throws
// std::runtime_error when a file cannot be written.
void writeSectionFiles(const std::string& folder, const ActContent& act,
                       const std::vector<std::string>& fileNames);

}  // namespace sample_db
