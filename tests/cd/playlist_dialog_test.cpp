/*
 * Works the player's playlist dialog by mouse and keyboard over a fake drive, and checks what that
 * leaves in the lists, in the profile and in the plays asked of the drive. A test calls Start with
 * track lengths and a stored playlist, then hands InDialog a script to run while the dialog is
 * open. The helpers reach the dialog through m_dialog, so those that use it belong inside the
 * script. What was stored is read back with Stored.
 */
#include "platform/base/text.h"
#include "platform/ui/list_box.h"
#include "tests/cd/player_fixture.h"

#include <numeric>

using testing::ElementsAre;

namespace {

class CdPlaylistDialog : public CdPlayer {
protected:
    // The script is registered before the click, because the click opens the dialog and the script
    // runs within it. m_dialog is meaningful only until the script ends; it is not reset
    // afterwards.
    void InDialog(const std::function<void()>& script)
    {
        m_ui.ExpectDialog([&](CDialog& dialog) {
            m_dialog = &dialog;
            script();
        });
        Click(IDC_PLAYLIST);
    }

    CListBox& List(int id) { return m_dialog->GetDlgItem<CListBox>(id); }
    void Press(int id) { m_ui.Click(m_dialog->GetDlgItem(id)); }
    std::string Text(int id) { return m_dialog->GetDlgItem(id).GetWindowText(); }
    Point OnLine(int id, int index) { return List(id).GetItemRect(index).TopLeft() + Point{20, 3}; }
    void Select(int id, int index, int keys = 0) { m_ui.Click(List(id), OnLine(id, index), keys); }

    // Going to the field selects what it holds, so the typed text replaces the old title instead
    // of being added to it.
    void TypeInto(int id, const std::string& text)
    {
        m_dialog->GotoDlgCtrl(m_dialog->GetDlgItem(id));
        m_ui.Type(*m_dialog, text);
    }

    std::vector<std::string> Entries()
    {
        std::vector<std::string> lines;
        for (int index = 0; index < List(IDC_CDLIST_ENTRIES).GetCount(); ++index)
            lines.push_back(List(IDC_CDLIST_ENTRIES).GetText(index));
        return lines;
    }

    // The default "absent" tells a key that was never written from one that was stored empty, as a
    // cleared playlist is.
    std::string Stored(const char* key) { return m_profile.GetString(Drive().GetDiscId(), key, "absent"); }

    CDialog* m_dialog = nullptr;
};

TEST_F(CdPlaylistDialog, StoresTitlesAlsoThoseBeingTypedAndLetsTheDiscPlayOn)
{
    Start({60, 60, 60}, "1,3,1,");
    InDialog([&] {
        TypeInto(IDC_CDLIST_TRACK_TITLE, "First");
        // Up from the first track wraps round to the last, and leaving track 1 takes over the
        // title typed for it. The new title is selected whole, so one Delete empties it, and an
        // empty title falls back to "Track 03".
        m_ui.Key(*m_dialog, VK_UP);
        EXPECT_EQ(Text(IDC_CDLIST_TRACK_TITLE), "Song 3");
        m_ui.Key(*m_dialog, VK_DELETE);
        m_ui.Key(*m_dialog, VK_RETURN);
        EXPECT_THAT(Entries(), ElementsAre("01\tFirst", "02\tTrack 03", "03\tFirst"));
        Tick();
        EXPECT_EQ(Control().GetDisplayText2(), "First");

        Select(IDC_CDLIST_TRACKS, 1);
        TypeInto(IDC_CDLIST_TRACK_TITLE, "Second");
        // No Return follows, so this title is still being typed when the disc goes and the player
        // closes the dialog.
        TypeInto(IDC_CDLIST_DISC_TITLE, "Album");
        // Its closing by the player moves no focus.
        Drive().Remove();
        Tick();
        Drive().Insert({60, 60, 60});
        EXPECT_EQ(Drive().plays.size(), 1u);
    });
    EXPECT_EQ(Stored("1") + Stored("2") + Stored("3"), "FirstSecondTrack 03");
    EXPECT_EQ(Stored("Playlist"), "1,3,1,");
    Tick();
    EXPECT_EQ(Control().GetDisplayText1(), "Album");
}

TEST_F(CdPlaylistDialog, HandsOverTheEditedListWithDoneButNotWithCancel)
{
    Start({60, 60, 60, 60, 60}, "1,2,");
    const auto edit = [&] {
        Select(IDC_CDLIST_TRACKS, 2);
        Select(IDC_CDLIST_TRACKS, 4, MK_CONTROL);
        Press(IDC_CDLIST_ADD);
        Select(IDC_CDLIST_ENTRIES, 0);
        // Picking an entry clears the choice of tracks, which leaves nothing to add.
        EXPECT_FALSE(m_dialog->IsControlEnabled(IDC_CDLIST_ADD));
        m_ui.Key(*m_dialog, VK_DELETE);
        const CListBox& box = List(IDC_CDLIST_ENTRIES);
        m_ui.Mouse(box, WM_RBUTTONDOWN, OnLine(IDC_CDLIST_ENTRIES, 2));
        m_ui.Mouse(box, WM_MOUSEMOVE, OnLine(IDC_CDLIST_ENTRIES, 0));
        m_ui.Mouse(box, WM_RBUTTONUP, OnLine(IDC_CDLIST_ENTRIES, 0));
        EXPECT_THAT(Entries(), ElementsAre("01\tSong 5", "02\tSong 2", "03\tSong 3"));
    };
    InDialog([&] { edit(), Press(IDCANCEL); });
    // Done on an untouched dialog would store any edit that Cancel had left behind.
    InDialog([&] { Press(IDC_CDLIST_DONE); });
    EXPECT_EQ(Stored("Playlist"), "1,2,");
    InDialog([&] { edit(), Press(IDC_CDLIST_DONE); });
    EXPECT_EQ(Stored("Playlist"), "5,2,3,");
    EndPlay();
    // Neighbouring tracks are joined into one play that ends where the next track starts: 2,3
    // becomes 2 to 4. Track 5 is the disc's last, so its play has no end.
    EXPECT_THAT(Drive().plays, ElementsAre("1@0:00-3@0:00", "5@0:00-", "2@0:00-4@0:00"));
}

TEST_F(CdPlaylistDialog, ADropBelowTheBoxMovesTheLastVisibleLineOneDown)
{
    std::string playlist;
    for (int track = 1; track <= 20; ++track)
        playlist += std::to_string(track) + ",";
    Start(std::vector<int>(20, 60), playlist.c_str());
    int last = 0;
    InDialog([&] {
        const CListBox& box = List(IDC_CDLIST_ENTRIES);
        // Index of the last line that fits whole: a height of 105 with lines of 10 gives 9.
        last = box.GetClientRect().Height() / box.GetItemHeight() - 1;
        ASSERT_GT(last, 0);
        // Of the 20 entries, the one after this line has to exist and be out of view.
        ASSERT_LT(last, 18);
        m_ui.Mouse(box, WM_RBUTTONDOWN, OnLine(IDC_CDLIST_ENTRIES, last));
        m_ui.Mouse(box, WM_MOUSEMOVE, {20, box.GetClientRect().bottom + 5});
        m_ui.Mouse(box, WM_RBUTTONUP, {20, box.GetClientRect().bottom + 5});
        EXPECT_EQ(Entries()[last], TwoDigits(last + 1) + "\tSong " + std::to_string(last + 2));
        EXPECT_EQ(Entries()[last + 1], TwoDigits(last + 2) + "\tSong " + std::to_string(last + 1));
        EXPECT_EQ(box.GetTopIndex(), 0);
        Press(IDC_CDLIST_DONE);
    });
    std::vector<int> order(20);
    std::iota(order.begin(), order.end(), 1);
    std::swap(order[last], order[last + 1]);
    std::string expected;
    for (const int track : order)
        expected += std::to_string(track) + ",";
    EXPECT_EQ(Stored("Playlist"), expected);
}

TEST_F(CdPlaylistDialog, FillsUpToItsLimitAndClearsAfterAsking)
{
    Start(std::vector<int>(50, 60));
    InDialog([&] {
        m_ui.ExpectBox("The playlist is full.\nTo add more items, remove some items from the playlist.");
        // Without a stored playlist all 50 tracks are listed already, so 49 of the 50 added fit
        // before the limit of 99 is met.
        Press(IDC_CDLIST_ADD_ALL);
        EXPECT_EQ(Entries().size(), 99u);
        EXPECT_FALSE(m_dialog->IsControlEnabled(IDC_CDLIST_ADD_ALL));
        for (const int answer : {IDNO, IDYES}) {
            m_ui.ExpectBox("Remove all playlist entries?", answer);
            Press(IDC_CDLIST_CLEAR);
            EXPECT_EQ(Entries().empty(), answer == IDYES);
        }
        Press(IDC_CDLIST_DONE);
    });
    EXPECT_EQ(Stored("Playlist"), "");
    EXPECT_EQ(Control().GetDisplayText1(), "Empty Playlist");
    EXPECT_FALSE(Drive().playing);
    EXPECT_TRUE(IsEnabled(IDC_PLAYLIST));
    // A track button plays its track even though the list is empty.
    Click(IDC_TRACK1 + 3);
    EXPECT_EQ(State(), "playing 4 at 0");
}

TEST_F(CdPlaylistDialog, PlaysASelectionOneTrackAtATime)
{
    Start({60, 60, 60, 60}, "");
    InDialog([&] {
        Select(IDC_CDLIST_TRACKS, 1);
        Select(IDC_CDLIST_TRACKS, 2, MK_CONTROL);
        Press(IDC_CDLIST_PLAY);
        // The end of track 2 starts track 3, so the button still offers to stop; after the second
        // end it offers to play again.
        EndPlay();
        EXPECT_EQ(Text(IDC_CDLIST_PLAY), "Sto&p");
        EndPlay();
        EXPECT_EQ(Text(IDC_CDLIST_PLAY), "&Play");
        for (const bool playing : {true, false, true}) {
            Press(IDC_CDLIST_PLAY);
            EXPECT_EQ(Drive().playing, playing);
        }
        Press(IDCANCEL);
    });
    EXPECT_FALSE(Drive().playing);
    // Tracks 2 and 3 are neighbours but get a play each, unlike in the playlist. The loop adds two
    // starts of track 2, the second of which is ended by closing the dialog.
    EXPECT_THAT(Drive().plays,
                ElementsAre("2@0:00-3@0:00", "3@0:00-4@0:00", "2@0:00-3@0:00", "2@0:00-3@0:00"));
}

TEST_F(CdPlaylistDialog, ClosedOverAPausedPlayerStartsTheListAndLeavesPauseWorking)
{
    Start({60, 60}, "2,1,");
    EndPlay();
    Click(IDC_PAUSE);
    // Track 1 was paused as the second entry. Closing the dialog does not resume it but begins the
    // list again at its first entry, track 2.
    InDialog([&] { Press(IDCANCEL); });
    EXPECT_EQ(State(), "playing 2 at 0");
    Click(IDC_PAUSE);
    EXPECT_EQ(State(), "paused 2 at 0");
}

TEST_F(CdPlaylistDialog, SaysSoWhenTheDatabaseCannotBeWritten)
{
    Start({60});
    std::filesystem::remove(rig::SettingsFile("qvcd.ini"));
    // A directory under the file's name makes the writing fail.
    std::filesystem::create_directory(rig::SettingsFile("qvcd.ini"));
    InDialog([&] {
        m_ui.ExpectBox(
            "The titles and the playlist could not be saved in qvcd.ini.\nThey are kept until the disc is "
            "taken out or the player is closed.");
        Press(IDC_CDLIST_DONE);
    });
}

} // namespace
