/*
 * Tests the font size dialog on its own and through the frame's Select Font Size command. The
 * command tests keep the size in a one-row settings table: store seeds it, the dialog opens preset
 * to it, and Change writes the choice back and zooms the frame's web view in layout mode.
 * selectFontSize queues its step before sending the menu event, because the dialog runs modally
 * inside that call. Message boxes the dialog raises are recorded in dialogs.shown() for checking.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/weakref.h>

#include <memory>

#include "gui_test.h"
#include "include/constants.h"
#include "support/law_fixture.h"
#include "ui/custom_slider_dialog.h"
#include "ui/installation.h"
#include "ui/my_frame.h"

using guitest::childrenOf;
using guitest::click;
using guitest::DialogRecorder;

namespace {
// The size list is the dialog's first combo box; front() assumes there is one.
wxComboBox* sizeBox(wxWindow* dialog) { return childrenOf<wxComboBox>(dialog).front(); }
wxButton* changeButton(wxWindow* dialog) {
    // Change is found by its id, not its label; the cast assumes the window with that id is a
    // button.
    return static_cast<wxButton*>(dialog->FindWindow(ID_SLIDER));
}
}  // namespace

TEST(CustomSliderDialogTest, BuildsTheListAndTheChangeButton) {
    // The second argument is the preset, which must show as the list's value.
    auto* dialog = new CustomSliderDialog(wxS("Please Select Font Size"), wxS("LARGE"));
    dialog->Layout();
    EXPECT_EQ(dialog->GetTitle(), wxString("Please Select Font Size"));
    EXPECT_EQ(dialog->GetSize(), wxSize(250, 80));
    EXPECT_EQ(dialog->GetParent(), nullptr);

    wxComboBox* box = sizeBox(dialog);
    EXPECT_TRUE(box->HasFlag(wxCB_READONLY));
    std::vector<wxString> items;
    for (unsigned i = 0; i < box->GetCount(); ++i) items.push_back(box->GetString(i));
    EXPECT_EQ(items, (std::vector<wxString>{"TINY", "SMALL", "MEDIUM", "LARGE", "LARGEST"}));
    EXPECT_EQ(box->GetValue(), wxString("LARGE"));

    wxButton* change = changeButton(dialog);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->GetLabel(), wxString("Change"));
    // The minimum size is checked, since a sizer may give the button more room than that.
    EXPECT_EQ(change->GetMinSize(), wxSize(70, 30));
    // The list and the button share the row, the list first.
    EXPECT_LT(box->GetPosition().x, change->GetPosition().x);
    // Nothing counts as selected until Change is pressed, so the result starts empty.
    EXPECT_EQ(dialog->GetSelectedFont(), wxString());
    dialog->Destroy();
}

// Each case seeds the table before openFrame builds the frame, so the frame opens with that case's
// stored size.
class FontSizeDialogTest : public ::testing::Test {
protected:
    std::unique_ptr<LawFixture> law;
    wxWeakRef<MyFrame> frame;
    DialogRecorder dialogs;

    void SetUp() override {
        law = std::make_unique<LawFixture>(guitest::freshDatabasePath());
        ui::setInstallationSettings(guitest::fixtureSettings());
    }

    void TearDown() override { guitest::destroyWindow(frame); }

    void store(const char* size) {
        law->exec("delete from ldgq2rb2781r");
        // A null size leaves the table with no row at all.
        if (size) law->exec("insert into ldgq2rb2781r values (?)", {std::string(size)});
    }
    std::string stored() const { return law->scalar("select strFont from ldgq2rb2781r"); }

    void openFrame() {
        frame = new MyFrame();
        frame->Show();
    }
    // The zoom of the frame's first web view is what the size controls.
    wxWebViewZoom pageZoom() { return childrenOf<wxWebView>(frame).front()->GetZoom(); }

    // Chooses Tools > Select Font Size; the step acts in the dialog.
    void selectFontSize(DialogRecorder::Step step) {
        dialogs.then(std::move(step));
        wxCommandEvent menu(wxEVT_MENU, ID_MENU_FONT_SIZE);
        frame->HandleWindowEvent(menu);
    }
};

TEST_F(FontSizeDialogTest, OpensPresetToTheStoredSize) {
    const struct {
        const char* stored;
        wxString shown;
    } cases[] = {{nullptr, "MEDIUM"}, {"SMALL", "SMALL"}, {"LARGEST", "LARGEST"}};
    for (const auto& c : cases) {
        store(c.stored);
        openFrame();
        wxString title;
        wxString shown;
        selectFontSize([&](wxDialog* dialog) {
            title = dialog->GetTitle();
            shown = sizeBox(dialog)->GetValue();
            dialog->Close();
        });
        EXPECT_EQ(title, wxString("Please Select Font Size"));
        EXPECT_EQ(shown, c.shown) << (c.stored ? c.stored : "no row");
        // Destroyed per case, so the next openFrame starts from the newly stored size.
        guitest::destroyWindow(frame);
    }
}

TEST_F(FontSizeDialogTest, ChangeStoresTheSizeAndZoomsThePageAtOnce) {
    store("MEDIUM");
    openFrame();
    wxWeakRef<wxDialog> shown;
    selectFontSize([&](wxDialog* dialog) {
        shown = dialog;
        sizeBox(dialog)->SetStringSelection(wxS("LARGEST"));
        click(changeButton(dialog));
    });
    EXPECT_EQ(stored(), "LARGEST");
    EXPECT_EQ(pageZoom(), wxWEBVIEW_ZOOM_LARGEST);
    // Layout zoom scales the whole page layout, not only the text.
    EXPECT_EQ(childrenOf<wxWebView>(frame).front()->GetZoomType(), wxWEBVIEW_ZOOM_TYPE_LAYOUT);
    EXPECT_TRUE(guitest::runEventsUntil([&] { return !shown; })) << "dialog not destroyed";
    // A valid choice closes the dialog without any message box.
    EXPECT_TRUE(dialogs.shown().empty());

    guitest::destroyWindow(frame);
    openFrame();
    EXPECT_EQ(pageZoom(), wxWEBVIEW_ZOOM_LARGEST) << "a new window starts at the stored size";
}

TEST_F(FontSizeDialogTest, TheZoomFollowsWhatTheTableKeeps) {
    // Without a settings row the write changes nothing: the page stays as it was.
    store(nullptr);
    openFrame();
    selectFontSize([](wxDialog* dialog) {
        sizeBox(dialog)->SetStringSelection(wxS("TINY"));
        click(changeButton(dialog));
    });
    // The update finds no row to change, and the frame's zoom follows the table, not the choice,
    // so it stays at the default.
    EXPECT_EQ(stored(), "<none>");
    EXPECT_EQ(pageZoom(), wxWEBVIEW_ZOOM_MEDIUM);
}

TEST_F(FontSizeDialogTest, ClosingWithoutChangeKeepsSizeAndZoom) {
    store("SMALL");
    openFrame();
    selectFontSize([](wxDialog* dialog) {
        sizeBox(dialog)->SetStringSelection(wxS("LARGEST"));
        dialog->Close();
    });
    EXPECT_EQ(stored(), "SMALL");
    EXPECT_EQ(pageZoom(), wxWEBVIEW_ZOOM_SMALL);
    // Only the font size dialog ran; closing it raised nothing further.
    EXPECT_EQ(dialogs.dialogsRun(), 1);
}

TEST_F(FontSizeDialogTest, ChangeWithNoSizeAsksForOneAndStaysOpen) {
    // A stored name that is none of the five leaves the list without a value.
    store("HUGE");
    openFrame();
    bool openAfterChange = false;
    selectFontSize([&](wxDialog* dialog) {
        EXPECT_EQ(sizeBox(dialog)->GetValue(), wxString());
        click(changeButton(dialog));
        // Still modal after Change, so the missing choice did not end the dialog.
        openAfterChange = dialog->IsModal();
        dialog->Close();
    });
    EXPECT_TRUE(openAfterChange);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].message, wxString("Please Select Font Size"));
    EXPECT_EQ(dialogs.shown()[0].caption, wxString("Statora "));
    EXPECT_TRUE(dialogs.shown()[0].style & wxICON_INFORMATION);
    EXPECT_TRUE(dialogs.shown()[0].style & wxOK);
    EXPECT_EQ(stored(), "HUGE");
    EXPECT_EQ(pageZoom(), wxWEBVIEW_ZOOM_MEDIUM);
}
