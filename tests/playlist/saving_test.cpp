/*
 * Checks how the playlist dialog saves, deletes and changes collections, and what then reaches the
 * store and the player's own playlist. Each letter stands for one file, so a list reads as a short
 * string such as "bxYz". Scripts run inside Edit, and each expected box or name prompt is
 * registered before the press or choice that brings it up. Only Done hands the edited list to the
 * player, while the save and delete buttons change the store at once.
 */
#include "tests/playlist/dialog_fixture.h"

using testing::ElementsAre;

namespace {

// The player plays collection B of A, B and an empty C.
class CollectionButtons : public PlaylistDialog {
protected:
    // The order gives the positions that Choose takes: 0 is A, 1 is B and 2 is C, until a delete
    // shifts them.
    CollectionButtons()
    {
        AddCollection(profile, "A", ListOf("abcde"));
        AddCollection(profile, "B", ListOf("b"));
        AddCollection(profile, "C", {});
        LoadCollection(profile, "B", playlist);
    }

    std::string Shown() const { return Collections().GetText(Collections().GetCurSel()); }

    void Delete()
    {
        ui.ExpectBox("The whole collection will be deleted.");
        Press(IDC_PL_DELETE);
    }
};

TEST_F(CollectionButtons, SaveAsRefusesABadNameAndAsksBeforeItOverwrites)
{
    Edit([&] {
        ui.ExpectDialog([&](CDialog& prompt) {
            // "setting" is refused and the prompt stays open for the second name, whose outer
            // spaces are dropped: it is stored as "New one".
            for (const char* name : {"setting", " New one "}) {
                prompt.GetDlgItem(IDC_NEW_COLLECTION_NAME).SetWindowText(name);
                ui.Key(prompt, VK_RETURN);
            }
        });
        Press(IDC_PL_SAVE_AS);
        EXPECT_EQ(Shown() + Stored("New one"), "New oneb");

        for (const int answer : {IDNO, IDYES}) {
            // On the second pass this shows that the answer No left A alone. Yes then overwrites
            // it with "b". The typed "a" matches A whatever its case, and the name stays "A".
            EXPECT_EQ(Stored("A"), "abcde");
            ExpectNewName("a");
            ui.ExpectBox("A collection with the same name exists.\n  Do you want to overwrite the existing "
                         "collection?",
                         answer);
            Press(IDC_PL_SAVE_AS);
        }
        EXPECT_EQ(Shown() + Stored("A"), "Ab");
    });
    EXPECT_THAT(ListCollections(profile), ElementsAre("A", "B", "C", "New one"));
}

TEST_F(CollectionButtons, ChangingCollectionOffersToKeepTheEdits)
{
    shuffle = true;
    Edit([&] {
        Press(IDC_PL_ADD_ALL);
        ui.ExpectBox("Save changes to collection: B ?", IDYES);
        // The answer Yes stores B with the three added files, "bxYz", before the empty C is shown.
        Choose(IDC_PL_COLLECTIONS, 2);
        EXPECT_EQ(Stored("B"), "bxYz");
        EXPECT_EQ(Enabled(), "Delete Add All");

        Delete();
        Press(IDC_PL_ADD_ALL);
        // After C is deleted the new list has no name, so the box names none and Yes leads on to
        // the prompt, answered with D.
        ui.ExpectBox("Would you like to save changes?", IDYES);
        ExpectNewName("D");
        Choose(IDC_PL_COLLECTIONS, 1);
        EXPECT_EQ(Shown() + Stored("D"), "BxYz");

        ui.ExpectBox("Remove all playlist entries?");
        Press(IDC_PL_CLEAR);
        // A collection that was emptied is offered for deletion instead of saving, and Yes still
        // brings the usual warning.
        ui.ExpectBox("Delete collection: B ?", IDYES);
        ui.ExpectBox("The whole collection will be deleted.");
        Choose(IDC_PL_COLLECTIONS, 0);
        EXPECT_EQ(Shown(), "A");
        Press(IDC_PL_DONE);
    });
    EXPECT_THAT(ListCollections(profile), ElementsAre("A", "D"));
    EXPECT_EQ(playlist.GetName() + Letters(playlist), "Aabcde");
    EXPECT_TRUE(playlist.IsShuffled());
    EXPECT_FALSE(playlist.IsModified());
}

TEST_F(CollectionButtons, DeleteFindsItsCollectionAfterTheListHasShifted)
{
    // B moves from position 1 to 0 here. The next opening must find it by name, or its delete
    // would hit C.
    Edit([&] { Choose(IDC_PL_COLLECTIONS, 0), Delete(); });
    Edit([&] {
        EXPECT_EQ(Shown(), "B");
        Delete();
        EXPECT_EQ(Shown() + Enabled(), "Add All");
    });
    // No stored collection has this name, so the delete must leave C in place.
    playlist.SetName("No Title");
    Edit([&] {
        EXPECT_EQ(Shown(), "No Title");
        Delete();
    });
    EXPECT_THAT(ListCollections(profile), ElementsAre("C"));
}

TEST_F(CollectionButtons, WhatWasSavedSurvivesCancelAndThePlayersExit)
{
    Edit([&] { Press(IDC_PL_ADD_ALL), Press(IDC_PL_SAVE); });
    EXPECT_EQ(Letters(playlist), "b");
    // The player still holds the older "b", and saving that unchanged list must not overwrite the
    // "bxYz" saved from the dialog.
    SaveCollection(profile, "B", playlist);
    EXPECT_EQ(Stored("B"), "bxYz");

    // A list that Done hands over later is the newer one again.
    Edit([&] {
        Select(IDC_FILE_LIST, 2);
        Press(IDC_PL_ADD);
        Press(IDC_PL_DONE);
    });
    SaveCollection(profile, "B", playlist);
    EXPECT_EQ(Stored("B"), "bz");
}

TEST_F(CollectionButtons, AFailedWriteSaysSoAndKeepsTheEdits)
{
    Edit([&] {
        Press(IDC_PL_ADD_ALL);
        // Not even the superuser can replace a folder with a file.
        std::filesystem::remove(rig::SettingsFile("player.ini"));
        rig::WriteFile(rig::SettingsFile("player.ini") / "obstacle", "");

        const std::string cannotWrite = "The change to the collection could not be saved.\nThe folder " +
                                        (rig::Sandbox() / "config/trivane").string() +
                                        " may be read-only or full.";
        ui.ExpectBox(cannotWrite);
        Press(IDC_PL_SAVE);
        ExpectNewName("D");
        ui.ExpectBox(cannotWrite);
        Press(IDC_PL_SAVE_AS);
        ui.ExpectBox("Save changes to collection: B ?", IDYES);
        ui.ExpectBox(cannotWrite);
        // The failed save calls off the change, so B stays shown with its edits and Save stays
        // enabled.
        Choose(IDC_PL_COLLECTIONS, 0);

        EXPECT_EQ(Shown(), "B");
        EXPECT_TRUE(dialog->IsControlEnabled(IDC_PL_SAVE));
        Press(IDC_PL_DONE);
    });
    EXPECT_EQ(playlist.GetName() + Letters(playlist), "BbxYz");
    // Nothing was written, so the list that Done hands over still counts as modified.
    EXPECT_TRUE(playlist.IsModified());
}

} // namespace
