/*
 * Presses the View step of a sample window on a sample law database and checks the messages it
 * shows, whether it offers the database update first, and the chapter tree and section pages it
 * builds. The SampleFrameTest fixture supplies the database path, the window and helpers to choose
 * a country and act, press View, click tree items, and read the page title and run scripts in the
 * page. Message boxes are recorded, with their answers queued beforehand.
 */
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/catalogue.h"
#include "core/database.h"
#include "core/law_keys.h"
#include "core/preparation_tools.h"
#include "driver_lists.h"
#include "quiet_stdout.h"
#include "ui/installation.h"
#include "sample_frame.h"

namespace {
const char kCountry[] = "Mozilla Foundation";
const char kAct[] = "Mozilla Public License, Version 2.0";
}  // namespace

using ViewStepTest = SampleFrameTest;

TEST_F(ViewStepTest, EmptyBoxesGiveOneMessageAndNothingElse) {
    // Version 5 is old enough to be offered an update (see the next test), yet empty boxes give
    // only the selection message.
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
    // None of the three presses builds a tree.
    EXPECT_EQ(tree()->GetCount(), 0u);
}

TEST_F(ViewStepTest, AnOldDatabaseVersionOffersTheUpdateFirst) {
    execSql("update DBUpgrade set DbVersion = 5");
    choose(kCountry, kAct);
    // No declines the update and the tree is built at once; at version 6 a second press offers
    // nothing, so the count stays at one.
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

TEST_F(ViewStepTest, AVersionThatCannotBeReadOffersNoUpdate) {
    execSql("update DBUpgrade set DbVersion = 5");
    choose(kCountry, kAct);
    // Another program holds the whole file a little longer than a read waits.
    sqlite3* other = nullptr;
    // This connection's exclusive lock outlasts the busy timeout by 1.5 s, so the View step's
    // version read gives up while it is held.
    sqlite3_open(db.c_str(), &other);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(core::kBusyTimeoutMs + 1500));
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    });
    pressView();
    // The thread still uses the connection, so it is joined before the connection is closed.
    release.join();
    sqlite3_close(other);
    ASSERT_EQ(dialogs.shown().size(), 1u) << "no update is offered on an unknown version";
    EXPECT_TRUE(dialogs.shown()[0].message.StartsWith(
        "The version of the law database could not be read: the law database is in use by "
        "another program"))
        << dialogs.shown()[0].message;
    EXPECT_GT(tree()->GetCount(), 1u) << "the View step goes on once the file is free";
}

TEST_F(ViewStepTest, BuildsTheTreeAndShowsSections) {
    choose(kCountry, kAct);
    pressView();
    EXPECT_TRUE(dialogs.shown().empty());
    const wxTreeItemId root = tree()->GetRootItem();
    ASSERT_TRUE(root.IsOk());
    EXPECT_TRUE(tree()->IsExpanded(root));

    // Chapters are found by their leading number; clicking a closed chapter opens and selects it,
    // and a second click closes it.
    const wxTreeItemId chapter = childNamed(root, "1.");
    ASSERT_TRUE(chapter.IsOk());
    ASSERT_TRUE(tree()->ItemHasChildren(chapter));
    EXPECT_FALSE(tree()->IsExpanded(chapter));
    click(chapter);
    EXPECT_TRUE(tree()->IsExpanded(chapter));
    EXPECT_TRUE(tree()->IsSelected(chapter));
    click(chapter);
    EXPECT_FALSE(tree()->IsExpanded(chapter));

    // Opened without a click to reach its first section, a leaf.
    tree()->Expand(chapter);
    wxTreeItemIdValue cookie;
    const wxTreeItemId leaf = tree()->GetFirstChild(chapter, cookie);
    ASSERT_FALSE(tree()->ItemHasChildren(leaf));
    click(leaf);
    const wxString expectedTitle = "\"Contributor\"";
    // Events run until the page title matches, quote marks included.
    EXPECT_TRUE(guitest::runEventsUntil([&] { return title() == expectedTitle; })) << title();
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
    ASSERT_TRUE(
        guitest::runEventsUntil([&] { return title() == "The emblem of public libraries"; }));
    wxString loaded;
    // The script answers the string "true" only for exactly one image that has finished loading
    // with a nonzero natural width, which a broken image lacks.
    EXPECT_TRUE(guitest::runEventsUntil([&] {
        return page()->RunScript(
                   "String(document.images.length == 1 && "
                   "document.images[0].complete && "
                   "document.images[0].naturalWidth > 0)",
                   &loaded) &&
               loaded == "true";
    })) << "the section image did not load";
    // Only when the variable names a folder: after 1.5 s for the page to draw, an outside command
    // captures the whole screen into it.
    if (const char* shots = std::getenv("STATORA_SCREENSHOT_DIR")) {
        guitest::runEventsFor(std::chrono::milliseconds(1500));
        std::system(("import -window root " + std::string(shots) + "/plain-act-image.png").c_str());
    }
}

TEST_F(ViewStepTest, AnUnknownActGivesAnEmptyTreeQuietly) {
    choose(kCountry, kAct);
    pressView();
    ASSERT_GT(tree()->GetCount(), 0u);
    // The name holds double quotes and an always-true comparison; it is expected to match no act,
    // leaving an empty tree and no message.
    choose(kCountry, "No Such Act\" or \"1\"=\"1");
    pressView();
    EXPECT_EQ(tree()->GetCount(), 0u);
    EXPECT_TRUE(dialogs.shown().empty());
}

// An update may encipher the viewed act anew under another key: a section shown
// after it is read with the new key, not the one the View step read.
TEST_F(ViewStepTest, ASectionShownAfterAnUpdateIsReadWithTheActsNewKey) {
    choose(kCountry, kAct);
    pressView();
    const wxTreeItemId chapter = childNamed(tree()->GetRootItem(), "1.");
    ASSERT_TRUE(chapter.IsOk());
    tree()->Expand(chapter);
    wxTreeItemIdValue cookie;
    const wxTreeItemId leaf = tree()->GetFirstChild(chapter, cookie);
    const wxString expectedTitle = "\"Contributor\"";
    click(leaf);
    ASSERT_TRUE(guitest::runEventsUntil([&] { return title() == expectedTitle; })) << title();

    // The table and its current key are looked up by content key, country and act; the old key is
    // derived from the stored DBNameInApp.
    const std::string contentKey = core::getDefaultLawName(ui::installationSettings());
    const std::string table = core::GetMasterTableName(db, contentKey, kCountry, kAct);
    const std::string oldKey =
        core::deriveActKey(core::GetMasterDBNameInApp(db, contentKey, kCountry, kAct), contentKey);
    const std::string newKey = "another key";
    {
        // The tools trace every row (a capture would flush every stream, and the
        // speech service's reader holds one).
        const sample_db::QuietStdout quiet;
        core::decryptMasterTable(db, table, oldKey, [](const std::string&) {});
        core::encryptMasterTable(db, table, newKey);
    }
    const std::string newKeyValue = sample_db::storedKeyOf(newKey, contentKey);
    // The stored value goes between single quotes in the update statement, so it must contain
    // none.
    ASSERT_EQ(newKeyValue.find('\''), std::string::npos);
    // The change goes through the window's own upgrade-script path, as a downloaded update's
    // statements would.
    frame->executeUpgradeDBScripts("update DbInfo set DBNameInApp = '" + newKeyValue +
                                   "' where DBName = '" + table + "'");
    ASSERT_EQ(core::GetMasterDBNameInApp(db, contentKey, kCountry, kAct), newKeyValue);

    // Changing the title first makes the later wait prove a fresh load, not a title left over.
    script("document.title = 'before'");
    click(chapter);  // away from the leaf, so that clicking it shows it again
    // The chapter was open, so the click closed it; it is opened again before its leaf is clicked.
    tree()->Expand(chapter);
    click(leaf);
    EXPECT_TRUE(guitest::runEventsUntil([&] { return title() == expectedTitle; })) << title();
}
