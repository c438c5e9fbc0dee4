/*
 * Loads each act listed in the manifest together with its outline-built content. sourcePath takes
 * the licence file from the licences folder when a licence is set, and otherwise the text file
 * from the sources folder. Every readable source is parsed with its act's rules, and the
 * unreadable ones are reported together at the end.
 */
#include "sample_acts.h"

#include <fstream>
#include <iterator>

namespace sample_db {

std::string manifestPath(const SourceFolders& folders) {
    return folders.sources + "/sample/acts.txt";
}

std::string sourcePath(const ActSource& act, const SourceFolders& folders) {
    return act.licence.empty() ? folders.sources + "/" + act.textFile
                               : folders.licences + "/" + act.licence;
}

std::vector<SampleAct> loadSampleActs(const SourceFolders& folders) {
    std::vector<SampleAct> acts;
    std::string missing;
    for (const ActSource& source : readManifest(manifestPath(folders))) {
        const std::string path = sourcePath(source, folders);
        std::ifstream in(path, std::ios::binary);
        // An unreadable file is noted and the loop goes on, so a single error lists every missing
        // path.
        if (!in) {
            missing += "\n  " + path;
            continue;
        }
        // The whole file is read as bytes, opened in binary mode so that line endings are kept as
        // they are.
        const std::string text(std::istreambuf_iterator<char>(in), {});
        acts.push_back({source, buildActContent(parseOutline(text, source.rules), source.name)});
    }
    if (!missing.empty())
        throw SourceError("these source texts cannot be read:" + missing +
                          "\n(the licence texts come with Debian's base-files package)");
    return acts;
}

}  // namespace sample_db
