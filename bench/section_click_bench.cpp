// A section click to its page loaded, beside a bare SetPage of the same page.
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <stdexcept>

#include "core/act_reading.h"
#include "core/act_text.h"
#include "core/page_template.h"
#include "gui_bench.h"
#include "gui_measures.h"
#include "include/constants.h"
#include "ui/my_tree_item_data.h"

namespace bench {

namespace {
// The page the main window makes for a UICase row, made the same way.
wxString sectionPageOf(const SyntheticAct& act, int row) {
    const wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    const std::string images = (exe.GetPath() + wxS("/asset/images/")).utf8_string();
    const auto sections = core::readSectionRows(act.dbPath, act.table, row, false, act.actKey);
    if (sections.size() != 1) throw std::runtime_error("no section for row " + std::to_string(row));
    core::SectionTexts texts = sections.front();
    texts.description = core::maskRegionalPhrases(
        core::cleanSectionText(std::move(texts.description), images), texts.sectionName);
    return wxString::FromUTF8(core::sectionPage(texts, strfontname1.utf8_string()));
}

double timeLoad(LoadWatch& loads, const std::function<void()>& start) {
    loads.settle();
    loads.reset();
    const auto begin = Clock::now();
    start();
    if (!loads.waitLoaded()) throw std::runtime_error("a page did not load");
    return millis(begin, loads.last());
}
}  // namespace

std::vector<Comparison> measureSectionClick(MainWindow& window, wxWebView* bare,
                                            const SyntheticAct& act, int runs) {
    LoadWatch ourLoads(window.page);
    LoadWatch bareLoads(bare);
    std::vector<Comparison> runsMeasured;
    const wxTreeItemId root = window.tree->GetRootItem();
    for (int run = 0; run <= runs; ++run) {  // run 0 warms up
        const wxTreeItemId chapter = window.child(root, run);
        window.tree->Expand(chapter);
        const wxTreeItemId section = window.child(chapter, run);
        // The tree places an expanded chapter's rows when it is next idle, so a
        // scroll right after Expand goes by the old places and can leave the
        // row half shown; the click would then scroll the tree and repaint all
        // of it. A person clicks a row in full view: scroll again once the
        // rows have their places.
        window.tree->EnsureVisible(section);
        runEventsFor(std::chrono::milliseconds(50));
        window.tree->EnsureVisible(section);
        const auto* data = static_cast<MyTreeItemData*>(window.tree->GetItemData(section));
        const wxString html = sectionPageOf(act, data->GetnodeID());

        // Which side goes first alternates from run to run.
        const auto click = [&] { return timeLoad(ourLoads, [&] { window.click(section); }); };
        const auto set = [&] {
            return timeLoad(bareLoads, [&] { bare->SetPage(html, wxS("file:///")); });
        };
        const double first = run % 2 ? click() : set();
        const double second = run % 2 ? set() : click();
        ourLoads.settle();  // the title comes after the page has loaded
        if (window.page->GetCurrentTitle() != data->GetDesc().AfterFirst(' ').Trim(false))
            throw std::runtime_error("the click showed " +
                                     window.page->GetCurrentTitle().utf8_string());
        if (run == 0) continue;
        runsMeasured.push_back({run % 2 ? first : second, run % 2 ? second : first});
    }
    ourLoads.settle();
    bareLoads.settle();
    return runsMeasured;
}

}  // namespace bench
