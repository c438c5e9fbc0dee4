// The search dialog's controls as they are laid out on screen.
#include "ui/search_dialog.h"

#include <gtest/gtest.h>
#include <wx/dataview.h>
#include <wx/srchctrl.h>
#include <wx/weakref.h>

#include <cstdlib>
#include <filesystem>

#include "core/catalogue.h"
#include "core/installation_settings.h"
#include "core/law_keys.h"
#include "gui_test.h"
#include "ui/installation.h"
#include "ui/section_list.h"

// Opens the dialog without a modal loop, on a copy of the sample misc.dat, and checks its layout
// after 300 ms of events. The list sits at (10,35) and is 330×225. The box sits at (10,10) with
// the list's width, so its bottom may be at most row 34.
TEST(SearchDialogTest, TheSearchBoxIsAsWideAsTheListAndEndsAboveIt) {
    const std::string db = guitest::freshDatabasePath();
    std::filesystem::copy_file(std::string(STATORA_SAMPLE_DIR) + "/misc.dat", db);
    ui::setInstallationSettings(core::loadInstallationSettings(STATORA_SHIPPED_SETTINGS));
    const std::string contentKey = core::getDefaultLawName(ui::installationSettings());
    // The key value comes from the copied database, for the default law name of the shipped
    // settings, and is given to the dialog with that same content key.
    const std::string keyValue = core::GetMasterDBNameInApp(db, contentKey, "Mozilla Foundation",
                                                            "Mozilla Public License, Version 2.0");
    wxWeakRef<SearchDialog> dialog =
        new SearchDialog(wxS("Mozilla Foundation - Mozilla Public License, Version 2.0"), keyValue,
                         contentKey, wxString::FromUTF8(db), wxS("ue3zbagl3q"));
    dialog->Show();
    guitest::runEventsFor(std::chrono::milliseconds(300));

    auto* box = guitest::childrenOf<wxSearchCtrl>(dialog).front();
    auto* list = guitest::childrenOf<ui::SectionList>(dialog).front();
    EXPECT_EQ(list->GetRect(), wxRect(10, 35, 330, 225));
    EXPECT_EQ(box->GetPosition(), wxPoint(10, 10));
    EXPECT_EQ(box->GetSize().x, list->GetSize().x);
    EXPECT_LE(box->GetRect().GetBottom(), list->GetRect().GetTop() - 1);
    EXPECT_GE(box->GetSize().y, 20);  // a line of text
    // When the variable is set, it waits one more second for painting, then saves the whole root
    // window as search-dialog.png with ImageMagick's import. The command's result is not checked.
    if (const char* shots = std::getenv("STATORA_SCREENSHOT_DIR")) {
        guitest::runEventsFor(std::chrono::milliseconds(1000));
        std::system(("import -window root " + std::string(shots) + "/search-dialog.png").c_str());
    }
    guitest::destroyWindow(dialog);
}
