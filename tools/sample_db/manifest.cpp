/*
 * Reads the act manifest line by line into ActSource records. Blank lines and lines starting with
 * "#" are skipped, each "[act]" line opens a new record, and every other line must be "name =
 * value" and sets a field of the latest record. A record is checked only when the next "[act]"
 * opens or the file ends, so the checks see all of its settings. The first problem throws
 * SourceError naming the path and a line number, and stops the whole read.
 */
#include "manifest.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>

#include "core/act_structure.h"

namespace sample_db {

namespace {
// Strips blanks, tabs and carriage returns at both ends; a string made only of these gives "".
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool isAsciiPrintable(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

bool isLowerAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
bool isAlnum(char c) { return isLowerAlnum(c) || (c >= 'A' && c <= 'Z'); }

// "Terms => Conditions" gives the text "Terms" and the label "Conditions". Without "=>" the whole
// value is the text and the label stays empty, so the text itself is shown.
HeadingRule headingRule(MarkerKind kind, const std::string& value) {
    const auto arrow = value.find("=>");
    if (arrow == std::string::npos) return {kind, value, ""};
    return {kind, trimmed(value.substr(0, arrow)), trimmed(value.substr(arrow + 2))};
}

class ManifestReader {
public:
    explicit ManifestReader(std::string path) : path_(std::move(path)) {}

    std::vector<ActSource> read() {
        std::ifstream in(path_);
        if (!in) throw SourceError(path_ + ": cannot be read");
        std::string line;
        while (std::getline(in, line)) {
            ++lineNo_;
            line = trimmed(line);
            // The "#" must start the trimmed line; a "#" later in a line stays part of the value.
            if (line.empty() || line[0] == '#') continue;
            if (line == "[act]") {
                // The previous act is checked before the new one is appended, while it is still
                // acts_.back().
                finishAct();
                acts_.emplace_back();
                // Kept so that finishAct can report this act's problems at its "[act]" line rather
                // than at the line that closed it.
                actLine_ = lineNo_;
                continue;
            }
            // The split is at the first "=", so a value may contain "=" itself: "heading = A => B"
            // gives the name "heading" and the value "A => B".
            const auto eq = line.find('=');
            if (eq == std::string::npos) fail("expected \"name = value\" or [act]");
            if (acts_.empty()) fail("a setting before the first [act]");
            set(trimmed(line.substr(0, eq)), trimmed(line.substr(eq + 1)));
        }
        // The last act has no following "[act]" to close it, so it is checked here.
        finishAct();
        if (acts_.empty()) throw SourceError(path_ + ": no act");
        return acts_;
    }

private:
    // lineNo_ is normally the line just read, but finishAct points it at the act's "[act]" line
    // while it checks that act.
    [[noreturn]] void fail(const std::string& problem) const {
        throw SourceError(path_ + ":" + std::to_string(lineNo_) + ": " + problem);
    }

    void set(const std::string& name, const std::string& value) {
        ActSource& act = acts_.back();
        auto& headings = act.rules.headings;
        // The map is rebuilt on each call, and its lambdas capture act and value by reference, so
        // they are valid only within this call. A repeated setting overwrites the earlier one,
        // except heading, part, subpart and end, which append rules in file order.
        const std::map<std::string, std::function<void()>> setters = {
            {"table", [&] { act.table = value; }},
            {"country", [&] { act.country = value; }},
            {"name", [&] { act.name = value; }},
            {"key", [&] { act.key = value; }},
            {"licence", [&] { act.licence = value; }},
            {"text", [&] { act.textFile = value; }},
            {"store", [&] { act.storage = storageOf(value); }},
            {"active", [&] { act.active = flagOf(value); }},
            {"skip", [&] { act.rules.skip = countOf(value); }},
            {"front", [&] { act.rules.front = value; }},
            {"titles", [&] { act.rules.titles = titleStyleOf(value); }},
            {"heading", [&] { headings.push_back(headingRule(MarkerKind::Heading, value)); }},
            {"part", [&] { headings.push_back(headingRule(MarkerKind::Part, value)); }},
            {"subpart", [&] { headings.push_back(headingRule(MarkerKind::Subpart, value)); }},
            {"end", [&] { headings.push_back(headingRule(MarkerKind::End, value)); }},
        };
        const auto setter = setters.find(name);
        // Unknown names throw rather than being ignored.
        if (setter == setters.end()) fail("unknown setting \"" + name + "\"");
        setter->second();
    }

    Storage storageOf(const std::string& value) const {
        if (value == "cipher") return Storage::Cipher;
        if (value == "files") return Storage::Files;
        if (value == "plain") return Storage::Plain;
        fail("store is cipher, files or plain");
    }
    bool flagOf(const std::string& value) const {
        if (value != "0" && value != "1") fail("expected 0 or 1");
        return value == "1";
    }
    // Only one or two digits are accepted, so the result is 0 to 99; signs and blanks are rejected
    // and std::stoi cannot overflow.
    int countOf(const std::string& value) const {
        if (value.empty() || value.size() > 2 ||
            !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
            fail("expected a small number");
        return std::stoi(value);
    }
    TitleStyle titleStyleOf(const std::string& value) const {
        if (value == "line") return TitleStyle::Line;
        if (value == "sentence") return TitleStyle::Sentence;
        if (value == "none") return TitleStyle::None;
        fail("titles is line, sentence or none");
    }

    // Checks the act read last; its problems are reported at its [act] line.
    void finishAct() {
        if (acts_.empty()) return;
        const ActSource& act = acts_.back();
        // The current line is saved and lineNo_ is moved to the act's "[act]" line for the checks
        // below. It is restored only when every check passes, since a failure throws.
        const int at = lineNo_;
        lineNo_ = actLine_;
        if (act.table.size() != 10 ||
            !std::all_of(act.table.begin(), act.table.end(), isLowerAlnum))
            fail("table is ten lower-case letters or digits");
        if (act.key.size() < 8 || !std::all_of(act.key.begin(), act.key.end(), isAlnum))
            fail("key is at least eight letters or digits");
        if (act.country.empty() || act.name.empty() || !isAsciiPrintable(act.country) ||
            !isAsciiPrintable(act.name))
            fail("country and name are ASCII text");
        // Exactly one of licence and text must be given: both set or both empty fails.
        if (act.licence.empty() == act.textFile.empty()) fail("give either licence or text");
        if ((act.storage == Storage::Plain) != core::isPlainActTable(act.table))
            fail("an act is stored plain exactly when its table is one of the plain tables");
        // The loop stops before the last element, so the act is compared only with the acts before
        // it.
        for (std::size_t i = 0; i + 1 < acts_.size(); ++i)
            if (acts_[i].table == act.table) fail("table " + act.table + " is used twice");
        lineNo_ = at;
    }

    std::string path_;
    std::vector<ActSource> acts_;
    int lineNo_ = 0;
    int actLine_ = 0;
};
}  // namespace

std::vector<ActSource> readManifest(const std::string& path) { return ManifestReader(path).read(); }

}  // namespace sample_db
