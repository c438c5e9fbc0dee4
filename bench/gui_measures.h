// The figures of the main window, in milliseconds, one comparison per run with
// both sides measured in the same run.
#pragma once

#include <wx/webview.h>

#include <string>
#include <vector>

#include "main_window.h"

namespace bench {

// Where a synthetic act is and how to read it.
struct SyntheticAct {
    std::string dbPath;
    std::string table;
    std::string actKey;
    std::string name;  // as the act box shows it
};

struct Comparison {
    double ours;
    double baseline;
};

// The View step on the synthetic act (press to return: reads, decipher, tree
// build, append to the tree control) beside its floor: a raw SQLite read of its
// UICase rows plus the same labels appended to a bare tree control (frozen,
// root expanded, thawed). With a large act, scale receives per run the View
// step on it beside the View step on act.
std::vector<Comparison> measureViewStep(MainWindow& window, const SyntheticAct& act,
                                        const SyntheticAct* large, int runs,
                                        std::vector<Comparison>& scale);

// A click on a section in the viewed tree to its page loaded, beside a bare
// SetPage of the same page into a web view of the same kind.
std::vector<Comparison> measureSectionClick(MainWindow& window, wxWebView* bare,
                                            const SyntheticAct& act, int runs);

// The search dialog opened (built, every section listed, shown) and refilled
// after a search for value (the search and the new list), on the act of scale
// beside the synthetic act.
void measureSearchDialog(const SyntheticAct& act, const SyntheticAct& large, const wxString& value,
                         int runs, std::vector<Comparison>& open, std::vector<Comparison>& refill);

// Find of a text with `matches` hits in a page (count and highlight), in view.
// found receives what the find returned.
double measureFind(wxWebView* view, int matches, int runs, long& found);

}  // namespace bench
