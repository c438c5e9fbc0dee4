// A large law database for benchmarks: one enciphered act of 100 chapters of 100
// sections (10,000 sections, about 25 MB of section text in deterministic
// pseudo-random words), listed in the catalogue under the content key of the
// given installation settings.
#pragma once

#include <string>

#include "act_content.h"

namespace sample_db {

// The synthetic act's catalogue entry.
inline constexpr char kSyntheticCountry[] = "Synthetic Republic";
inline constexpr char kSyntheticAct[] = "Synthetic Statute of Benchmarks";
inline constexpr char kSyntheticTable[] = "jeqqa3qifp";
inline constexpr char kSyntheticKey[] = "NlIrTtfkbSh2Cde2wioV";

struct SyntheticShape {
    int chapters = 100;
    int sectionsPerChapter = 100;
    int sectionBytes = 2230;  // a section's text is at least this long (about 2,500 on average)
};

// The act's tree (root, chapters, sections) and sections. The same shape gives
// the same act.
ActContent syntheticAct(const SyntheticShape& shape);

// Replaces the file dbPath with the synthetic database. Throws
// core::SettingsError for a bad settings file and std::runtime_error when the
// file cannot be written.
void buildSyntheticDatabase(const std::string& settingsPath, const std::string& dbPath,
                            const SyntheticShape& shape = {});

}  // namespace sample_db
