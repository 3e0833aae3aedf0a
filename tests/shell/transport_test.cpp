/*
 * Drives the player through button clicks and window messages, and checks what it asks of a fake
 * media driver, which logs each play with its path and start position. Posted messages wait until
 * the rig settles, so a test can pile up several commands before the player handles the first.
 * Dialogs and boxes are announced before the step that opens them, because they run inside that
 * step. File errors, play positions and the loss of the sound server are set on the driver.
 */
#include "tests/shell/file_player_fixture.h"

#include "playlist/resource.h"

using namespace std::chrono_literals;
using testing::ElementsAre;

namespace {

// p Play, s Stop, a Pause, > and < the skips, r Repeat, i Intro, a digit its track button, and "."
// the end of the file.
TEST_F(FilePlayer, EachRunOfButtonsEndsOnTheEntryThatWasChosen)
{
    const std::map<char, int> buttons{{'p', IDC_PLAY},        {'s', IDC_STOP},         {'a', IDC_PAUSE},
                                      {'>', IDC_SKIPFORWARD}, {'<', IDC_SKIPBACKWARD}, {'r', IDC_REPEAT},
                                      {'i', IDC_INTRO}};
    // Each pair holds the buttons and the entry that sounds afterwards, with an empty string for a
    // stopped player. For example, "r3>" stays on 3, as a skip does not wrap even on repeat, "9"
    // is held to the last of three entries, and "2a2." resumes the paused entry 2 and goes on to 3
    // at its end.
    const std::pair<std::string, std::string> runs[] = {
        {"p.", "2"},   {"p...", ""},  {"p...p", "1"}, {"rp...", "1"}, {"r3>", "3"},  {"p>>", "3"},
        {"p<", "1"},   {"3<", "2"},   {">>>p", "3"},  {"<p", "1"},    {"ps>p", "2"}, {"9", "3"},
        {"pa3", "3"},  {"2a2.", "3"}, {"3a>p", "3"},  {"pa<p", "1"},  {"pa>p", "2"}, {"2aa.", "3"},
        {"2ap.", "3"}, {"3i", "1"},   {"3sp", "1"},
    };
    for (const auto& [run, sounding] : runs) {
        SCOPED_TRACE(run);
        app.reset();
        Start(3);
        for (const char step : run)
            step == '.' ? Finish()
                        : Click(buttons.contains(step) ? buttons.at(step) : IDC_TRACK1 + step - '1');
        EXPECT_EQ(Sounding(), sounding);
        // The lambda turns the EXPECT_EQ statement into an expression, which the conditional
        // operator needs.
        sounding.empty() ? ExpectStoppedOn(1) : [&] { EXPECT_EQ(Display().GetText2(), sounding); }();
    }
}

TEST_F(FilePlayer, APausedEntryResumesWhereItWasOrWhereTheSliderPutIt)
{
    Start(2);
    Click(IDC_PLAY);
    media.SetPosition(12'340);
    Click(IDC_PAUSE);
    EXPECT_THAT(Display().GetDigits(), ElementsAre(0, 1, 1, 2, 3, 4));
    Click(IDC_TRACK1);
    EXPECT_EQ(media.plays.back().from, 12'340u);
    Click(IDC_PAUSE);
    ui.Click(Progress());
    // The click on the slider only moved the paused position. This is the third play, after the
    // first start and the resume by track button.
    Click(IDC_PLAY);
    EXPECT_EQ(media.plays.back().from, 30'000u);
    EXPECT_EQ(media.plays.size(), 3u);
}

TEST_F(FilePlayer, JumpsStayInTheEntryAndARefusedJumpDoesNotSwallowItsEnd)
{
    Start(2);
    Click(IDC_PLAY);
    Player().FastForward();
    Player().FastForward();
    ui.Settle();
    // Each jump is 6 seconds. The second one must add to the first although nothing has settled in
    // between.
    EXPECT_EQ(media.plays.back(), (rig::FakeFileDriver::Play{PathOf(1), 12'000}));
    // The rewind now fails in the driver. The end that follows must still count as the end of
    // entry 1 and lead on to entry 2.
    media.files[PathOf(1)].playError = MCIERR_FILE_READ;
    Click(IDC_REWIND);
    Finish();
    EXPECT_EQ(Sounding(), "2");
}

TEST_F(FilePlayer, AHeldButtonWindsEvery300MillisecondsAndOnceMoreWhenLetGo)
{
    Start(1);
    const CWnd& button = Player().GetDlgItem(IDC_FASTFORWARD);
    ui.Mouse(button, WM_LBUTTONDOWN, {5, 5});
    ui.Advance(950ms);
    ui.Mouse(button, WM_LBUTTONUP, {5, 5});
    ui.Advance(1s);
    // Winding steps fall at 300, 600 and 900 ms, and letting go adds a fourth. Four steps of 6
    // seconds make 24 seconds, which is 40 percent of a one-minute file.
    EXPECT_EQ(QVGETLEDSLIDERCTRLPOS(Progress()), 40);
    EXPECT_FALSE(ui::GetNextTimer()) << "a stopped player must not wake";
}

TEST_F(FilePlayer, APositionDoesNotWrapOnALongFileAndStaysWithItsOwnEntry)
{
    // A percentage worked out as position times 100 reaches 15,000,000,000 at the position set
    // below, far more than 32 bits hold.
    media.files[PathOf(1)].length = 200'000'000;
    Start(1);
    ui.Click(Progress());
    Click(IDC_PLAY);
    EXPECT_EQ(media.plays.back().from, 100'000'000u);
    media.SetPosition(150'000'000);
    ui.Advance(250ms);
    EXPECT_EQ(QVGETLEDSLIDERCTRLPOS(Progress()), 75);

    Click(IDC_STOP);
    // This leaves a start position waiting for entry 1. The file opened next must not inherit it
    // and starts at 0.
    ui.Click(Progress());
    Player().SendMessage({.id = PM_OPENFILE, .text = PathOf(2)});
    ui.Settle();
    EXPECT_EQ(media.plays.back(), (rig::FakeFileDriver::Play{PathOf(2), 0}));
}

TEST_F(FilePlayer, ASelectionStartsAtItsBeginningAndAPauseBehindTheDialogCanBeStopped)
{
    Start(2);
    ui.Click(Progress());
    ui.ExpectDialog([&](CDialog& dialog) {
        ui.DoubleClick(dialog.GetDlgItem(IDC_PL_ENTRIES), {10, 20});
        EXPECT_EQ(media.plays.back(), (rig::FakeFileDriver::Play{PathOf(2), 0}));
        ui.Key(dialog, VK_ESCAPE);
    });
    Click(IDC_PLAYLIST);

    Click(IDC_PLAY);
    ui.ExpectDialog([&](CDialog& dialog) {
        // The pause arrives while the modal dialog is open, so the player has to handle it behind
        // the dialog and still know afterwards that it is paused.
        Post(PM_PAUSE);
        ui.Key(dialog, VK_ESCAPE);
    });
    Click(IDC_PLAYLIST);
    Click(IDC_STOP);
    ExpectStoppedOn(1);
}

TEST_F(FilePlayer, IntroMovesOnAtTenSeconds)
{
    Start(2, "Intro=1");
    Click(IDC_PLAY);
    for (const auto& [position, sounding] : {std::pair{9'999, "1"}, {10'000, "2"}}) {
        media.SetPosition(position);
        ui.Advance(250ms);
        EXPECT_EQ(Sounding(), sounding);
    }
}

TEST_F(FilePlayer, MissingFilesArePassedOverUntilTheListComesRound)
{
    media.files[PathOf(2)].openError = media.files[PathOf(3)].openError = MCIERR_FILE_NOT_FOUND;
    Start(3, "Repeat=1");
    Click(IDC_PLAY);
    ui.ExpectBox(mci::GetErrorString(MCIERR_FILE_NOT_FOUND));
    ui.ExpectBox(mci::GetErrorString(MCIERR_FILE_NOT_FOUND));
    // Entry 1 ends, 2 and 3 give a box each, and the search is back at 1. It stops there instead
    // of playing 1 again, or a list of missing files would never let go.
    Finish();
    ExpectStoppedOn(1);
}

TEST_F(FilePlayer, AShuffledListGoesOnPastAMissingFileEvenToItsFirstLine)
{
    Start(9, "Shuffle=1");
    // Whatever the order, only the first line can be played.
    for (int entry = 2; entry <= 9; ++entry)
        media.files[PathOf(entry)].openError = MCIERR_FILE_NOT_FOUND;
    // How many boxes come up depends on how many missing files the shuffle puts before entry 1, so
    // each one is simply closed.
    ui.OnAnyDialog([](CDialog& box) { box.EndDialog(IDOK); });
    Click(IDC_PLAY);
    EXPECT_EQ(Sounding(), "1");
}

TEST_F(FilePlayer, AnyOtherErrorStopsAndItsBoxRefusesCommandsButNotVolume)
{
    media.files[PathOf(2)].playError = MCIERR_NO_SOUND_SERVER;
    Start(3);
    ui.ExpectDialog([&](CDialog& box) {
        // Entry 3 could be played, so the player would end up there and not stopped on 1 if the
        // box let this command through.
        Post(PM_GOTOTRACK, 3);
        Post(PM_VOLUMEDOWN);
        ui.Key(box, VK_RETURN);
    });
    Click(IDC_TRACK1 + 1);
    ExpectStoppedOn(1);
    EXPECT_EQ(QVGETLEDSLIDERCTRLPOS(Player().GetDlgItem(IDC_VOLUME)), 30);
}

TEST_F(FilePlayer, ALostSoundPlaysOnWhereItWasOrGivesOneBoxAndStops)
{
    Start(3);
    Click(IDC_PLAY);
    const auto loseSound = [&](std::uint32_t at, bool comesBack) {
        media.SetPosition(at);
        media.LoseServer();
        // Set before the rig settles, so that the player already finds the server back, or still
        // gone, when it handles the loss.
        media.serverRunning = comesBack;
        ui.Settle();
    };
    loseSound(20'000, true);
    EXPECT_EQ(media.plays.back(), (rig::FakeFileDriver::Play{PathOf(1), 20'000}));
    EXPECT_EQ(Display().GetIcon(), DisplayIcon::Play);

    // A file that fails again before it gets any further is passed over.
    loseSound(20'000, true);
    EXPECT_EQ(media.plays.back(), (rig::FakeFileDriver::Play{PathOf(2), 0}));

    ui.ExpectBox(mci::GetErrorString(MCIERR_NO_SOUND_SERVER));
    loseSound(5'000, false);
    ExpectStoppedOn(1);
    // The three are entry 1 from 0, entry 1 again from 20,000 and entry 2 from 0. The last loss
    // adds none.
    EXPECT_EQ(media.plays.size(), 3u);
    media.serverRunning = true;
    Click(IDC_PLAY);
    EXPECT_EQ(Sounding(), "1");
}

TEST_F(FilePlayer, ABurstOfOneCommandRunsOnceAndACloseBehindItEndsThePlayer)
{
    Start(2);
    Click(IDC_PLAY);
    Player().PostMessage(PM_PAUSE);
    // A second pause that ran on its own would resume the entry, as the run "2aa." shows, and the
    // icon would not be Pause.
    Post(PM_PAUSE);
    EXPECT_EQ(Display().GetIcon(), DisplayIcon::Pause);

    Player().PostMessage(PM_PLAY);
    Post(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_EQ(CWinApp::GetMainWnd(), nullptr);
    EXPECT_TRUE(ui::IsQuitting());
    EXPECT_EQ(media.CountOpenDevices(), 0);
}

TEST_F(FilePlayer, ANoticeThatComesLateDoesNotEndTheNextPlay)
{
    Start(3);
    Player().Play();
    Player().Pause();
    Player().Play();
    Player().Stop();
    Player().Play();
    // Only now do the notices left by the interrupted plays arrive. One that was taken for the end
    // of the current play would move the player on to entry 2.
    ui.Settle();
    EXPECT_EQ(Sounding(), "1");
}

TEST_F(FilePlayer, AFileFromTheCommandLineIsMadeAbsoluteKeptWholeAndPlayed)
{
    // The relative path has over 300 bytes, more than the classic 260 of Windows, yet no single
    // part exceeds the 255 that common file systems allow. The extra dot and the accent check that
    // the title loses just its extension.
    const std::string name = std::string(200, 'd') + "/" + std::string(100, 'E') + "/01. Écho.wav";
    const std::string path = media.AddFile(name);
    std::filesystem::current_path(rig::Sandbox());
    Restart("./" + name);
    EXPECT_EQ(media.GetSounding(), path);
    EXPECT_EQ(Display().GetText2(), "01. Écho");
    EXPECT_FALSE(Display().IsBlinking());

    ui.ExpectBox("The file /no/such.wav does not exist.  It will not be appended to the playlist.");
    Player().SendMessage({.id = PM_OPENFILE, .text = "/no/such.wav"});
    EXPECT_EQ(media.GetSounding(), path);
}

TEST_F(FilePlayer, ADeviceThatKnowsOnlyFramesShowsFramesAndStartsAtTheFirst)
{
    media.files[PathOf(1)] = {.length = 4321, .framesOnly = true};
    Start(1);
    EXPECT_EQ(Display().GetFormat(), CLedDisplay::Format::Frames);
    EXPECT_THAT(Display().GetDigits(), ElementsAre(0, 1, 4, 3, 2, 1));
    Click(IDC_PLAY);
    // Frames count from 1, so a start at 0, as with milliseconds, would name no frame.
    EXPECT_EQ(media.plays.back().from, 1u);
}

} // namespace
