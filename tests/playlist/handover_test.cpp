/*
 * Checks what passes between the player and its playlist dialog: the edited list, the sound and
 * the files sent to the player meanwhile. Edit opens the dialog from the panel, runs a script
 * while it is up and leaves by a given button. Done hands a changed list to the player, and Cancel
 * ends a selection that the dialog was playing. The fake driver in media stands for the sound, and
 * Finish lets the current file end.
 */
#include "playlist/playlist_dialog.h"
#include "playlist/resource.h"
#include "protocol/player_messages.h"
#include "tests/shell/file_player_fixture.h"

namespace {

// The playlist dialog over a real player.
class PlaylistHandover : public FilePlayer {
protected:
    // Opens the dialog, runs the script and leaves by the button.
    void Edit(
        int leaveBy, const std::function<void()>& script = [] {})
    {
        // Registered before the click, because the click opens the dialog. The pointer is set
        // first, since the script and Press both reach the controls through it.
        ui.ExpectDialog([&](CDialog& opened) {
            dialog = &opened;
            script();
            Press(leaveBy);
        });
        Click(IDC_PLAYLIST);
    }

    void Press(int id) { ui.Click(dialog->GetDlgItem(id)); }
    std::string PlayCaption() const { return dialog->GetDlgItem(IDC_PL_PLAY).GetWindowText(); }

    void Select(int line, int keys = 0)
    {
        const auto& box = dialog->GetDlgItem<CListBox>(IDC_PL_ENTRIES);
        ui.Click(box, box.GetItemRect(line).TopLeft() + Point{5, 5}, keys);
    }

    // Set anew at each opening and meant for use inside the script only.
    CDialog* dialog = nullptr;
};

TEST_F(PlaylistHandover, ThePlayerPlaysOnUntilDoneBringsAChange)
{
    Start(3);
    Click(IDC_PLAY);
    Edit(IDC_PL_DONE, [&] {
        // The player gives out no playlist while the dialog is open, and a file sent to it now is
        // refused with a box.
        EXPECT_FALSE(Player().Playlist());
        ui.ExpectBox("Unable to add " + PathOf(4) +
                     " to the playlist when playlist dialog is opened.  Please close the playlist "
                     "dialog and try again.");
        Player().SendMessage({.id = PM_OPENFILE, .text = PathOf(4)});
        Finish();
    });
    // Finish ended file 1 under the open dialog and the player went on to file 2. Done without an
    // edit must not interrupt it.
    EXPECT_EQ(Sounding(), "2");
    EXPECT_FALSE(Player().IsControlEnabled(IDC_PLAY));

    Edit(IDC_PL_DONE, [&] { Select(0), Press(IDC_PL_REMOVE); });
    ExpectStoppedOn(1);
    Click(IDC_PLAY);
    EXPECT_EQ(Sounding(), "2");

    Click(IDC_PAUSE);
    Edit(IDCANCEL);
    ExpectStoppedOn(1);
    Click(IDC_PLAY);
    EXPECT_EQ(Sounding(), "3");

    Edit(IDC_PL_DONE, [&] { ui.ExpectBox("Remove all playlist entries?"), Press(IDC_PL_CLEAR); });
    EXPECT_EQ(media.CountOpenDevices(), 0);
    EXPECT_TRUE(Display().IsBlinking());
    EXPECT_FALSE(Player().IsControlEnabled(IDC_PLAY));
}

TEST_F(PlaylistHandover, ASelectionGivesTheButtonBackWhenItEndsOrFails)
{
    Start(3);
    Edit(IDCANCEL, [&] {
        Select(1), Select(2, MK_CONTROL), Press(IDC_PL_PLAY);
        EXPECT_EQ(Sounding(), "2");
        Finish();
        // Sound and caption are joined to check both at once. When nothing sounds, the caption
        // stands alone, as in the next check.
        EXPECT_EQ(Sounding() + PlayCaption(), "3Sto&p");
        Finish();
        EXPECT_EQ(Sounding() + PlayCaption(), "&Play");

        // Only file 3 fails to open, so the selection starts with file 2 and the box comes when
        // Finish moves on.
        media.files[PathOf(3)].openError = MCIERR_FILE_NOT_FOUND;
        Press(IDC_PL_PLAY);
        ui.ExpectBox("The file was not found. It may have been moved, renamed or deleted.");
        Finish();
        EXPECT_EQ(Sounding() + PlayCaption(), "&Play");

        Press(IDC_PL_PLAY);
        EXPECT_EQ(Sounding(), "2");
    });
    ExpectStoppedOn(1);
    Click(IDC_PLAY);
    EXPECT_EQ(Sounding(), "1");
}

// The sound went for longer than the driver waits, and the server is back or still away.
TEST_F(PlaylistHandover, ASelectionPlaysOnWhereItWasAfterALongLossOfTheSound)
{
    Start(3);
    Edit(IDCANCEL, [&] {
        Select(1), Select(2, MK_CONTROL), Press(IDC_PL_PLAY);
        media.SetPosition(20'000);
        media.LoseServer();
        // The server is back before Settle lets the loss be handled, so file 2 is played again
        // from 20'000.
        media.serverRunning = true;
        ui.Settle();
        EXPECT_EQ(media.plays.back(), (rig::FakeFileDriver::Play{PathOf(2), 20'000}));
        EXPECT_EQ(Display().GetText2() + PlayCaption(), "2Sto&p");
        Finish();
        EXPECT_EQ(Sounding(), "3");

        ui.ExpectBox(mci::GetErrorString(MCIERR_NO_SOUND_SERVER));
        media.SetPosition(5'000);
        media.LoseServer();
        ui.Settle();
        // With the server still away no further play is recorded: the last one is the start of
        // file 3, not one from 5'000.
        EXPECT_EQ(media.plays.back(), (rig::FakeFileDriver::Play{PathOf(3), 0}));
        EXPECT_EQ(Sounding() + PlayCaption(), "&Play");
    });
    ExpectStoppedOn(1);
    media.serverRunning = true;
    Click(IDC_PLAY);
    EXPECT_EQ(Sounding(), "1");
}

TEST_F(PlaylistHandover, AFullListRefusesAFileAndKeepsItsProfile)
{
    Start(98);
    Player().SendMessage({.id = PM_OPENFILE, .text = PathOf(99)});
    ui.Settle();
    EXPECT_EQ(Sounding(), "99");

    // Read after file 99 has settled, so an equal text later proves that the refusal wrote
    // nothing.
    const std::string profile = rig::ReadFile(rig::SettingsFile("qvwav.ini"));
    ui.ExpectBox("Unable to add " + PathOf(100) +
                 " to the playlist because the playlist is full.  Please remove some entries from the "
                 "playlist and try again.");
    Player().SendMessage({.id = PM_OPENFILE, .text = PathOf(100)});
    ui.Settle();
    EXPECT_EQ(Sounding(), "99");
    EXPECT_EQ(Display().GetTrack(), 99);
    EXPECT_EQ(rig::ReadFile(rig::SettingsFile("qvwav.ini")), profile);

    Restart();
    EXPECT_EQ(CProfile("qvwav.ini").Find("No Title", "99"), PathOf(99));
    EXPECT_EQ(CProfile("qvwav.ini").Find("No Title", "100"), std::nullopt);
    Edit(IDC_PL_DONE, [&] {
        EXPECT_EQ(dialog->GetDlgItem<CListBox>(IDC_PL_ENTRIES).GetCount(), 99);
        Select(98), Press(IDC_PL_REMOVE);
    });
    Player().SendMessage({.id = PM_OPENFILE, .text = PathOf(100)});
    ui.Settle();
    EXPECT_EQ(Sounding(), "100");
}

} // namespace
