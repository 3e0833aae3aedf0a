/*
 * Drives the player through its buttons, its slider and its control interface, and checks two
 * things: the state its window shows, and the exact plays it asked of the drive. Most tests start
 * the app on a disc, move the drive's position or end its play by hand, and then compare. The list
 * of plays is the stricter check, since it also shows needless, repeated or wrongly bounded
 * requests. Message boxes are announced just before the step that brings them up.
 */
#include "tests/cd/player_fixture.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The box texts are compared as they stand, so a change of wording in the player must be made here
// too.
constexpr char kNotAudio[] = "The track is not an audio track and cannot be played.";
constexpr char kKeepsStopping[] =
    "The CD stopped playing again and again, and has been stopped. Press Play to try once more.";
// Track 1 is 240 seconds long, so that the middle of its slider lies at 120.
const std::vector<int> kNineTracks{240, 100, 100, 100, 100, 100, 100, 100, 100};

// Tracks 3, 4 and 5 go out as one play that ends where 6 begins. Track 9 is the last on the disc,
// so its play has no end. Within the run the player learns of track 4 from the position alone.
TEST_F(CdPlayer, HandsTracksThatFollowEachOtherToTheDriveAsOneRun)
{
    Start(kNineTracks, "3,4,5,9,");
    EXPECT_EQ(State(), "playing 3 at 0");
    DriveReaches({4, 0, 0});
    DriveReaches({4, 1, 5});
    EXPECT_EQ(State(), "playing 4 at 65");
    EXPECT_EQ(Control().GetDisplayText2(), "Song 4");
    EndPlay();
    EXPECT_EQ(State(), "playing 9 at 0");
    EndPlay();
    // A finished list goes back to its first entry, which is track 3 here and not track 1.
    EXPECT_EQ(State(), "stopped 3 at 0");
    EXPECT_THAT(Drive().plays, ElementsAre("3@0:00-6@0:00", "9@0:00-"));
}

// After 1 and 2 the repeating list comes round to 3, which also follows on the disc. The run must
// still end at 3@0:00, or the end of the list would pass unnoticed.
TEST_F(CdPlayer, EndsARunAtTheEndOfARepeatingList)
{
    Set("Repeat", 1);
    Start(kNineTracks, "3,1,2,");
    EndPlay();
    DriveReaches({2, 0, 0});
    DriveReaches({2, 0, 30});
    Click(IDC_PAUSE);
    EXPECT_EQ(State(), "paused 2 at 30");
    Click(IDC_PLAY);
    // At the last entry, skipping forward does not wrap even when the list repeats: it begins
    // track 2 again. The end of that play is what leads back to 3.
    Click(IDC_SKIPFORWARD);
    EndPlay();
    EXPECT_THAT(Drive().plays, ElementsAre("3@0:00-4@0:00", "1@0:00-3@0:00", "2@0:31-3@0:00", "2@0:00-3@0:00",
                                           "3@0:00-4@0:00"));
}

// Whether a track is audio shows only when a play that begins on it is refused. So 1 and 2 are
// each asked for and refused with a box, and 3 then plays to the end of the disc.
TEST_F(CdPlayer, ShowsOneBoxForEachDataTrackAndPlaysTheAudioOnce)
{
    Drive().Insert({60, 60, 60, 60}, {1, 2});
    m_ui.ExpectBox(kNotAudio);
    m_ui.ExpectBox(kNotAudio);
    Start();
    EXPECT_EQ(State(), "playing 3 at 0");
    EndPlay();
    EXPECT_EQ(State(), "stopped 1 at 0");
    EXPECT_THAT(Drive().plays, ElementsAre("1@0:00-", "2@0:00-", "3@0:00-"));
}

// The run from 1 passes over data track 2 with no box, since only the start of a play is refused.
// Skipping from 3 begins a play on 4, which is refused, and with nothing after it the player
// stops.
TEST_F(CdPlayer, FollowsARunOverADataTrackAndStopsAtALastOne)
{
    Drive().Insert({60, 60, 60, 60}, {2, 4});
    Start();
    DriveReaches({3, 0, 0});
    m_ui.ExpectBox(kNotAudio);
    Click(IDC_SKIPFORWARD);
    EXPECT_EQ(State(), "stopped 1 at 0");
    EXPECT_THAT(Drive().plays, ElementsAre("1@0:00-", "4@0:00-"));
}

TEST_F(CdPlayer, StopsWithOneBoxWhenThereIsNoSoundAndCanPlayAgain)
{
    Start(kNineTracks);
    for (const MciError error : {MCIERR_NO_SOUND_SERVER, MCIERR_DEVICE_NOT_READY}) {
        SCOPED_TRACE(mci::GetErrorString(error));
        Drive().plays.clear();
        Control().GoToTrack(1);
        DriveReaches({1, 0, 20});
        // The sound or the drive is lost for good: the play is tried once more, from where it was, and
        // then keeps its place.
        Drive().playError = error;
        m_ui.ExpectBox(mci::GetErrorString(error));
        EndPlay(false);
        EXPECT_EQ(State(), "stopped 1 at 20") << "a play that could not go on after a loss lost its place";
        m_ui.ExpectBox(mci::GetErrorString(error));
        // Refused as well, and this time the place is given up: the next Play begins at 1@0:00 and
        // not at 0:21.
        Click(IDC_PLAY);
        Drive().playError = 0;
        Click(IDC_PLAY);
        EXPECT_EQ(State(), "playing 1 at 0");

        // Back before the player tried again: it plays on.
        DriveReaches({1, 0, 30});
        EndPlay(false);
        EXPECT_EQ(State(), "playing 1 at 30");
        // Taken up again from where it was heard; Play goes on from the second after the one shown.
        EXPECT_THAT(Drive().plays, ElementsAre("1@0:00-", "1@0:20-", "1@0:21-", "1@0:00-", "1@0:30-"));
        // Stops the play, so that the next error starts from a stopped player.
        Click(IDC_STOP);
    }
}

// What counts is how much is heard between losses. Four losses with 20 seconds or more between
// them are all taken up again, while four that come a second apart end the play at the fourth. Two
// in a row with nothing heard between them are enough to end it.
TEST_F(CdPlayer, TriesALostPlayAgainUntilLossesKeepComingAndThenStopsWithOneBox)
{
    // Where the play is heard before each loss; nothing when nothing more was heard after the last.
    // A play that is given up stops where it was last heard, and Play goes on from there.
    struct Case {
        const char* name;
        std::vector<std::optional<Tmsf>> heardBeforeEachLoss;
        // Null when the play is expected to survive every loss of the case.
        const char* stoppedAs = nullptr;
        // The second after the one shown, as 0:24 for 23, except at the very start of a track,
        // where it stays 0:00.
        const char* playedOnFrom = nullptr;
        // Where Fast Forward is pressed before the losses.
        std::optional<Tmsf> seekFrom;
    };
    const Case cases[] = {
        {"lost once", {Tmsf{1, 0, 20}}},
        {"lost now and then", {Tmsf{1, 0, 20}, Tmsf{1, 0, 40}, Tmsf{1, 1, 0}, Tmsf{2, 0, 5}}},
        {"lost before anything is heard, once", {std::nullopt}},
        {"lost again before anything more is heard",
         {Tmsf{3, 0, 6, 38}, std::nullopt},
         "stopped 3 at 6",
         "3@0:07-"},
        {"lost again and again, a second on each time",
         {Tmsf{1, 0, 20}, Tmsf{1, 0, 21, 40}, Tmsf{1, 0, 22, 40}, Tmsf{1, 0, 23, 40}},
         "stopped 1 at 23",
         "1@0:24-"},
        {"lost whenever the play reaches track 2",
         {Tmsf{2, 0, 0, 15}, Tmsf{2, 0, 0, 15}, Tmsf{2, 0, 0, 15}, Tmsf{2, 0, 0, 15}},
         "stopped 2 at 0",
         "2@0:00-"},
        {"lost before anything is heard after a seek",
         {std::nullopt, std::nullopt},
         "stopped 1 at 13",
         "1@0:14-",
         Tmsf{1, 0, 3, 30}},
    };
    Start(kNineTracks);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Begins a new play, so a case does not depend on where the one before it ended.
        Control().GoToTrack(1);
        if (test.seekFrom) {
            DriveReaches(*test.seekFrom);
            // Ten seconds on from 3 gives 13, which must be kept as the place although the drive
            // never reports it.
            Click(IDC_FASTFORWARD);
        }
        for (std::size_t loss = 0; loss < test.heardBeforeEachLoss.size(); ++loss) {
            if (const auto heard = test.heardBeforeEachLoss[loss])
                DriveReaches(*heard);
            // Only the last loss of a case may end the play: with four losses that is index 3, and
            // the box must not come earlier.
            const bool givenUp = test.stoppedAs && loss + 1 == test.heardBeforeEachLoss.size();
            if (givenUp)
                m_ui.ExpectBox(kKeepsStopping);
            // A drive begun anew tells the start of the disc, whatever it played.
            Drive().position = {1};
            EndPlay(false);
            EXPECT_THAT(State(), testing::StartsWith(givenUp ? "stopped" : "playing"))
                << "after loss " << loss + 1 << " of the plays " << testing::PrintToString(Drive().plays);
            if (const auto heard = test.heardBeforeEachLoss[loss]; heard && !givenUp) {
                // Compared to the frame, because the text in plays drops frames: 0:21 and 40
                // frames may be taken up from there or earlier, but not from 0:22, which would
                // skip sound.
                EXPECT_LE(Drive().playedFrom, *heard)
                    << "after loss " << loss + 1 << ", the play went on from " << Drive().plays.back()
                    << ", past what was heard, " << heard->WholeSeconds() << " s and " << heard->frames
                    << " frames";
            }
        }
        if (test.stoppedAs) {
            EXPECT_EQ(State(), test.stoppedAs) << "not stopped where the play was last heard";
            Click(IDC_PLAY);
            EXPECT_EQ(Drive().plays.back(), test.playedOnFrom)
                << "Play did not go on from where it was heard";
        }
    }
}

// An end notice may reach the player after the user has already moved on, and it must then not
// count for the newer play.
TEST_F(CdPlayer, StopsADriveThatHasFallenSilentAndIgnoresALateNotice)
{
    Start(kNineTracks, "2,5,7,");
    Drive().FallSilent();
    Tick();
    Click(IDC_STOP);
    Click(IDC_PLAY);
    EXPECT_EQ(State(), "playing 2 at 0");

    // Fired on the drive itself, so nothing is settled before the skip. If the notice counted
    // after it, the list 2, 5, 7 would move on to 7.
    Drive().EndPlay();
    Control().SkipForward();
    Tick();
    EXPECT_EQ(State(), "playing 5 at 0");
    // The same race against Stop: a notice that counted would start the next track.
    Drive().EndPlay();
    Control().Stop();
    Tick();
    EXPECT_EQ(State(), "stopped 2 at 0");
}

// Winding moves by ten seconds and stays inside the track: from 20 in a track of 25 seconds it
// reaches 22, and from 12 skipping back gives 0. In a track of one second it cannot move at all.
// The list holds 1 and 2, yet the button for track 10 plays 3, the last track on the disc.
TEST_F(CdPlayer, WindsAndSkipsWithinTheTrackAndTheList)
{
    Start({25, 1, 100}, "1,2,");
    const std::pair<int, const char*> steps[] = {
        {IDC_FASTFORWARD, "playing 1 at 10"}, {IDC_FASTFORWARD, "playing 1 at 20"},
        {IDC_FASTFORWARD, "playing 1 at 22"}, {IDC_REWIND, "playing 1 at 12"},
        {IDC_SKIPBACKWARD, "playing 1 at 0"}, {IDC_REWIND, "playing 1 at 0"},
        {IDC_SKIPFORWARD, "playing 2 at 0"},  {IDC_FASTFORWARD, "playing 2 at 0"},
        {IDC_PAUSE, "paused 2 at 0"},         {IDC_SKIPBACKWARD, "paused 1 at 0"},
        {IDC_FASTFORWARD, "paused 1 at 10"},  {IDC_PAUSE, "playing 1 at 10"},
        {IDC_STOP, "stopped 1 at 0"},         {IDC_SKIPFORWARD, "stopped 2 at 0"},
        {IDC_SKIPFORWARD, "stopped 2 at 0"},  {IDC_TRACK10, "playing 3 at 0"},
    };
    for (const auto& [button, state] : steps) {
        Click(button);
        EXPECT_EQ(State(), state) << button;
    }
    // Moves made while paused or stopped ask nothing of the drive, so 16 clicks add only ten plays
    // to the first. Each play that begins inside a track starts one second past the one shown, as
    // 0:11 for 10.
    EXPECT_THAT(Drive().plays, ElementsAre("1@0:00-3@0:00", "1@0:11-3@0:00", "1@0:21-3@0:00", "1@0:23-3@0:00",
                                           "1@0:13-3@0:00", "1@0:00-3@0:00", "1@0:00-3@0:00", "2@0:00-3@0:00",
                                           "2@0:00-3@0:00", "1@0:11-3@0:00", "3@0:00-"));
}

// While the slider is held, the poll must not pull it back to the drive's position, or the place
// chosen by the user would be lost.
TEST_F(CdPlayer, LeavesAHeldSliderAloneAndPlaysFromWhereItIsDropped)
{
    Start(kNineTracks);
    DriveReaches({1, 0, 5});
    const CWnd& slider = Panel().GetDlgItem(IDC_PROGRESS);
    const Point middle{slider.GetClientRect().Width() / 2, 4};
    m_ui.Mouse(slider, WM_LBUTTONDOWN, middle);
    // If the poll moved the held slider, it would read 6 here and not about 120.
    DriveReaches({1, 0, 6});
    const int second = QVGETLEDSLIDERCTRLPOS(slider);
    EXPECT_NEAR(second, 120, 10);
    m_ui.Mouse(slider, WM_LBUTTONUP, middle);
    EXPECT_EQ(Drive().position.WholeSeconds(), second + 1);

    // A held button repeats with the poll, and once more when it is let go.
    const CWnd& rewind = Panel().GetDlgItem(IDC_REWIND);
    m_ui.Mouse(rewind, WM_LBUTTONDOWN, {5, 5});
    Tick();
    Tick();
    m_ui.Mouse(rewind, WM_LBUTTONUP, {5, 5});
    // Two polls and the release make three steps of ten seconds.
    EXPECT_EQ(QVGETLEDSLIDERCTRLPOS(slider), second - 30);
}

// Switching the mode on starts again from track 1, although 2 was playing. A play covers 15
// seconds, or the whole track when that is shorter, as with the ten seconds of track 2. Fast
// Forward keeps that end and stops short of it, at 0:14.
TEST_F(CdPlayer, PlaysTheBeginningOfEachTrackInIntroMode)
{
    Start({40, 10});
    DriveReaches({2, 0, 0});
    Click(IDC_CD_INTRO);
    Click(IDC_FASTFORWARD);
    Click(IDC_FASTFORWARD);
    EndPlay();
    EXPECT_THAT(Drive().plays,
                ElementsAre("1@0:00-", "1@0:00-1@0:15", "1@0:11-1@0:15", "1@0:14-1@0:15", "2@0:00-2@0:10"));
}

TEST_F(CdPlayer, PlaysEachTrackOfAShuffledDiscOnce)
{
    Set("Shuffle", 1);
    // Intro mode gives each track a play of its own. Without it, neighbours in the shuffled list
    // would be joined into one run, and the second of them would not be counted.
    Set("Intro", 1);
    Start(std::vector<int>(30, 60));
    std::vector<int> heard;
    // The limit of 40 lets a list that never ends fail the test instead of hanging it.
    for (; Drive().playing && heard.size() < 40; EndPlay())
        heard.push_back(Drive().position.track);
    // With 30 tracks, a real shuffle has next to no chance of coming out sorted. The two checks
    // after it together mean that no track is missing or repeated.
    EXPECT_FALSE(std::ranges::is_sorted(heard));
    EXPECT_EQ(heard.size(), 30u);
    EXPECT_EQ(std::set(heard.begin(), heard.end()).size(), 30u);
}

// While minimized, the window title carries track, minutes and seconds, so the poll must go on
// without a visible panel.
TEST_F(CdPlayer, FollowsThePositionWhileMinimized)
{
    Start(kNineTracks);
    SystemCommand(SC_MINIMIZE);
    DriveReaches({1, 2, 5});
    EXPECT_EQ(Panel().GetWindowText(), "TrivaneCD 01-02:05");
    // The first call pauses and the second plays on, from the second after 2:05.
    Control().Pause();
    Control().Pause();
    EXPECT_EQ(Drive().plays.back(), "1@2:06-");
    SystemCommand(SC_RESTORE);
    EXPECT_EQ(Panel().GetWindowText(), "TrivaneCD");
}

TEST_F(CdPlayer, PlaysADiscWhenItComesAndForgetsItWhenItGoes)
{
    // Starting with an empty drive is told in a box; a disc that comes later needs no click to
    // play.
    m_ui.ExpectBox("CD not inserted into drive or CD Audio MCI Driver not installed.");
    Start();
    EXPECT_FALSE(IsEnabled(IDC_EJECT));
    Drive().Insert({60, 60});
    Tick();
    EXPECT_EQ(State(), "playing 1 at 0");
    EXPECT_EQ(Control().GetDisplayText1(), "No Title");

    Click(IDC_EJECT);
    Tick();
    EXPECT_EQ(State(), "no disc 0 at 0");
    EXPECT_EQ(Control().GetDisplayText1(), "No Disc");
    EXPECT_FALSE(IsEnabled(IDC_TRACK1));
    // The tray kept its disc, so closing it counts as a disc arriving, and the play begins by
    // itself.
    Click(IDC_EJECT);
    Tick();
    EXPECT_EQ(State(), "playing 1 at 0");
}

// Nobody asked for the play of a disc that comes, so a drive that is not ready for it, or loses it
// before anything is heard, tells nothing; and the disc plays once the drive is ready, unless the
// user has stopped it meanwhile. Once something has been heard, losses are told as ever.
TEST_F(CdPlayer, PlaysADiscThatCameWhileTheDriveWasNotReadyOnceItIsWithNoBox)
{
    struct Case {
        const char* name;
        // What the drive does with the disc's play, from its arrival; it is not ready from the last
        // loss.
        std::vector<std::optional<Tmsf>> heardBeforeEachLoss;
        // Refused plays are listed as well: with one loss, the second entry is the new try that
        // the drive turns down.
        std::vector<std::string> plays;
        bool stoppedMeanwhile = false;
    };
    const Case cases[] = {
        {"not ready when the disc comes", {}, {"1@0:00-"}},
        {"not ready, and stopped meanwhile", {}, {"1@0:00-"}, true},
        {"lost before anything is heard", {std::nullopt}, {"1@0:00-", "1@0:00-"}},
        {"lost again before anything is heard", {std::nullopt, std::nullopt}, {"1@0:00-", "1@0:00-"}},
    };
    Start(kNineTracks);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Click(IDC_STOP);
        Drive().Remove();
        // Lets the player see the drive empty; without this poll the next disc would not be seen
        // to arrive.
        Tick();
        Drive().plays.clear();
        // With no losses listed, the drive is not ready from the start, and the first play itself
        // is refused.
        Drive().ready = !test.heardBeforeEachLoss.empty();
        Drive().Insert({60, 60});
        Tick();
        for (std::size_t loss = 0; loss < test.heardBeforeEachLoss.size(); ++loss) {
            if (const auto heard = test.heardBeforeEachLoss[loss])
                DriveReaches(*heard);
            Drive().position = {1};
            // With two losses, the drive is ready for the try after the first and not after the
            // second, and no third play may follow.
            Drive().ready = loss + 1 < test.heardBeforeEachLoss.size();
            EndPlay(false);
        }
        Tick();
        EXPECT_EQ(State(), "stopped 1 at 0");
        // Its button is off while the drive is stopped; the remote's Stop still says so.
        if (test.stoppedMeanwhile)
            Control().Stop();
        Tick();
        EXPECT_EQ(Drive().plays, test.plays) << "a drive that is not ready was asked again";
        Drive().ready = true;
        // The player sees from the drive's state that it is ready, and plays with no click.
        Tick();
        EXPECT_EQ(State(), test.stoppedMeanwhile ? "stopped 1 at 0" : "playing 1 at 0")
            << "the disc did not play by itself once the drive was ready";
    }

    // Heard, and then lost: the box tells why it stopped.
    DriveReaches({1, 0, 20});
    EndPlay(false);
    m_ui.ExpectBox(kKeepsStopping);
    Drive().position = {1};
    // The second loss with nothing heard since the first, so the play is given up at the 20
    // seconds last heard.
    EndPlay(false);
    EXPECT_EQ(State(), "stopped 1 at 20");
}

// A drive whose process is lost is started again only now and then, so the disc's play tries it once
// more itself a moment later, and no more.
TEST_F(CdPlayer, TriesTheDiscThatCameOnceMoreAMomentLater)
{
    Start(kNineTracks);
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "back meanwhile" : "not back");
        Click(IDC_STOP);
        Drive().Remove();
        Tick();
        Drive().plays.clear();
        // The drive goes on saying that it is not ready, so only another play can find it back.
        Drive().ready = Drive().backOnPlay = false;
        Drive().Insert({60, 60});
        Tick();
        Drive().backOnPlay = back;
        // Twenty polls are six seconds, which leaves room for the late try and for any that should
        // not follow it.
        for (int tick = 0; tick < 20; ++tick)
            Tick();
        EXPECT_EQ(Drive().plays.size(), 2u)
            << "the play was not tried once more, or was tried again and again";
        EXPECT_EQ(State(), back ? "playing 1 at 0" : "stopped 1 at 0");
    }
}

// The fake still reports its disc here; what is wrong is the missing data file, so the player must
// judge the image by its files.
TEST_F(CdPlayer, TellsOnceByItsNameWhyAnImageCannotPlayAndLeavesTheOtherDriveAlone)
{
    Drive().Insert({60});
    std::filesystem::remove(rig::Sandbox() / "disc0.bin");
    const std::string sheet = rig::Sandbox() / "disc0.cue";
    m_ui.ExpectBox("The disc image " + sheet + " has no data. Its data must lie beside it, in disc0.bin.");
    Start();
    // The polls that follow find the same trouble and must not bring up the box again.
    Tick();
    Tick();
    EXPECT_EQ(State(), "no disc 0 at 0");
    EXPECT_EQ(Control().GetDisplayText1(), "No Disc");

    // Mended it plays, and broken anew it is told again, once.
    Drive().Insert({60});
    Tick();
    EXPECT_EQ(State(), "playing 1 at 0");
    // Has no effect until the disc is removed, because a drive with a disc does not report it.
    Drive().fault = MCIERR_IMAGE_NO_TRACK;
    Drive().Remove();
    Tick();
    m_ui.ExpectBox("The disc image " + sheet + " names no track.");
    Tick();
    Tick();
    EXPECT_EQ(State(), "no disc 0 at 0");

    // Trouble with the first drive must not keep the second from playing.
    m_drives[1].Insert({60});
    Click(IDC_CD1 + 1);
    EXPECT_EQ(State(), "playing 1 at 0");
}

// The data file is missing as well, yet the box must name the several files of the sheet, which is
// the reason that helps the user.
TEST_F(CdPlayer, SaysThatADiscImageMustBeOneFile)
{
    Drive().Insert({60});
    std::filesystem::remove(rig::Sandbox() / "disc0.bin");
    rig::WriteFile("disc0.cue", "FILE \"01.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                "FILE \"02.wav\" WAVE\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n");
    m_ui.ExpectBox("The sheet of the disc image " + (rig::Sandbox() / "disc0.cue").string() +
                   " names several files. A disc image must be one file.");
    Start();
    Tick();
    EXPECT_EQ(State(), "no disc 0 at 0");
}

TEST_F(CdPlayer, SaysSoWhenTheMachineHasNoDrive)
{
    // Takes back the two names that the fixture gave before the app starts.
    rig::NameCdDrives({});
    m_ui.ExpectBox("MSCDEX or CD-ROM drive device driver is not installed.");
    Start();
    EXPECT_FALSE(IsEnabled(IDC_CD1));
}

// A drive found playing is followed from where it is, even on a track outside the list and with
// intro mode set.
TEST_F(CdPlayer, TakesOverAPlayingDriveAndLeavesItPlaying)
{
    Set("Intro", 1);
    Drive().playing = true;
    Drive().position = {5, 1, 2};
    Start(kNineTracks, "1,");
    EXPECT_EQ(State(), "playing 5 at 62");
    DriveReaches({5, 1, 10});
    Click(IDC_POWER);
    // The first play takes the drive over and is bounded by the end of track 5. The second is
    // asked for on switching off, with no end, so that the disc plays on without the player.
    EXPECT_THAT(Drive().plays, ElementsAre("5@1:03-6@0:00", "5@1:10-"));
    EXPECT_TRUE(Drive().playing);
    EXPECT_FALSE(Drive().isOpen);
    // The default of -1 tells a missing entry from a stored 0: the mode was set to 1 above and has
    // been saved as off.
    EXPECT_EQ(m_profile.GetInt("Setting", "Intro", -1), 0);
    EXPECT_NE(CProfile("qvremote.ini").GetString("Player", "Player1"), "");
}

// When the lengths cannot be read there are no tracks to play, so the player must ask for nothing,
// even though the drive says it is playing.
TEST_F(CdPlayer, IgnoresPositionsOfTracksThatHaveNoTitle)
{
    Drive().measurable = false;
    Drive().playing = true;
    Start(kNineTracks);
    Tick();
    EXPECT_EQ(Control().GetDisplayText1(), "Empty Playlist");
    EXPECT_THAT(Drive().plays, IsEmpty());

    Drive().Remove();
    Tick();
    Drive().measurable = true;
    Drive().Insert(kNineTracks);
    Tick();
    // Neither track is on the disc. A player that believed such a position would show 5 seconds,
    // or look up a track that does not exist.
    for (const int track : {0, 77}) {
        DriveReaches({track, 0, 5});
        EXPECT_EQ(State(), "playing 1 at 0");
    }
}

// Leaving a drive closes it but lets it play on, and coming back takes up its play and not the
// start of the disc.
TEST_F(CdPlayer, SwitchesDrivesWithoutStoppingThem)
{
    m_drives[1].Insert({60, 60});
    Start(kNineTracks);
    // There are just two drives, so the third button has nothing to select.
    EXPECT_FALSE(IsEnabled(IDC_CD1 + 2));
    DriveReaches({1, 0, 20});
    Click(IDC_CD1 + 1);
    EXPECT_THAT(m_drives[1].plays, ElementsAre("1@0:00-"));
    EXPECT_TRUE(Drive().playing);

    Drive().openError = MCIERR_MUST_USE_SHAREABLE;
    m_ui.ExpectBox(
        "The CD Audio device is in use by another application.  Wait till it is finished, and then try "
        "again.");
    Click(IDC_CD1);
    // Still refused, but the box is not shown a second time.
    Tick();
    Drive().openError = 0;
    // The player tries to open the drive again by itself, with no further click.
    Tick();
    EXPECT_EQ(State(), "playing 1 at 20");
}

} // namespace
