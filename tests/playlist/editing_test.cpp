/*
 * Operates the playlist editor as a user would and checks its lists, its enabled buttons, the
 * player's log and the playlist left behind. Scripts run inside Edit, and an expected box is
 * announced before the action that opens it, since that action does not return until the box is
 * closed. The drop arithmetic is also tested alone, through DragGeometry, without a window.
 */
#include "tests/playlist/dialog_fixture.h"

using namespace std::chrono_literals;
using testing::ElementsAre;

namespace {

TEST_F(PlaylistDialog, EditsReachThePlayerOnlyWithDone)
{
    playlist = ListOf("a");
    const auto edit = [&] {
        EXPECT_THAT(LinesOf(IDC_FILE_LIST), ElementsAre("x.wav", "Y.WAV", "z.wav"));
        EXPECT_EQ(Enabled(), "Save As Add All Clear");
        Select(IDC_FILE_LIST, 2);
        Select(IDC_FILE_LIST, 0, MK_CONTROL);
        EXPECT_EQ(Enabled(), "Save As Play Add Add All Clear");
        Press(IDC_PL_ADD);
        ui.DoubleClick(List(IDC_FILE_DIRECTORIES),
                       LinePoint(IDC_FILE_DIRECTORIES, List(IDC_FILE_DIRECTORIES).GetCount() - 1));
        EXPECT_EQ(Enabled(), "Save As Add All Clear");
        Press(IDC_PL_ADD_ALL);
        Select(IDC_PL_ENTRIES, 1);
        EXPECT_EQ(Enabled(), "Save As Play Add All Clear Remove");
        ui.Key(*dialog, VK_DELETE);
        EXPECT_TRUE(Box().HasFocus());
        EXPECT_THAT(LinesOf(IDC_PL_ENTRIES), ElementsAre("01\ta", "02\tz.wav", "03\tm.wav"));
    };
    EXPECT_FALSE(Edit(edit));
    // Done without a change leaves the player running, so the flag stays false here too.
    EXPECT_FALSE(Edit([&] { Press(IDC_PL_DONE); }));
    EXPECT_EQ(Letters(playlist) + player.log, "a");

    EXPECT_TRUE(Edit([&] { edit(), Press(IDC_PL_DONE); }));
    EXPECT_EQ(Letters(playlist), "azm");
    EXPECT_EQ(playlist.GetPathAt(2), music + "/more/m.wav");
    EXPECT_EQ(player.log, "stop ");
}

TEST_F(PlaylistDialog, HoldsNinetyNineEntriesAndAsksBeforeItDropsThemAll)
{
    playlist = ListOf(std::string(97, 'a'));
    Edit([&] {
        ui.ExpectBox("The playlist is full.\nTo add more items, remove some items from the playlist.");
        // 97 entries leave room for two of the three files: x.wav and Y.WAV go in, and z.wav
        // brings up the box.
        Press(IDC_PL_ADD_ALL);
        EXPECT_EQ(LinesOf(IDC_PL_ENTRIES).back(), "99\tY.WAV");
        EXPECT_EQ(Box().GetItemRect(98).bottom, Box().GetClientRect().bottom);
        EXPECT_EQ(Enabled(), "Save As Clear");

        Select(IDC_PL_ENTRIES, 98);
        // Extends the selection from the last line up to the first, so Remove would empty the list
        // and has to ask.
        ui.Key(*dialog, VK_HOME, MK_SHIFT);
        ui.ExpectBox("Remove all playlist entries?", IDCANCEL);
        Press(IDC_PL_REMOVE);
        EXPECT_EQ(Box().GetCount(), 99);
        ui.ExpectBox("Remove all playlist entries?", IDOK);
        Press(IDC_PL_REMOVE);
        EXPECT_EQ(Box().GetCount(), 0);
        EXPECT_EQ(Enabled(), "Add All");
    });
}

TEST_F(PlaylistDialog, PlaysTheSelectionOfEitherList)
{
    playlist = ListOf("abc");
    const auto caption = [&] { return dialog->GetDlgItem(IDC_PL_PLAY).GetWindowText(); };
    Edit([&] {
        Select(IDC_PL_ENTRIES, 2);
        Select(IDC_PL_ENTRIES, 0, MK_CONTROL);
        Press(IDC_PL_PLAY);
        // The entries play in list order, although c was selected before a.
        EXPECT_EQ(Letters(selection) + caption(), "acSto&p");
        EXPECT_EQ(std::exchange(player.log, ""), "stop play ");

        Select(IDC_FILE_LIST, 1);
        // A selection in one list clears the other, so it is clear which one Play means.
        EXPECT_EQ(Box().GetSelCount(), 0);
        // Something is already playing, yet Return starts the new selection instead of stopping;
        // TogglePlay below does stop.
        ui.Key(*dialog, VK_RETURN);
        EXPECT_EQ(Letters(selection) + caption(), "YSto&p");
        ui.DoubleClick(Box(), LinePoint(IDC_PL_ENTRIES, 1));
        EXPECT_EQ(Letters(selection) + caption(), "bSto&p");

        player.log.clear();
        dialog->TogglePlay();
        ui.Settle();
        EXPECT_EQ(player.log + caption(), "stop &Play");
    });
}

TEST_F(PlaylistDialog, EveryWayOutStopsAPlayingSelection)
{
    playlist = ListOf("ab");
    // The quit stands last because nothing in the loop takes it back before another round.
    const std::function<void()> ways[] = {
        [&] { Press(IDC_PL_DONE); },
        [&] { Press(IDCANCEL); },
        [&] { dialog->SendMessage(WM_SYSCOMMAND, SC_CLOSE); },
        [&] { dialog->EndDialog(IDOK); },
        [&] { PostQuitMessage(); },
    };
    for (const auto& leave : ways) {
        EXPECT_TRUE(Edit([&] {
            ui.DoubleClick(Box(), LinePoint(IDC_PL_ENTRIES, 0));
            // Starting the selection has logged orders of its own; after this, a way out must add
            // exactly one stop.
            player.log.clear();
            leave();
        }));
        EXPECT_TRUE(selection.IsEmpty());
        EXPECT_EQ(player.log, "stop ");
    }
}

TEST(DragGeometry, DropsALineWhereItsGapSays)
{
    const struct {
        int top, count, line, y;
        std::optional<DropTarget> target;
    } cases[] = {
        // a short list, and the line's own gaps
        {0, 4, 0, 35, {{2, 0}}},
        {0, 4, 3, 19, {{1, 0}}},
        {0, 4, 1, 500, {{3, 0}}},
        {0, 4, 1, 10, {}},
        {0, 4, 1, 29, {}},
        {0, 4, 3, 500, {}},
        // the top edge
        {3, 20, 10, -40, {{3, 3}}},
        {3, 20, 0, 0, {{2, 2}}},
        {3, 20, 3, -1, {}},
        // the bottom edge, from below it, from higher up and from the last visible line
        {3, 20, 10, 50, {{8, 4}}},
        {3, 20, 8, 500, {}},
        {3, 20, 4, 90, {{8, 3}}},
        {3, 20, 6, 50, {{8, 3}}},
        {3, 20, 7, 50, {{8, 3}}},
        // the list's end
        {15, 20, 2, 50, {{19, 15}}},
        {15, 20, 18, 50, {{19, 15}}},
        {15, 20, 19, 50, {}},
    };
    for (const auto& [top, count, line, y, target] : cases) {
        const DragGeometry box{.itemHeight = 10, .visibleRows = 5, .topIndex = top, .lineCount = count};
        EXPECT_EQ(box.Drop(line, box.GapAt(y)), target) << "line " << line << " of " << count << " to " << y;
    }
}

TEST_F(PlaylistDialog, DraggingScrollsAndMovesTheEntryWithItsLine)
{
    playlist = ListOf("abcdefghijkl");
    Edit([&] {
        ui.Mouse(Box(), WM_RBUTTONDOWN, LinePoint(IDC_PL_ENTRIES, 1));
        // The pointer stays below the box, so time alone keeps the list scrolling until its end is
        // in view.
        ui.Mouse(Box(), WM_MOUSEMOVE, {5, 400});
        ui.Advance(100ms);
        EXPECT_EQ(Box().GetTopIndex(), 2);
        ui.Advance(1s);
        ui.Mouse(Box(), WM_RBUTTONUP, {5, 400});
        EXPECT_EQ(LinesOf(IDC_PL_ENTRIES).back(), "12\tb");
        EXPECT_THAT(Box().GetSelItems(), ElementsAre(11));

        ui.Mouse(Box(), WM_RBUTTONDOWN, LinePoint(IDC_PL_ENTRIES, 10));
        ui.Mouse(Box(), WM_MOUSEMOVE, {5, -30});
        ui.Advance(1s);
        ui.Mouse(Box(), WM_RBUTTONUP, {5, -30});
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        Press(IDC_PL_DONE);
    });
    EXPECT_EQ(Letters(playlist), "lacdefghijkb");
    EXPECT_EQ(playlist.GetNext()->path, "/l");
}

TEST_F(PlaylistDialog, AShuffledLineKeepsItsNumberAndARemovedOneIsNotDropped)
{
    playlist = ListOf("abcde");
    playlist.Shuffle(1);
    Edit([&] {
        ui.Mouse(Box(), WM_RBUTTONDOWN, LinePoint(IDC_PL_ENTRIES, 6));
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        ui.Mouse(Box(), WM_RBUTTONUP, {});

        for (const bool remove : {false, true}) {
            ui.Mouse(Box(), WM_RBUTTONDOWN, LinePoint(IDC_PL_ENTRIES, 4));
            ui.Mouse(Box(), WM_MOUSEMOVE, {});
            if (remove)
                ui.Key(*dialog, VK_DELETE);
            ui.Mouse(Box(), WM_RBUTTONUP, {});
        }
        EXPECT_THAT(LinesOf(IDC_PL_ENTRIES), ElementsAre("03\te", "04\ta", "01\tb", "02\tc"));
    });
}

TEST_F(PlaylistDialog, AVanishedFolderIsReportedAndTheDialogStaysWhereItWas)
{
    Edit([&] {
        // The folder goes after the dialog has listed it, so the stale line can still be opened.
        std::filesystem::remove_all(music + "/more");
        List(IDC_FILE_DIRECTORIES).SetFocus();
        ui.Key(*dialog, VK_END);
        ui.ExpectBox(music + "/more\nThis folder cannot be opened: No such file or directory.");
        ui.Key(*dialog, VK_RETURN);
        EXPECT_EQ(dialog->GetDlgItem(IDC_FILE_FOLDER).GetWindowText(), music);

        Choose(IDC_FILE_TYPES, 1);
        // The second filter adds notes.txt, but the hidden file stays out; names sort without
        // regard to case.
        EXPECT_THAT(LinesOf(IDC_FILE_LIST), ElementsAre("notes.txt", "x.wav", "Y.WAV", "z.wav"));
        Choose(IDC_FILE_DRIVES, 0);
        EXPECT_EQ(dialog->GetDlgItem(IDC_FILE_FOLDER).GetWindowText(), rig::Sandbox() / "home");
        // With no files shown and an empty playlist, no editing button has anything to work on.
        EXPECT_EQ(Enabled(), "");
    });
}

} // namespace
