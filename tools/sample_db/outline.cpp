#include "outline.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "paragraphs.h"

namespace sample_db {

namespace {
constexpr int kMaxHeadingIndent = 5;
constexpr int kCentredIndent = 10;
constexpr int kPageWidth = 68;

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }

// Whether a line opens an item of a list: "(a) ", "a) ", "A. ", "iv. ", "b. ".
bool opensListItem(const std::string& text) {
    std::size_t i = 0;
    const bool parenthesised = !text.empty() && text[0] == '(';
    if (parenthesised) ++i;
    const std::size_t start = i;
    if (i < text.size() && text[i] >= 'A' && text[i] <= 'Z' && !parenthesised) {
        ++i;
        return i + 1 < text.size() && text[i] == '.' && text[i + 1] == ' ';
    }
    while (i < text.size() && isLower(text[i])) ++i;
    const std::size_t letters = i - start;
    if (letters == 0 || i + 1 >= text.size() || text[i + 1] != ' ') return false;
    const bool roman = text.find_first_not_of("ivx", start) >= i;
    if (letters > 1 && (!roman || letters > 4)) return false;
    return text[i] == ')' || (text[i] == '.' && !parenthesised);
}

// Lines as paragraphs of text, a new one at each list item.
std::vector<std::string> textParagraphs(const std::vector<TextLine>& lines) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].text.empty()) continue;
        if (out.empty() || opensListItem(lines[i].text))
            out.push_back(lines[i].text);
        else
            out.back() += " " + lines[i].text;
    }
    return out;
}

// The heading number that starts a line ("1.8.1." -> {1, 8, 1}) and the rest of
// the line after it; an empty number when the line starts otherwise.
std::vector<int> leadingNumber(const std::string& line, std::string& numberText,
                               std::string& rest) {
    std::size_t end = 0;
    while (end < line.size() && (isDigit(line[end]) || line[end] == '.')) ++end;
    if (end == 0 || line[end - 1] != '.' || (end < line.size() && line[end] != ' ')) return {};
    numberText = line.substr(0, end - 1);
    const std::vector<int> number = parseNumber(numberText);
    if (number.empty()) return {};
    const auto restStart = line.find_first_not_of(' ', end);
    rest = restStart == std::string::npos ? "" : line.substr(restStart);
    return number;
}

// Whether number may come next after last: one step on at some depth, or a
// first child ("1" then "1.1" or "1.0.1").
bool followsNumbering(const std::vector<int>& last, const std::vector<int>& number) {
    if (last.empty()) return number.size() == 1 && number[0] <= 1;
    if (!(last < number)) return false;
    bool samePrefix = true;
    for (std::size_t i = 0; i < number.size(); ++i) {
        const bool known = samePrefix && i < last.size();
        if (number[i] > (known ? last[i] + 1 : 1)) return false;
        samePrefix = known && number[i] == last[i];
    }
    return true;
}

bool isPrefix(const std::vector<int>& prefix, const std::vector<int>& number) {
    return prefix.size() < number.size() &&
           std::equal(prefix.begin(), prefix.end(), number.begin());
}

// Whether every line of a short paragraph stands in the middle of a page of
// about 68 columns.
bool isCentred(const Paragraph& p) {
    return p.lines.size() <= 3 &&
           std::all_of(p.lines.begin(), p.lines.end(), [](const TextLine& line) {
               const int middle = line.indent * 2 + static_cast<int>(line.text.size());
               return line.indent >= kCentredIndent && std::abs(middle - kPageWidth) <= 8;
           });
}

// Whether the "." at text[at] ends a sentence: it ends the line or comes before
// a blank, and ends a word that is not a single letter and has no other "."
// ("U.S. GOVERNMENT" goes on).
bool endsSentence(const std::string& text, std::size_t at) {
    if (text[at] != '.' || (at + 1 < text.size() && text[at + 1] != ' ')) return false;
    const auto space = text.rfind(' ', at);
    const std::size_t wordStart = space == std::string::npos ? 0 : space + 1;
    const std::string word = text.substr(wordStart, at - wordStart);
    return word.size() > 1 && word.find('.') == std::string::npos;
}

// Splits a numbered heading's paragraph into its title and body lines.
std::string takeTitle(TitleStyle style, std::vector<TextLine>& lines) {
    std::string& first = lines[0].text;
    if (style == TitleStyle::None) return "";
    if (style == TitleStyle::Sentence) {
        if (first.rfind("\"", 0) == 0 || first.rfind("``", 0) == 0) {
            const std::string close = first[0] == '"' ? "\"" : "''";
            const auto end = first.find(close, close == "\"" ? 1 : 2);
            return end == std::string::npos ? "" : first.substr(0, end + close.size());
        }
        for (std::size_t i = 0; i < first.size(); ++i) {
            if (!endsSentence(first, i)) continue;
            const std::string title = first.substr(0, i + 1);
            const auto restStart = first.find_first_not_of(' ', i + 1);
            first = restStart == std::string::npos ? "" : first.substr(restStart);
            return title;
        }
        return "";
    }
    // TitleStyle::Line: the lines up to the first one indented further are the
    // title when they are one line, or two that do not end like a sentence.
    std::size_t head = 1;
    while (head < lines.size() && lines[head].indent <= lines[0].indent) ++head;
    const char lastChar = lines[head - 1].text.empty() ? '.' : lines[head - 1].text.back();
    const bool endsLikeText = std::string(".:;,").find(lastChar) != std::string::npos;
    if (head > 2 || (head == 2 && endsLikeText)) return "";
    std::string title;
    for (std::size_t i = 0; i < head; ++i) title += (i == 0 ? "" : " ") + lines[i].text;
    lines.erase(lines.begin(), lines.begin() + static_cast<long>(head));
    return title;
}

class OutlineBuilder {
public:
    explicit OutlineBuilder(const ParseRules& rules) : rules_(rules) {
        outline_.nodes.push_back(OutlineNode());
    }

    void take(const Paragraph& p) {
        const std::string text = p.joined();
        const auto rule = std::find_if(rules_.headings.begin(), rules_.headings.end(),
                                       [&](const HeadingRule& r) { return r.text == text; });
        if (rule != rules_.headings.end()) return takeMarker(*rule);
        if (takeNumbered(p)) return;
        if (p.underlined || isCentred(p)) return takeMarker({MarkerKind::Heading, text, ""});
        if (current_ < 0) current_ = add(container(), "", rules_.front);
        addText(textParagraphs(p.lines));
    }

    Outline result() { return std::move(outline_); }

private:
    int container() const { return groups_.empty() ? 0 : groups_.back(); }

    int add(int parent, const std::string& number, const std::string& title) {
        OutlineNode node;
        node.number = number;
        node.title = title;
        node.parent = parent;
        outline_.nodes.push_back(node);
        return static_cast<int>(outline_.nodes.size()) - 1;
    }

    void addText(const std::vector<std::string>& paragraphs) {
        auto& body = outline_.nodes[current_].paragraphs;
        body.insert(body.end(), paragraphs.begin(), paragraphs.end());
    }

    void takeMarker(const HeadingRule& rule) {
        const std::string& label = rule.label.empty() ? rule.text : rule.label;
        open_.clear();
        current_ = -1;
        switch (rule.kind) {
            case MarkerKind::Heading:
                current_ = add(container(), "", label);
                break;
            case MarkerKind::Part:
                groups_.assign(1, add(0, "", label));
                current_ = groups_.back();
                break;
            case MarkerKind::Subpart:
                if (groups_.size() > 1) groups_.pop_back();
                groups_.push_back(add(container(), "", label));
                current_ = groups_.back();
                break;
            case MarkerKind::End:
                groups_.clear();
                break;
        }
    }

    bool takeNumbered(const Paragraph& p) {
        std::string numberText, rest;
        const std::vector<int> number = leadingNumber(p.lines[0].text, numberText, rest);
        if (number.empty() || p.lines[0].indent > kMaxHeadingIndent ||
            !followsNumbering(last_, number))
            return false;
        last_ = number;
        while (!open_.empty() &&
               !isPrefix(parseNumber(outline_.nodes[open_.back()].number), number))
            open_.pop_back();
        std::vector<TextLine> lines = p.lines;
        lines[0].text = rest;
        const std::string title = takeTitle(rules_.titles, lines);
        current_ = add(open_.empty() ? container() : open_.back(), numberText, title);
        open_.push_back(current_);
        addText(textParagraphs(lines));
        return true;
    }

    const ParseRules& rules_;
    Outline outline_;
    std::vector<int> groups_;  // the open part and subpart
    std::vector<int> open_;    // the open numbered headings, outermost first
    std::vector<int> last_;    // the number of the last numbered heading
    int current_ = -1;         // the node that takes body text
};
}  // namespace

std::vector<int> parseNumber(const std::string& text) {
    std::vector<int> number;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('.', at);
        const std::string part = text.substr(at, end == std::string::npos ? end : end - at);
        if (part.empty() || part.size() > 4 || !std::all_of(part.begin(), part.end(), isDigit))
            return {};
        number.push_back(std::stoi(part));
        if (end == std::string::npos) break;
        at = end + 1;
        if (at == text.size()) return {};
    }
    return number;
}

Outline parseOutline(const std::string& text, const ParseRules& rules) {
    const std::vector<Paragraph> paragraphs = splitParagraphs(text);
    OutlineBuilder builder(rules);
    for (std::size_t i = std::min<std::size_t>(rules.skip, paragraphs.size());
         i < paragraphs.size(); ++i)
        builder.take(paragraphs[i]);
    return builder.result();
}

}  // namespace sample_db
