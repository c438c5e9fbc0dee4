// The figures of the main window, each the median of several runs with both
// sides measured in the same run, in milliseconds.
#pragma once

#include <wx/webview.h>

#include <string>

#include "main_window.h"

namespace bench {

// Where the synthetic act is and how to read it.
struct SyntheticAct {
    std::string dbPath;
    std::string table;
    std::string actKey;
};

struct Comparison {
    double ours;
    double baseline;
};

// The View step on the synthetic act (press to return: reads, decipher, tree
// build, append to the tree control) beside a raw SQLite read of its UICase rows.
Comparison measureViewStep(MainWindow& window, const SyntheticAct& act, int runs);

// A click on a section in the viewed tree to its page loaded, beside a bare
// SetPage of the same page into a web view of the same kind.
Comparison measureSectionClick(MainWindow& window, wxWebView* bare, const SyntheticAct& act,
                               int runs);

// Find of a text with `matches` hits in a page (count and highlight), in view.
// found receives what the find returned.
double measureFind(wxWebView* view, int matches, int runs, long& found);

}  // namespace bench
