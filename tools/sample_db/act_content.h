// An act as its tables hold it: the chapter tree in tree order and one section
// (act-table row) per leaf.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "outline.h"

namespace sample_db {

// Where section pictures are found by the page view.
inline constexpr char kImageUrlPrefix[] = "file:///android_asset/images/";

struct SectionText {
    std::string chapterNo;          // the number of the top-level heading it is in ("" without one)
    std::string chapterName;        // that heading's title
    std::string actId;              // the section's own number ("" without one)
    std::string sectionName;        // its title
    std::vector<std::string> html;  // its paragraphs as HTML, one element each

    // The Description column: the paragraphs with nothing between them.
    std::string description() const;
};

struct TreeNode {
    std::string label;
    int level = 0;     // 0 for the root
    int parent = -1;   // index of the parent node, -1 for the root
    int section = -1;  // index into sections for a leaf, -1 for a branch
};

struct ActContent {
    std::vector<TreeNode> nodes;  // node 0 is the root (the act's title)
    std::vector<SectionText> sections;
};

// The tree of an outline under a root labelled title. A heading that has both
// text and headings under it keeps its text in a first leaf of its own; a leaf
// with no text shows its label as text.
ActContent buildActContent(const Outline& outline, const std::string& title);

// A paragraph of plain text as HTML ("[image: name]" as a picture).
std::string paragraphHtml(const std::string& text);

// The tree tables' values: the level map (UIMap), the group list of each level
// 0..deepest (UIFancyAdapter) and the (CaseID, SectionId) pairs of the leaves
// (ActMap), where a section's SrNo is its index + 1.
std::string levelMap(const ActContent& act);
std::vector<std::string> groupLists(const ActContent& act);
std::vector<std::pair<int, int>> leafSections(const ActContent& act);

}  // namespace sample_db
