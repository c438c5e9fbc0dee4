#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/weakref.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/installation_settings.h"
#include "core/page_template.h"
#include "gui_test.h"
#include "ui/installation.h"
#include "ui/my_frame.h"
#include "ui/my_tree_item_data.h"

using guitest::DialogRecorder;

namespace {
const char kCountry[] = "Mozilla Foundation";
const char kAct[] = "Mozilla Public License, Version 2.0";

template <class T>
T* firstChild(wxWindow* parent) {
    for (wxWindow* child : parent->GetChildren())
        if (auto* typed = dynamic_cast<T*>(child)) return typed;
    return nullptr;
}

}  // namespace

class ViewStepTest : public ::testing::Test {
protected:
    wxWeakRef<MyFrame> frame;
    DialogRecorder dialogs;
    std::string db;

    void SetUp() override {
        std::filesystem::remove_all(guitest::userDataDir());
        std::filesystem::create_directories(guitest::userDataDir());
        db = guitest::userDataDir() + "/misc.dat";
        std::filesystem::copy_file(std::string(STATORA_SAMPLE_DIR) + "/misc.dat", db);
        ui::setInstallationSettings(core::loadInstallationSettings(STATORA_SHIPPED_SETTINGS));
        frame = new MyFrame();
        frame->SetSize(1200, 800);
        frame->Show();
        guitest::runEventsFor(std::chrono::milliseconds(50));
    }

    void TearDown() override {
        if (frame) frame->Destroy();
        guitest::runEventsUntil([this] { return !frame; });
    }

    wxComboBox* countryBox() {
        return static_cast<wxComboBox*>(frame->FindWindow(ID_WXCOMBOCNTRY));
    }
    wxComboBox* actBox() {
        for (wxWindow* child : frame->GetChildren())
            if (child != countryBox())
                if (auto* box = dynamic_cast<wxComboBox*>(child)) return box;
        return nullptr;
    }
    wxTreeCtrl* tree() { return static_cast<wxTreeCtrl*>(frame->FindWindow(ID_TREEVIEWCTRL)); }
    wxWebView* page() { return firstChild<wxWebView>(frame); }

    void choose(const wxString& country, const wxString& act) {
        if (!country.empty()) countryBox()->SetStringSelection(country);
        actBox()->SetValue(act);
    }
    void pressView() {
        wxCommandEvent press(wxEVT_BUTTON, ID_VIEWACT);
        frame->HandleWindowEvent(press);
    }
    void execSql(const std::string& sql) {
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(handle);
    }

    // A left press at the middle of an item's label.
    void click(const wxTreeItemId& item) {
        wxRect rect;
        ASSERT_TRUE(tree()->GetBoundingRect(item, rect, true));
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        press.SetId(ID_TREEVIEWCTRL);
        press.SetEventObject(tree());
        press.SetPosition(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
        tree()->HandleWindowEvent(press);
    }
    wxTreeItemId childNamed(const wxTreeItemId& parent, const wxString& prefix) {
        wxTreeItemIdValue cookie;
        for (auto item = tree()->GetFirstChild(parent, cookie); item.IsOk();
             item = tree()->GetNextChild(parent, cookie))
            if (tree()->GetItemText(item).StartsWith(prefix)) return item;
        return {};
    }
};

TEST_F(ViewStepTest, EmptyBoxesGiveOneMessageAndNothingElse) {
    execSql("update DBUpgrade set DbVersion = 5");
    // A read-only country box cannot be emptied again once a country is chosen.
    for (const auto& [country, act] :
         {std::pair<wxString, wxString>{"", kAct}, {"", ""}, {kCountry, ""}}) {
        choose(country, act);
        pressView();
    }
    ASSERT_EQ(dialogs.shown().size(), 3u);  // one per press, and no update question
    for (const auto& shown : dialogs.shown())
        EXPECT_EQ(shown.message, wxString("Please Select Country and Act"));
    EXPECT_EQ(tree()->GetCount(), 0u);
}

TEST_F(ViewStepTest, AnOldDatabaseVersionOffersTheUpdateFirst) {
    execSql("update DBUpgrade set DbVersion = 5");
    choose(kCountry, kAct);
    dialogs.answer(wxID_NO);
    pressView();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].message,
              wxString("Updates to act/law are now available. Do you wish to download (Internet "
                       "connection is required)?"));
    EXPECT_GT(tree()->GetCount(), 1u);  // No builds the tree at once

    execSql("update DBUpgrade set DbVersion = 6");
    pressView();
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(ViewStepTest, BuildsTheTreeAndShowsSections) {
    choose(kCountry, kAct);
    pressView();
    EXPECT_TRUE(dialogs.shown().empty());
    const wxTreeItemId root = tree()->GetRootItem();
    ASSERT_TRUE(root.IsOk());
    EXPECT_TRUE(tree()->IsExpanded(root));

    const wxTreeItemId chapter = childNamed(root, "1.");
    ASSERT_TRUE(chapter.IsOk());
    ASSERT_TRUE(tree()->ItemHasChildren(chapter));
    EXPECT_FALSE(tree()->IsExpanded(chapter));
    click(chapter);
    EXPECT_TRUE(tree()->IsExpanded(chapter));
    EXPECT_TRUE(tree()->IsSelected(chapter));
    click(chapter);
    EXPECT_FALSE(tree()->IsExpanded(chapter));

    tree()->Expand(chapter);
    wxTreeItemIdValue cookie;
    const wxTreeItemId leaf = tree()->GetFirstChild(chapter, cookie);
    ASSERT_FALSE(tree()->ItemHasChildren(leaf));
    click(leaf);
    const wxString expectedTitle = "\"Contributor\"";
    EXPECT_TRUE(guitest::runEventsUntil([&] { return page()->GetCurrentTitle() == expectedTitle; }))
        << page()->GetCurrentTitle();
}

TEST_F(ViewStepTest, APlainActShowsItsTextAndImages) {
    choose("Republic of Aldoria", "Public Libraries Act 2019");
    pressView();
    const wxTreeItemId chapter = childNamed(tree()->GetRootItem(), "3.");
    ASSERT_TRUE(chapter.IsOk());
    tree()->Expand(chapter);
    const wxTreeItemId emblem = childNamed(chapter, "3.3");
    ASSERT_TRUE(emblem.IsOk());
    click(emblem);
    ASSERT_TRUE(guitest::runEventsUntil(
        [&] { return page()->GetCurrentTitle() == "The emblem of public libraries"; }));
    wxString loaded;
    EXPECT_TRUE(guitest::runEventsUntil([&] {
        return page()->RunScript(
                   "String(document.images.length == 1 && "
                   "document.images[0].complete && "
                   "document.images[0].naturalWidth > 0)",
                   &loaded) &&
               loaded == "true";
    })) << "the section image did not load";
    if (const char* shots = std::getenv("STATORA_SCREENSHOT_DIR")) {
        guitest::runEventsFor(std::chrono::milliseconds(1500));
        std::system(("import -window root " + std::string(shots) + "/plain-act-image.png").c_str());
    }
}

TEST_F(ViewStepTest, AnUnknownActGivesAnEmptyTreeQuietly) {
    choose(kCountry, kAct);
    pressView();
    ASSERT_GT(tree()->GetCount(), 0u);
    choose(kCountry, "No Such Act\" or \"1\"=\"1");
    pressView();
    EXPECT_EQ(tree()->GetCount(), 0u);
    EXPECT_TRUE(dialogs.shown().empty());
}
