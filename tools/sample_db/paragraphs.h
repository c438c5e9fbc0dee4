// A plain-text document as paragraphs of lines: the first step of reading a
// licence or act text into an outline.
#pragma once

#include <string>
#include <vector>

namespace sample_db {

struct TextLine {
    int indent = 0;    // leading columns, tabs counted to the next multiple of eight
    std::string text;  // the line without its leading and trailing blanks
};

struct Paragraph {
    std::vector<TextLine> lines;
    bool underlined = false;  // a line of "-" or "=" came right after it

    // The lines joined with single spaces.
    std::string joined() const;
};

// Splits text at blank lines. Frames of "*" around a box are taken off, and
// lines made only of "-", "=", "_" or "*" count as blank; one of "-" or "="
// right under a text line underlines that line's paragraph.
std::vector<Paragraph> splitParagraphs(const std::string& text);

}  // namespace sample_db
