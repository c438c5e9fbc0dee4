// The sample acts read from their sources: the manifest, the licence texts and
// the act texts of our own.
#pragma once

#include <string>
#include <vector>

#include "act_content.h"
#include "manifest.h"

namespace sample_db {

struct SourceFolders {
    std::string sources;   // the data folder: sample/acts.txt, sample/*, images/*
    std::string licences;  // where the licence texts are (/usr/share/common-licenses)
};

struct SampleAct {
    ActSource source;
    ActContent content;
};

// The manifest's path under the data folder.
std::string manifestPath(const SourceFolders& folders);

// The path of an act's source text.
std::string sourcePath(const ActSource& act, const SourceFolders& folders);

// Every act of the manifest with its parsed text. Throws SourceError on a bad
// manifest, or naming every source file that cannot be read.
std::vector<SampleAct> loadSampleActs(const SourceFolders& folders);

}  // namespace sample_db
