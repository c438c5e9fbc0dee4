// The item under a point of the chapter tree, against the toolkit's own hit test.
#include "ui/tree_rows.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/treectrl.h>

#include <functional>
#include <string>
#include <vector>

#include "gui_test.h"

namespace {

struct TreeWindow {
    wxWeakRef<wxFrame> frame;
    wxTreeCtrl* tree;
    std::vector<wxTreeItemId> chapters;
    wxTreeItemId nested;  // a section of chapter 3 with parts of its own

    TreeWindow() {
        frame = new wxFrame(nullptr, wxID_ANY, "tree");
        tree = new wxTreeCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT);
        frame->SetClientSize(300, 400);
        const wxTreeItemId root = tree->AddRoot("Act");
        for (int c = 0; c < 30; ++c) {
            const wxTreeItemId chapter = tree->AppendItem(root, wxString::Format("Chapter %d", c));
            chapters.push_back(chapter);
            for (int s = 0; s < (c == 7 ? 0 : 20); ++s) {
                const wxTreeItemId section =
                    tree->AppendItem(chapter, wxString::Format("Section %d.%d", c, s));
                if (c == 3 && s == 5) {
                    nested = section;
                    for (int p = 0; p < 4; ++p)
                        tree->AppendItem(section, wxString::Format("Part %d", p));
                }
            }
        }
        tree->Expand(root);
        // Open chapters next to each other, one with an open section inside,
        // an empty one, and the last one; the others stay closed.
        for (int c : {0, 3, 4, 7, 29}) tree->Expand(chapters[c]);
        tree->Expand(nested);
        frame->Show();
        guitest::runEventsFor(std::chrono::milliseconds(200));
    }
    ~TreeWindow() { guitest::destroyWindow(frame); }

    // The points of a few columns, a little beyond each edge, that the two hit
    // tests answer differently: how many, and the first; empty when none.
    std::string disagreements() {
        int count = 0;
        std::string first;
        const wxSize size = tree->GetSize();
        for (int x : {-1, 0, 4, 20, 150, size.x, size.x + 1})
            for (int y = -3; y <= size.y + 3; ++y) {
                int flags = 0;
                const wxTreeItemId expected = tree->HitTest(wxPoint(x, y), flags);
                const wxTreeItemId got = ui::itemOnRow(*tree, wxPoint(x, y));
                if (got == expected) continue;
                if (count++ == 0)
                    first =
                        wxString::Format("(%d,%d): %s, not %s", x, y, nameOf(got), nameOf(expected))
                            .utf8_string();
            }
        return count == 0 ? std::string() : std::to_string(count) + " points, first " + first;
    }

    wxString nameOf(const wxTreeItemId& item) const {
        return item.IsOk() ? tree->GetItemText(item) : wxString("none");
    }
};

}  // namespace

TEST(TreeRowsTest, FindsTheItemTheToolkitsHitTestFinds) {
    TreeWindow window;
    const struct {
        const char* where;
        std::function<void()> change;
    } views[] = {
        {"top", [&] { window.tree->ScrollTo(window.tree->GetRootItem()); }},
        {"an open section's parts", [&] { window.tree->ScrollTo(window.nested); }},
        {"between closed chapters", [&] { window.tree->ScrollTo(window.chapters[20]); }},
        {"bottom", [&] { window.tree->ScrollTo(window.tree->GetLastChild(window.chapters[29])); }},
        // Closing chapters moves the rows below them up; the rows of a closed
        // chapter's sections are not shown, wherever they were before, and
        // below the last row there is none.
        {"after closing chapters, in a taller window",
         [&] {
             for (int c : {0, 3, 4, 29}) window.tree->Collapse(window.chapters[c]);
             window.frame->SetClientSize(300, 760);
             guitest::runEventsFor(std::chrono::milliseconds(100));
             window.tree->ScrollTo(window.tree->GetRootItem());
         }},
    };
    for (const auto& view : views) {
        view.change();
        guitest::runEventsFor(std::chrono::milliseconds(100));
        EXPECT_EQ(window.disagreements(), "") << view.where;
    }
}

TEST(TreeRowsTest, AnEmptyTreeHoldsNothing) {
    wxWeakRef<wxFrame> frame = new wxFrame(nullptr, wxID_ANY, "empty");
    auto* tree = new wxTreeCtrl(frame, wxID_ANY);
    frame->Show();
    guitest::runEventsFor(std::chrono::milliseconds(50));
    EXPECT_FALSE(ui::itemOnRow(*tree, wxPoint(10, 10)).IsOk());
    guitest::destroyWindow(frame);
}
