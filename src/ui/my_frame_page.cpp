// The section page.
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "core/act_reading.h"
#include "core/act_text.h"
#include "core/page_template.h"
#include "include/constants.h"
#include "ui/my_frame.h"
#include "ui/page_finder.h"
#include "ui/repaint_hold.h"
#include "ui/stored_text.h"

namespace {
// The folder of the section images: asset/images beside the executable (looked
// up once: the executable does not move while it runs).
const std::string& imageFolder() {
    static const std::string folder = [] {
        const wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
        return (exe.GetPath() + wxS("/asset/images/")).utf8_string();
    }();
    return folder;
}
}  // namespace

void MyFrame::UpdateWebView(int SrNo, int iQuerySrNoDirectly, wxString) {
    stopSpeaking();
    const std::string actKey = actKeyOfSelection();
    const auto sections = core::readSectionRows(dbPath(), strTableName.utf8_string(), SrNo,
                                                iQuerySrNoDirectly == 1, actKey);
    for (core::SectionTexts texts : sections) {
        texts.description = core::maskRegionalPhrases(
            core::cleanSectionText(std::move(texts.description), imageFolder()), texts.sectionName);
        // The find is cleared: the new page replaces the highlighted one.
        pageFinder->StartAfresh();
        // The web view asks whether it may go on as soon as it has the page;
        // the tree's new selection is painted after that question.
        repaintHold->hold();
        // A file:// base address lets the page show the section images.
        webView->SetPage(ui::fromStoredText(core::sectionPage(texts, strfontname1.utf8_string())),
                         wxS("file:///"));
        pageFinder->PageLoading(ui::fromStoredText(texts.sectionName));
        webView->SetEditable(false);
        webView->EnableContextMenu(false);
    }
}
