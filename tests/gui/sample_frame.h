// A main window opened on a copy of the sample law database, and ways to use it
// as a person would: choose an act, press "View Data", click tree items.
#pragma once

#include <gtest/gtest.h>
#include <wx/weakref.h>

#include "gui_test.h"
#include "ui/my_frame.h"

class SampleFrameTest : public ::testing::Test {
protected:
    wxWeakRef<MyFrame> frame;
    guitest::DialogRecorder dialogs;
    std::string db;
    int pagesLoaded = 0;  // section pages loaded so far

    void SetUp() override;
    void TearDown() override;
    // A new main window on the same database (which it reads as it opens).
    void reopen();

    wxComboBox* countryBox();
    wxComboBox* actBox();
    wxTreeCtrl* tree();
    wxWebView* page();
    wxSearchCtrl* findField();

    // Puts a country (when not empty) and an act into the boxes.
    void choose(const wxString& country, const wxString& act);
    // Chooses a country from the list, as a person does: its acts are listed.
    void pickCountry(const wxString& country);
    void pressView();
    // Chooses and views an act, then shows the leaf under the given item path
    // (labels' beginnings from the root down) and waits for its page.
    void showSection(const wxString& country, const wxString& act,
                     const std::vector<wxString>& path);
    // Shows the leaf under the given item path of the tree shown, and waits for its page.
    void openSection(const std::vector<wxString>& path);
    void execSql(const std::string& sql);
    void click(const wxTreeItemId& item);
    wxTreeItemId childNamed(const wxTreeItemId& parent, const wxString& prefix);
    // The result of a script run in the page, as text.
    wxString script(const wxString& javascript);
    // The shown document's title (the view's own copy of it lags behind).
    wxString title();

private:
    void openFrame();
};
