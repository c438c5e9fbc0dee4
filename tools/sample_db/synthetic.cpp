/*
 * Makes the benchmark acts' content from a fixed pseudo-random word stream and writes them to a
 * new database. syntheticAct builds the tree and section texts. buildSyntheticDatabase adds a
 * catalogue row for each act and writes its tables, with every text enciphered under that act's
 * own key. A new Words instance starts from the same seed on each syntheticAct call, so the same
 * shape always gives the same text. The act of scale begins with the same words as the smaller
 * act.
 */
#include "synthetic.h"

#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/law_keys.h"
#include "driver_lists.h"
#include "easyencrypt/encrypt.h"
#include "law_tables.h"

namespace sample_db {

namespace {
constexpr const char* kWords[] = {
    "act",       "authority", "by",       "claim",     "council",   "court",      "duty",
    "enactment", "for",       "holder",   "in",        "licence",   "minister",   "notice",
    "of",        "order",     "person",   "provision", "record",    "regulation", "right",
    "section",   "shall",     "subject",  "the",       "to",        "tribunal",   "under",
    "where",     "within",    "written",  "year",      "appeal",    "consent",    "deposit",
    "district",  "exemption", "fee",      "inspector", "liability", "may",        "member",
    "office",    "penalty",   "property", "public",    "register",  "service",    "term",
    "transfer",  "trust",     "any",      "each",      "other",     "such",       "that",
    "without",   "and",       "or",       "not",       "is",        "be",         "an",
    "a"};
constexpr std::uint32_t kWordCount = sizeof kWords / sizeof kWords[0];

// A small, fixed generator (xorshift32): the same text on every machine.
class Words {
public:
    std::uint32_t next(std::uint32_t bound) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The modulo keeps the result in [0, bound); bound must not be zero.
        return state_ % bound;
    }
    std::string sentence(int words) {
        std::string out;
        for (int i = 0; i < words; ++i)
            out += (i == 0 ? "" : " ") + std::string(kWords[next(kWordCount)]);
        // Every entry of kWords starts with a lowercase letter, so this makes the first letter a
        // capital.
        out[0] = static_cast<char>(out[0] - 'a' + 'A');
        return out + ".";
    }

private:
    std::uint32_t state_ = 2463534242u;
};
}  // namespace

ActContent syntheticAct(const SyntheticShape& shape, const std::string& actName) {
    Words words;
    ActContent act;
    // Each node holds a title, a level, the parent node's index, and the index of its text in
    // act.sections, or -1 for nodes without text. The root has no parent.
    act.nodes.push_back({actName, 0, -1, -1});
    for (int c = 1; c <= shape.chapters; ++c) {
        const std::string chapterNo = std::to_string(c);
        const std::string chapterName = words.sentence(4);
        const int chapterNode = static_cast<int>(act.nodes.size());
        act.nodes.push_back({chapterNo + ". " + chapterName, 1, 0, -1});
        for (int s = 1; s <= shape.sectionsPerChapter; ++s) {
            SectionText section{
                chapterNo, chapterName, chapterNo + "." + std::to_string(s), words.sentence(5), {}};
            std::size_t size = 0;
            // Paragraphs are added until the section reaches sectionBytes, counting the <p></p>
            // tags. Each paragraph holds 4 to 9 sentences of 6 to 19 words, so a section
            // overshoots the bound by part of a paragraph, and a bound of zero leaves it with no
            // text.
            while (size < static_cast<std::size_t>(shape.sectionBytes)) {
                std::string paragraph;
                for (int n = 4 + static_cast<int>(words.next(6)); n > 0; --n)
                    paragraph += (paragraph.empty() ? "" : " ") +
                                 words.sentence(6 + static_cast<int>(words.next(14)));
                section.html.push_back("<p>" + paragraph + "</p>");
                size += section.html.back().size();
            }
            act.nodes.push_back({section.actId + ". " + section.sectionName, 2, chapterNode,
                                 static_cast<int>(act.sections.size())});
            act.sections.push_back(std::move(section));
        }
    }
    return act;
}

void buildSyntheticDatabase(const std::string& settingsPath, const std::string& dbPath,
                            const SyntheticShape& shape, bool withScaleAct) {
    const std::string contentKey =
        core::getDefaultLawName(core::loadInstallationSettings(settingsPath));
    // Removing the file first makes SqlWriter create a new database and not add to an old one.
    std::filesystem::remove(dbPath);
    SqlWriter db(dbPath);
    createCommonTables(db);
    struct Entry {
        const char* name;
        const char* table;
        const char* key;
        SyntheticShape shape;
    };
    std::vector<Entry> acts = {{kSyntheticAct, kSyntheticTable, kSyntheticKey, shape}};
    // The act of scale has 1,000 chapters of 100 sections and the default section size, whatever
    // shape was passed.
    if (withScaleAct) acts.push_back({kScaleAct, kScaleTable, kScaleKey, {1000, 100, 2230}});
    std::int64_t srNo = 1;
    for (const Entry& entry : acts) {
        // Catalogue country and name are enciphered with the installation's content key. The table
        // name stays plain and the act key is stored in the form storedKeyOf gives it.
        addCatalogueRow(db, {srNo++, easyencrypt::encrypt(kSyntheticCountry, contentKey),
                             easyencrypt::encrypt(entry.name, contentKey), entry.table,
                             storedKeyOf(entry.key, contentKey), true});
        // The codec captures a local copy of the key, so each act's texts are enciphered with that
        // act's own key.
        const std::string actKey = entry.key;
        writeActTables(
            db, entry.table, syntheticAct(entry.shape, entry.name),
            [&actKey](const std::string& text) { return easyencrypt::encrypt(text, actKey); });
    }
    db.commit();
}

}  // namespace sample_db
