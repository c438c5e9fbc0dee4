/*
 * Names and writes the per-section HTML files for acts whose texts are stored as files. Call
 * sectionFileNames first and pass its result to writeSectionFiles, which reads the names by
 * section index.
 */
#include "section_files.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace sample_db {

std::vector<std::string> sectionFileNames(const std::string& table, const ActContent& act) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < act.sections.size(); ++i) {
        if (act.sections[i].actId.empty()) {
            names.push_back(".htm");
            continue;
        }
        char srNo[24];
        // The number is the section's position among all sections, unnumbered ones included: the
        // third section of table "t" gives "t_003.htm".
        std::snprintf(srNo, sizeof srNo, "%03zu", i + 1);
        names.push_back(table + "_" + srNo + ".htm");
    }
    return names;
}

void writeSectionFiles(const std::string& folder, const ActContent& act,
                       const std::vector<std::string>& fileNames) {
    // fileNames must have an entry for every section, as the list from sectionFileNames for the
    // same act does.
    for (std::size_t i = 0; i < act.sections.size(); ++i) {
        if (fileNames[i] == ".htm") continue;
        const std::string path = folder + "/" + fileNames[i];
        std::ofstream out(path, std::ios::binary);
        for (const std::string& paragraph : act.sections[i].html) out << paragraph << '\n';
        // Flushing before the check makes a failed write show up here and not be lost when the
        // stream closes.
        if (!out.flush()) throw std::runtime_error(path + ": cannot be written");
    }
}

}  // namespace sample_db
