// Builds the sample law database the way real content is prepared: every table
// is written plain, then the preparation tools and bulk drivers encipher it.
#pragma once

#include <string>

#include "sample_acts.h"

namespace sample_db {

struct SampleOptions {
    std::string settingsPath;  // the installation settings: the content key
    SourceFolders folders;
    std::string outDir;  // receives misc.dat, JSON/ and asset/images/
    int manyActs = 0;    // copies of the first act added for benchmarks (many_acts.h)
};

// Replaces outDir/misc.dat (and the section files and images). Throws
// SourceError for bad or missing sources, core::SettingsError for a bad
// settings file and std::runtime_error when the output cannot be written.
void buildSampleDatabase(const SampleOptions& options);

// The text of src/core/preparation_lists.cpp for the manifest.
std::string preparationListsSource(const std::string& settingsPath, const SourceFolders& folders);

}  // namespace sample_db
