// A large law database for benchmarks: one enciphered act of 100 chapters of 100
// sections (10,000 sections, about 25 MB of section text in deterministic
// pseudo-random words), and on request a second one ten times longer (1,000
// chapters of 100 sections), listed in the catalogue under the content key of
// the given installation settings.
#pragma once

#include <string>

#include "act_content.h"

namespace sample_db {

// The synthetic act's catalogue entry.
inline constexpr char kSyntheticCountry[] = "Synthetic Republic";
inline constexpr char kSyntheticAct[] = "Synthetic Statute of Benchmarks";
inline constexpr char kSyntheticTable[] = "jeqqa3qifp";
inline constexpr char kSyntheticKey[] = "NlIrTtfkbSh2Cde2wioV";

// The act ten times longer, in the same country.
inline constexpr char kScaleAct[] = "Synthetic Code of Scale";
inline constexpr char kScaleTable[] = "sc4le7mq2v";
inline constexpr char kScaleKey[] = "Wq7ZbLr0xTe5Kdu9Hsf2";

struct SyntheticShape {
    int chapters = 100;  // 1,000 for the act of scale
    int sectionsPerChapter = 100;
    int sectionBytes = 2230;  // a section's text is at least this long (about 2,500 on average)
};

// The act's tree (root, chapters, sections) and sections, titled actName. The
// same shape gives the same act.
ActContent syntheticAct(const SyntheticShape& shape, const std::string& actName = kSyntheticAct);

// Replaces the file dbPath with the synthetic database: the act of the given
// shape and, with withScaleAct, the act of scale. Throws core::SettingsError for
// a bad settings file and std::runtime_error when the file cannot be written.
void buildSyntheticDatabase(const std::string& settingsPath, const std::string& dbPath,
                            const SyntheticShape& shape = {}, bool withScaleAct = false);

}  // namespace sample_db
