/*
 * Splits a text into paragraphs. Each raw line has its tabs expanded, its trailing blanks trimmed
 * and any "*" frame removed, and is then classed as a rule, a blank line or a text line with its
 * indent. Rules and blank lines close the current paragraph. A rule of "-" or "=" that directly
 * follows text marks that paragraph as underlined before it is closed.
 */
#include "paragraphs.h"

#include <sstream>

namespace sample_db {

namespace {
std::string expandTabs(const std::string& line) {
    std::string out;
    for (char c : line) {
        if (c == '\t')
            out.append(8 - out.size() % 8, ' ');
        else
            out += c;
    }
    return out;
}

std::string rightTrimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
    return s;
}

bool isRule(const std::string& line) {
    const auto first = line.find_first_not_of(' ');
    // A rule needs at least three characters after its indent, so "--" stays text.
    if (first == std::string::npos || line.size() - first < 3) return false;
    for (std::size_t i = first; i < line.size(); ++i)
        if (line[i] != '-' && line[i] != '=' && line[i] != '_' && line[i] != '*') return false;
    return true;
}

// A rule of "-" or "=" under a text line makes it a heading.
bool isUnderline(const std::string& line) {
    // Only rules reach this test; "- - -" counts as an underline, but a rule of "_" or "*" only
    // ends the paragraph.
    return line.find_first_not_of(" -") == std::string::npos ||
           line.find_first_not_of(" =") == std::string::npos;
}

// "*  text   *" -> "  text": the inside of a framed box.
std::string unframed(const std::string& line) {
    // A line of only "*" is excluded: it is the frame's top or bottom and is left as a rule.
    if (line.size() >= 2 && line.front() == '*' && line.back() == '*' && !isRule(line))
        return rightTrimmed(line.substr(1, line.size() - 2));
    return line;
}
}  // namespace

std::string Paragraph::joined() const {
    std::string out;
    for (const TextLine& line : lines) out += (out.empty() ? "" : " ") + line.text;
    return out;
}

std::vector<Paragraph> splitParagraphs(const std::string& text) {
    std::vector<Paragraph> paragraphs;
    Paragraph current;
    auto finish = [&] {
        // Empty paragraphs are dropped, so a run of blank lines or rules adds nothing.
        if (!current.lines.empty()) paragraphs.push_back(current);
        current = Paragraph();
    };
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        // Tabs are expanded before trimming, so the indent counts columns rather than characters.
        const std::string line = unframed(rightTrimmed(expandTabs(raw)));
        if (isRule(line)) {
            // The flag is set before finish so that it goes with the paragraph being closed; with
            // no lines, finish discards it.
            current.underlined = !current.lines.empty() && isUnderline(line);
            finish();
            continue;
        }
        const auto first = line.find_first_not_of(' ');
        if (first == std::string::npos) {
            finish();
            continue;
        }
        current.lines.push_back({static_cast<int>(first), line.substr(first)});
    }
    finish();
    return paragraphs;
}

}  // namespace sample_db
