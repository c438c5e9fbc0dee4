// Building the chapter tree from whatever an act's tree tables hold. Input lines:
// the level map (a comma list, as the View step cuts it), the group lists
// separated by "|", then one UICase row per line: its id, a blank, its stored
// label (deciphered with a fixed act key for odd ids, as stored for even ones).
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/byte_strings.h"
#include "core/chapter_tree.h"
#include "fuzz_support.h"

namespace {
const std::string kActKey = "Kq7Lw2";

std::vector<std::string> lines(const std::string& text, char separator) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == separator)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

core::TreeRow parseRow(const std::string& line) {
    const long long id = std::strtoll(line.c_str(), nullptr, 10);
    const std::size_t blank = line.find(' ');
    const std::string stored = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    const int clamped = static_cast<int>(id < INT_MIN ? INT_MIN : id > INT_MAX ? INT_MAX : id);
    return {clamped, core::treeLabel(stored, clamped % 2 == 0, kActKey)};
}

// The level code of a row: 0..6, or -1 for a row the map does not place.
int levelOf(int id, const std::vector<std::string>& levelMap) {
    if (id < 0 || static_cast<std::size_t>(id) >= levelMap.size()) return -1;
    std::string code = levelMap[static_cast<std::size_t>(id)];
    core::trim(code);
    return code.size() == 1 && code[0] >= '0' && code[0] <= '6' ? code[0] - '0' : -1;
}

// Whether a group list, as a whole trimmed, has an item equal to the id.
bool lists(std::string list, int id) {
    core::trim(list);
    for (const std::string& item : lines(list, ','))
        if (item == std::to_string(id)) return true;
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::fields(fuzz::bytes(data, size), '\n', 3);
    const std::vector<std::string> levelMap = core::explode(parts[0], ',');
    const std::vector<std::string> groupLists =
        parts[1].empty() ? std::vector<std::string>() : lines(parts[1], '|');
    std::vector<core::TreeRow> rows;
    if (!parts[2].empty())
        for (const std::string& line : lines(parts[2], '\n')) rows.push_back(parseRow(line));

    const std::vector<core::TreeNode> nodes = core::buildChapterTree(rows, levelMap, groupLists);

    // Every row becomes one node, in order, under one root.
    fuzz::require(nodes.size() == rows.size(), "a row was lost or added");
    std::vector<int> depth(nodes.size(), 0);
    std::vector<bool> hasChildren(nodes.size(), false);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        fuzz::require(nodes[i].id == rows[i].id && nodes[i].label == rows[i].label,
                      "a node is not its row");
        if (i == 0) {
            fuzz::require(nodes[i].parent == -1, "the first node is not the root");
            continue;
        }
        const int parent = nodes[i].parent;
        fuzz::require(parent >= 0 && static_cast<std::size_t>(parent) < i,
                      "a parent that is not an earlier node");
        depth[i] = depth[static_cast<std::size_t>(parent)] + 1;
        hasChildren[static_cast<std::size_t>(parent)] = true;
        // A row goes no deeper than its level; unplaced rows and a second root
        // go right under the root.
        const int level = levelOf(rows[i].id, levelMap);
        fuzz::require(depth[i] <= (level >= 1 ? level : 1), "a node deeper than its level");
    }
    // Only the root and rows that their level's group list names open a branch.
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        if (!hasChildren[i]) continue;
        const int level = levelOf(rows[i].id, levelMap);
        fuzz::require(level >= 1 && static_cast<std::size_t>(level) < groupLists.size() &&
                          lists(groupLists[static_cast<std::size_t>(level)], rows[i].id),
                      "a branch that its group list does not name");
    }
    return 0;
}
