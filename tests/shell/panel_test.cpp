/*
 * Works the player's panel by mouse, key and message, then checks its window, display, sound and
 * saved settings. Tests that need a playlist call Start, and a later Restart shows what was saved.
 * Menus, dialogs and boxes are announced to the rig before the action that opens them. Waits pass
 * through ui.Advance, so a test can look just before and just after a delay ends.
 */
#include "tests/shell/file_player_fixture.h"

#include "shell/aux_volume.h"

using namespace std::chrono_literals;
using testing::HasSubstr;
using View = CLedDisplay::View;

namespace {

TEST_F(FilePlayer, AFreshStartShowsThePictureWithNothingToPlay)
{
    // Without Start no profile is written, so these are the player's own defaults.
    Restart();
    EXPECT_EQ(Player().GetWindowRect(), Rect::At({120, 0}, {490, 78}));
    EXPECT_EQ(Display().GetView(), View::Hidden);
    EXPECT_TRUE(Display().IsBlinking());
    EXPECT_FALSE(Player().IsControlEnabled(IDC_PLAY) || Player().IsControlEnabled(IDC_TRACK10));
    EXPECT_EQ(Player().GetCapabilities(), 0xFFFFFFEF);
}

TEST_F(FilePlayer, SettingsReturnAndASecondSaveStaysInThePlayersOwnProfile)
{
    Start(3, "x=5000\ny=40");
    // The stored x of 5000 is brought back to 0, while y is kept.
    EXPECT_EQ(Player().GetWindowRect().TopLeft(), (Point{0, 40}));
    ui.Mouse(Player(), WM_LBUTTONDOWN, {290, 30});
    ui.Mouse(Player(), WM_MOUSEMOVE, {300, 50});
    // The window moves by release minus press, (20, 30), so (0, 40) becomes (20, 70); the move in
    // between must not be added on top.
    ui.Mouse(Player(), WM_LBUTTONUP, {310, 60});
    for (const int id : {IDC_REPEAT, IDC_SKIPFORWARD, IDC_DISPLAY})
        Click(id);
    ui.ExpectMenu("Balloon");
    Click(IDC_MENU);
    // Saving while minimized must still store the position that the drag gave.
    Click(IDC_MINIMIZE);
    Player().SendMessage(WM_ENDSESSION, true);

    Restart();
    EXPECT_EQ(Player().GetWindowRect().TopLeft(), (Point{20, 70}));
    EXPECT_EQ(Display().GetView(), View::Text);
    EXPECT_TRUE(Player().GetDlgItem<CLedCheckButton>(IDC_REPEAT).IsOn());
    EXPECT_FALSE(Player().GetSystemMenu().GetItem(ID_BALLOON).checked);
    ExpectStoppedOn(2);
    const std::string remote = rig::ReadFile(rig::SettingsFile("qvremote.ini"));
    // The remote's file gets the path of the player's current file, but none of the player's
    // settings.
    EXPECT_THAT(remote, testing::AllOf(HasSubstr("Player2=/"), testing::Not(HasSubstr("Setting"))));
}

TEST_F(FilePlayer, AStoredListIsPlayableWhateverTrackIsStored)
{
    for (const auto& [stored, cued] : {std::pair{"0", 1}, {"7", 3}}) {
        // The old player goes before Start rewrites the profile, so nothing it does on closing can
        // overwrite the new one. A stored 0 is then raised to 1, and 7 is lowered to 3, the last
        // track.
        app.reset();
        Start(3, std::string("CurrentTrack=") + stored);
        ExpectStoppedOn(cued);
    }
}

TEST_F(FilePlayer, TheDisplayStepsThroughItsViewsAndLeavesNoTraceBehind)
{
    Start(1);
    // Taken in the digits view, to compare with once the views have gone round from digits to text
    // to hidden and back.
    const CBitmap digits = ui.Screenshot(Player());
    Click(IDC_DISPLAY);
    EXPECT_EQ(Display().GetView(), View::Text);
    ui.Key(Player(), 'D', MK_CONTROL);
    EXPECT_EQ(Display().GetView(), View::Hidden);
    EXPECT_FALSE(Progress().IsWindowVisible());

    ui.Mouse(Player(), WM_LBUTTONDOWN, {150, 30});
    // A press on the picture that is released elsewhere is no click, so the view stays hidden; the
    // full click at the same point brings the digits back.
    ui.Mouse(Player(), WM_LBUTTONUP, {300, 30});
    EXPECT_EQ(Display().GetView(), View::Hidden);
    ui.Click(Player(), Point{150, 30});
    EXPECT_TRUE(ui.Screenshot(Player()) == digits);
}

TEST_F(FilePlayer, TheTimeChoosesItsFormatAndRepaintingByTheDigitMissesNothing)
{
    Start(1);
    // The first two digits are track 12. Below a minute the rest are seconds and hundredths, cut
    // and not rounded: 59,999 ms gives 59 99. From a minute they are minutes and seconds, so 671 s
    // gives 11 11, and 62 minutes show as hours and minutes, 01 02.
    const std::pair<std::uint32_t, std::array<int, 6>> times[] = {{59'999, {1, 2, 5, 9, 9, 9}},
                                                                  {60'000, {1, 2, 0, 1, 0, 0}},
                                                                  {671'000, {1, 2, 1, 1, 1, 1}},
                                                                  {3'720'000, {1, 2, 0, 1, 0, 2}}};
    for (const auto& [time, digits] : times) {
        Post(PM_REFRESH, time != 60'000);
        Display().SetTime(12, time);
        Post(PM_REFRESH, true);
        EXPECT_EQ(Display().GetDigits(), digits);
        // This picture comes from the refresh alone and must be taken before Invalidate forces a
        // full repaint; a difference between the two means that a changed part was not redrawn.
        const CBitmap shown = ui.Screenshot(Player());
        Player().Invalidate();
        EXPECT_TRUE(ui.Screenshot(Player()) == shown) << time;
    }
}

TEST_F(FilePlayer, TwoDigitEntryTakesTwoDigitsAtOnceAndOneAfterAWait)
{
    Start(12);
    ui.Key(Player(), 'T', MK_SHIFT);
    // Two digits act without a wait: 05 plays file 5 and 11 plays file 11, and a third digit
    // changes nothing. 00 names no track, so file 5 sounds on.
    const std::pair<std::string, std::string> entries[] = {
        {"12", "12"}, {"057", "5"}, {"00", "5"}, {"119", "11"}};
    for (const auto& [keys, sounding] : entries) {
        ui.Type(Player(), keys);
        EXPECT_EQ(Sounding(), sounding) << keys;
        ui.Advance(750ms);
        EXPECT_EQ(Display().GetView(), View::Digits);
    }
    ui.Type(Player(), "3");
    // Pressing shuffle while a digit is waiting neither drops the digit nor turns shuffle on. The
    // lone 3 takes effect between 2700 and 2750 ms.
    Click(IDC_SHUFFLE);
    ui.Advance(2700ms);
    EXPECT_EQ(Sounding(), "11");
    ui.Advance(50ms);
    EXPECT_EQ(Sounding(), "3");
    EXPECT_FALSE(Player().GetDlgItem<CLedCheckButton>(IDC_SHUFFLE).IsOn());
}

TEST_F(FilePlayer, TheVolumeKeepsItsBalanceAndFollowsTheMixer)
{
    auxiliary::Volume& volume = volumes.Find(auxiliary::Technology::Wave).volume;
    // Position p puts the louder side at (p + 1) * 2048 - 1, so 0 gives 2047, 15 gives 32767 and
    // 31 gives 65535. The other side keeps its proportion: 30000 to 60000 becomes 32767 to 65535.
    // Silence has no proportion to keep, so both sides get the same value, and 32 is out of range
    // and changes nothing.
    const std::tuple<auxiliary::Volume, int, auxiliary::Volume> cases[] = {
        {{0, 0}, 0, {2047, 2047}},
        {{65535, 0}, 15, {32767, 0}},
        {{30000, 60000}, 31, {32767, 65535}},
        {{5, 5}, 32, {5, 5}}};
    for (const auto& [before, position, after] : cases) {
        volume = before;
        CAuxVolume::SetPosition(0, position);
        EXPECT_EQ(volume, after);
    }

    Start(1);
    CWnd& slider = Player().GetDlgItem(IDC_VOLUME);
    volume = {16384, 32768};
    // The mixer was changed behind the player's back; activation makes the slider follow, here to
    // the louder side.
    Post(WM_ACTIVATEAPP, true);
    EXPECT_EQ(QVGETLEDSLIDERCTRLPOS(slider), 15);
    ui.Click(slider, Point{9, 0});
    Post(PM_VOLUMEUP);
    // The click and the step up end at the highest position, with the left side still at half of
    // the right.
    EXPECT_EQ(volume, (auxiliary::Volume{32767, 65535}));

    volumes.devices.clear();
    Restart();
    EXPECT_FALSE(Player().IsControlEnabled(IDC_VOLUME) || Player().GetSystemMenu().GetItem(ID_MIXER).enabled);
}

TEST_F(FilePlayer, TheMenuOpensAboutAndSaysWhyTheMixerDoesNotStart)
{
    Start(1);
    ui.ExpectMenu("About");
    ui.ExpectDialog([&](CDialog& about) {
        EXPECT_EQ(about.GetWindowText(), "About TrivaneWave");
        // A close that reaches the player while the dialog is open must not end it, since the rest
        // of the test goes on using the player.
        Post(WM_SYSCOMMAND, SC_CLOSE);
        ui.Key(about, VK_RETURN);
    });
    ui.Key(Player(), VK_SPACE, MK_ALT);

    for (const auto& [setting, text] :
         {std::pair{"",
                    "Cannot find mixer's path.  Try running the Quorvel Mixer application from it's program "
                    "group to verify if it is installed properly."},
          {"Mixer=nil", "Unable to load mixer in nil. Try running the Quorvel Mixer application from it's "
                        "program group to verify if it is installed properly."}}) {
        rig::WriteFile(rig::SettingsFile("kdwin.ini"), std::string("[General]\n") + setting);
        ui.ExpectBox(text);
        ui.Key(Player(), 'M', MK_CONTROL);
    }
    // These keys cancel or accept an ordinary dialog, but the panel has to stay open.
    ui.Key(Player(), VK_ESCAPE);
    ui.Key(Player(), VK_RETURN);
    EXPECT_TRUE(Player().IsVisible());
}

TEST_F(FilePlayer, ALetterTypedAheadGoesToTheMenuAndNotToThePanel)
{
    Start(1);
    // Posted directly, not through Post, which would settle the rig and open the menu before the
    // letter is typed. B then picks Balloon in the menu and clears its check mark.
    Player().PostMessage(WM_SYSCOMMAND, SC_KEYMENU, VK_SPACE);
    ui.Key(Player(), 'B');
    EXPECT_FALSE(Player().GetSystemMenu().GetItem(ID_BALLOON).checked);
}

TEST_F(FilePlayer, ABalloonComesAfterARestAlsoWhilePlayingAndFollowsTheCursor)
{
    const auto balloon = [] {
        // Looks through the window handles for a balloon; a hidden one and none at all give the
        // same answer.
        for (WindowHandle handle = 0xFFFF; handle >= 0x8000; --handle)
            if (CWnd* window = dynamic_cast<CBalloonWnd*>(CWnd::FromHandle(handle)))
                return window->IsWindowVisible() ? window->GetWindowText() : "";
        return std::string();
    };
    Start(1);
    Click(IDC_PLAY);
    ui.Mouse(Player().GetDlgItem(IDC_REWIND), WM_MOUSEMOVE, {5, 5});
    // The first balloon needs a rest of 600 ms, so nothing may show at 599. Once one is up, moving
    // to another button changes it within 50 ms.
    ui.Advance(599ms);
    EXPECT_EQ(balloon(), "");
    ui.Advance(1ms);
    EXPECT_EQ(balloon(), "Rewind (K)");
    ui.Mouse(Player().GetDlgItem(IDC_PLAY), WM_MOUSEMOVE, {5, 5});
    ui.Advance(50ms);
    EXPECT_EQ(balloon(), "Play");
    ui.Key(Player(), 'S');
    EXPECT_EQ(balloon(), "");
    // The key must leave no timer pending, neither for the balloon nor for playing.
    EXPECT_FALSE(ui::GetNextTimer());
}

} // namespace
