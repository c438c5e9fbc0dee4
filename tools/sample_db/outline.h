// Reads a plain-text legal document into an outline of headings and body text.
//
// A numbered heading ("2.", "1.8.1.") starts a paragraph, is indented at most
// five columns and follows the numbering so far (so "7." wrapped to the start
// of a line inside section 5 stays text). It goes under the open heading whose
// number is a prefix of its own ("1.8.1" under "1.8"; "1.0.1" under "1" when
// there is no "1.0"). Un-numbered headings are centred paragraphs, underlined
// paragraphs and the paragraphs that the rules name; a rule may also make one
// open a group (a part) of what follows, or close the groups.
#pragma once

#include <string>
#include <vector>

namespace sample_db {

// Where a numbered heading's title is.
enum class TitleStyle {
    Line,      // the heading's own line(s) ("0. Definitions."); a heading that runs
               // on into a sentence has no title
    Sentence,  // its first sentence ("2. Grant of License. Subject to ..."), or
               // a quoted term that starts it ("1.1. "Contributor" means ...")
    None,      // none: the whole paragraph is text ("0. This License applies ...")
};

enum class MarkerKind {
    Heading,  // an un-numbered heading
    Part,     // an un-numbered heading that groups what follows, up to the next part
    Subpart,  // a group inside the open part
    End,      // closes the open groups; left out itself
};

struct HeadingRule {
    MarkerKind kind = MarkerKind::Heading;
    std::string text;   // the paragraph's text, its lines joined with single spaces
    std::string label;  // shown instead of text when not empty
};

struct ParseRules {
    int skip = 1;                    // leading paragraphs left out (the document's title)
    std::string front = "Preamble";  // label of the text before the first heading
    TitleStyle titles = TitleStyle::Line;
    std::vector<HeadingRule> headings;
};

// One node of the outline. Body paragraphs are plain text; a paragraph of the
// form "[image: name]" stands for a picture of that name.
struct OutlineNode {
    std::string number;  // "1.8.1" for a numbered heading, "" otherwise
    std::string title;   // "" when the heading has none
    std::vector<std::string> paragraphs;
    int parent = -1;  // -1 for the root
};

// Node 0 is the root; the rest follow in document order, each after its parent.
struct Outline {
    std::vector<OutlineNode> nodes;
};

Outline parseOutline(const std::string& text, const ParseRules& rules);

// "1.8.1" -> {1, 8, 1}; empty when text is not such a number.
std::vector<int> parseNumber(const std::string& text);

}  // namespace sample_db
