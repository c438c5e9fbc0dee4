/*
 * Opens the main window on a fresh copy of the sample database with the shipped installation
 * settings, and lets tests drive it as a user would: choosing a country and act, pressing View,
 * opening a section by its path of tree labels, clicking tree items, running script in the page
 * and changing the database. SetUp copies the database before the window opens; reopen rebuilds
 * the window on the same file. pagesLoaded counts only loads of file: addresses, and openSection
 * waits on it.
 */
#include "sample_frame.h"

#include <sqlite3.h>

#include <filesystem>

#include "core/installation_settings.h"
#include "ui/installation.h"

using guitest::childrenOf;

void SampleFrameTest::SetUp() {
    db = guitest::freshDatabasePath();
    std::filesystem::copy_file(std::string(STATORA_SAMPLE_DIR) + "/misc.dat", db);
    ui::setInstallationSettings(core::loadInstallationSettings(STATORA_SHIPPED_SETTINGS));
    openFrame();
}

void SampleFrameTest::reopen() {
    ASSERT_TRUE(guitest::destroyWindow(frame));
    openFrame();
}

void SampleFrameTest::openFrame() {
    frame = new MyFrame();
    frame->SetSize(1200, 800);
    frame->Show();
    // Section pages load with a file:// base address; the other pages do not.
    page()->Bind(wxEVT_WEBVIEW_LOADED, [this](wxWebViewEvent& event) {
        if (event.GetURL().StartsWith("file:")) ++pagesLoaded;
        event.Skip();
    });
    // Pending events run for 50 ms before the test goes on.
    guitest::runEventsFor(std::chrono::milliseconds(50));
}

void SampleFrameTest::TearDown() { guitest::destroyWindow(frame); }

wxComboBox* SampleFrameTest::countryBox() {
    return static_cast<wxComboBox*>(frame->FindWindow(ID_WXCOMBOCNTRY));
}
// The act box is found by position, as the frame's second combo box.
wxComboBox* SampleFrameTest::actBox() { return childrenOf<wxComboBox>(frame)[1]; }
wxTreeCtrl* SampleFrameTest::tree() {
    return static_cast<wxTreeCtrl*>(frame->FindWindow(ID_TREEVIEWCTRL));
}
// The page is the first web view among the frame's children.
wxWebView* SampleFrameTest::page() { return childrenOf<wxWebView>(frame).front(); }
wxSearchCtrl* SampleFrameTest::findField() {
    return static_cast<wxSearchCtrl*>(frame->FindWindow(ID_SEARCH_IND_SEC));
}

void SampleFrameTest::choose(const wxString& country, const wxString& act) {
    // An empty country leaves the country box as it is; the act is only set as text, not picked,
    // so no selection event is sent.
    if (!country.empty()) countryBox()->SetStringSelection(country);
    actBox()->SetValue(act);
}

void SampleFrameTest::pickCountry(const wxString& country) {
    ASSERT_TRUE(countryBox()->SetStringSelection(country)) << country;
    // Unlike choose, this sends the combo box event with the selection, index and text filled in,
    // so the window's own handler runs.
    wxCommandEvent picked(wxEVT_COMBOBOX, ID_WXCOMBOCNTRY);
    picked.SetEventObject(countryBox());
    picked.SetInt(countryBox()->GetSelection());
    picked.SetString(countryBox()->GetValue());
    countryBox()->HandleWindowEvent(picked);
}

void SampleFrameTest::pressView() {
    wxCommandEvent press(wxEVT_BUTTON, ID_VIEWACT);
    frame->HandleWindowEvent(press);
}

void SampleFrameTest::showSection(const wxString& country, const wxString& act,
                                  const std::vector<wxString>& path) {
    choose(country, act);
    pressView();
    openSection(path);
}

void SampleFrameTest::openSection(const std::vector<wxString>& path) {
    wxTreeItemId item = tree()->GetRootItem();
    for (const wxString& label : path) {
        ASSERT_TRUE(item.IsOk());
        tree()->Expand(item);
        item = childNamed(item, label);
    }
    ASSERT_TRUE(item.IsOk());
    // Both are taken before the click: the wait needs a file: load after it and a title other than
    // the old one, so a section with the same title as the page before it would time out.
    const int loadedBefore = pagesLoaded;
    const wxString titleBefore = script("document.title");
    click(item);
    // The new document is in place once its title is.
    ASSERT_TRUE(guitest::runEventsUntil(
        [&] { return pagesLoaded > loadedBefore && script("document.title") != titleBefore; }));
}

void SampleFrameTest::execSql(const std::string& sql) {
    sqlite3* handle = nullptr;
    // Each call opens and closes its own connection to the test's database file.
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(handle);
}

void SampleFrameTest::click(const wxTreeItemId& item) {
    wxRect rect;
    // Only the label's rectangle is asked for, and the press lands at its centre; the test fails
    // when the tree gives no rectangle.
    ASSERT_TRUE(tree()->GetBoundingRect(item, rect, true));
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetId(ID_TREEVIEWCTRL);
    press.SetEventObject(tree());
    press.SetPosition(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    tree()->HandleWindowEvent(press);
}

// Returns the first child in tree order whose label starts with the prefix, so "1." matches "1.
// Definitions"; an empty id when none does.
wxTreeItemId SampleFrameTest::childNamed(const wxTreeItemId& parent, const wxString& prefix) {
    wxTreeItemIdValue cookie;
    for (auto item = tree()->GetFirstChild(parent, cookie); item.IsOk();
         item = tree()->GetNextChild(parent, cookie))
        if (tree()->GetItemText(item).StartsWith(prefix)) return item;
    return {};
}

wxString SampleFrameTest::title() { return script("document.title"); }

wxString SampleFrameTest::script(const wxString& javascript) {
    wxString result;
    page()->RunScript(javascript, &result);
    return result;
}
