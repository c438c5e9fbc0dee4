// Find in a page with many matches: count and highlight.
#include <stdexcept>

#include "core/page_template.h"
#include "gui_bench.h"
#include "gui_measures.h"
#include "include/constants.h"
#include "ui/page_finder.h"

namespace bench {

namespace {
const char kNeedle[] = "Tribunal";

// A long section: numbered paragraphs of five sentences, each naming the
// tribunal once (in lower case), so the needle matches exactly `matches` times.
wxString pageWith(int matches) {
    core::SectionTexts texts{"7", "Appeals", "7.1", "Appeals to the court", {}};
    for (int sentence = 0; sentence < matches; ++sentence) {
        if (sentence % 5 == 0)
            texts.description += "<p><b>(" + std::to_string(sentence / 5 + 1) + ")</b> ";
        texts.description +=
            "Where the holder of a licence gives written notice of appeal, the tribunal may "
            "extend the term under this section. ";
        if (sentence % 5 == 4) texts.description += "</p>";
    }
    return wxString::FromUTF8(core::sectionPage(texts, strfontname1.utf8_string()));
}
}  // namespace

double measureFind(wxWebView* view, int matches, int runs, long& found) {
    LoadWatch loads(view);
    loads.settle();
    loads.reset();
    view->SetPage(pageWith(matches), wxS("file:///"));
    if (!loads.waitLoaded()) throw std::runtime_error("the find page did not load");
    loads.settle();

    ui::PageFinder finder(view);
    std::vector<double> times;
    for (int run = 0; run <= runs; ++run) {  // run 0 warms up
        finder.Find(wxString(), nullptr);    // clears the marks: the next find counts afresh
        const auto start = Clock::now();
        finder.Find(kNeedle, [&found](long result) { found = result; });
        if (run > 0) times.push_back(millis(start, Clock::now()));
    }
    finder.Find(wxString(), nullptr);
    return median(times);
}

}  // namespace bench
