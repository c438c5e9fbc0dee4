/*
 * Turns an Outline into an act's tree and section rows. TreeWriter first indexes each outline
 * node's children, then walks them depth first from the root. It appends TreeNodes in tree order
 * and a SectionText for each leaf, referring to parents and sections by index. The free functions
 * then read the finished ActContent to derive the level map, the per-level group lists and the
 * leaf-to-section pairs the tree tables store. paragraphHtml escapes plain text or turns an image
 * marker into an img tag.
 */
#include "act_content.h"

#include <algorithm>

namespace sample_db {

namespace {
// &, < and > become entities one character at a time. Every other character is copied unchanged.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// A short title for a numbered section that has none: its first words.
std::string leadOf(const OutlineNode& node) {
    // Each step finds the next space after the last one, so after eight steps at is the eighth
    // space. "a b c d e f g h i j" cuts at index 15 to "a b c d e f g h ...". Text with eight or
    // fewer words has no eighth space and is returned whole.
    constexpr int kWords = 8;
    if (!node.title.empty() || node.paragraphs.empty()) return node.title;
    const std::string& text = node.paragraphs.front();
    std::size_t at = 0;
    for (int word = 0; word < kWords && at != std::string::npos; ++word)
        at = text.find(' ', at + 1);
    return at == std::string::npos ? text : text.substr(0, at) + " ...";
}

// Number "3" with title "Arrest" gives "3. Arrest", an untitled "3" gives "3.", and an unnumbered
// node gives just its title.
std::string labelOf(const OutlineNode& node) {
    const std::string title = leadOf(node);
    if (node.number.empty()) return title;
    return node.number + "." + (title.empty() ? "" : " " + title);
}

class TreeWriter {
public:
    TreeWriter(const Outline& outline, ActContent& act) : outline_(outline), act_(act) {
        // Outline node 0 is taken as the root. Every other node lists itself under its parent, so
        // children keep outline order.
        children_.resize(outline.nodes.size());
        for (std::size_t i = 1; i < outline.nodes.size(); ++i)
            children_[outline.nodes[i].parent].push_back(static_cast<int>(i));
    }

    void write(const std::string& title) {
        // The act root always sits at index 0 with level 0. The children of outline root 0 each
        // start their own chapter.
        act_.nodes.push_back({title, 0, -1, -1});
        for (int child : children_[0]) writeNode(child, 0, child);
    }

private:
    void writeNode(int id, int parent, int chapter) {
        const OutlineNode& node = outline_.nodes[id];
        // Positions are kept as indexes rather than references because the push_backs below may
        // reallocate act_.nodes.
        const int level = act_.nodes[parent].level + 1;
        const int self = static_cast<int>(act_.nodes.size());
        act_.nodes.push_back({labelOf(node), level, parent, -1});
        if (children_[id].empty()) {
            act_.nodes[self].section = addSection(node, chapter);
            return;
        }
        // A branch with its own text gets a first leaf one level deeper, with the same label,
        // holding that text. The branch itself stays without a section.
        if (!node.paragraphs.empty())
            act_.nodes.push_back({labelOf(node), level + 1, self, addSection(node, chapter)});
        for (int child : children_[id]) writeNode(child, self, chapter);
    }

    // Takes the chapter's number and short title from the top-level heading the walk started at. A
    // section without paragraphs gets its label as its only paragraph.
    int addSection(const OutlineNode& node, int chapter) {
        const OutlineNode& top = outline_.nodes[chapter];
        SectionText section{top.number, leadOf(top), node.number, leadOf(node), {}};
        if (node.paragraphs.empty()) section.html.push_back(paragraphHtml(labelOf(node)));
        for (const std::string& p : node.paragraphs) section.html.push_back(paragraphHtml(p));
        act_.sections.push_back(section);
        return static_cast<int>(act_.sections.size()) - 1;
    }

    const Outline& outline_;
    ActContent& act_;
    std::vector<std::vector<int>> children_;
};
}  // namespace

// Joins the paragraphs with nothing between them, so "<p>a</p>" and "<p>b</p>" give
// "<p>a</p><p>b</p>".
std::string SectionText::description() const {
    std::string out;
    for (const std::string& p : html) out += p;
    return out;
}

std::string paragraphHtml(const std::string& text) {
    const std::string open = "[image: ";
    // back() is reached only after the prefix matched, so text is non-empty there. "[image:
    // x.png]" becomes an img whose src is the prefix plus "x.png".
    if (text.rfind(open, 0) == 0 && text.back() == ']')
        return "<p><img src=\"" + std::string(kImageUrlPrefix) +
               escaped(text.substr(open.size(), text.size() - open.size() - 1)) + "\"></p>";
    return "<p>" + escaped(text) + "</p>";
}

ActContent buildActContent(const Outline& outline, const std::string& title) {
    ActContent act;
    // The writer only holds references to outline and act, so it is a temporary that is gone
    // before act is returned.
    TreeWriter(outline, act).write(title);
    return act;
}

// Levels in tree order joined by commas: root, chapter, two leaves, then another chapter give
// "0,1,2,2,1".
std::string levelMap(const ActContent& act) {
    std::string out;
    for (const TreeNode& node : act.nodes)
        out += (out.empty() ? "" : ",") + std::to_string(node.level);
    return out;
}

std::vector<std::string> groupLists(const ActContent& act) {
    int deepest = 0;
    for (const TreeNode& node : act.nodes) deepest = std::max(deepest, node.level);
    // One entry per level, listing only branch nodes. The deepest level holds only leaves, so its
    // entry is empty unless the tree is just the root.
    std::vector<std::string> lists(deepest + 1);
    for (std::size_t i = 0; i < act.nodes.size(); ++i) {
        if (act.nodes[i].section >= 0) continue;
        std::string& list = lists[act.nodes[i].level];
        list += (list.empty() ? "" : ",") + std::to_string(i);
    }
    return lists;
}

std::vector<std::pair<int, int>> leafSections(const ActContent& act) {
    std::vector<std::pair<int, int>> pairs;
    for (std::size_t i = 0; i < act.nodes.size(); ++i)
        if (act.nodes[i].section >= 0)
            pairs.emplace_back(static_cast<int>(i), act.nodes[i].section + 1);
    return pairs;
}

}  // namespace sample_db
