/*
 * Runs the player through long random sequences of messages, clicks, timer ticks and drive events,
 * and checks after each step that a sounding drive is shown and can be stopped. Step picks the
 * action; a dialog that opens calls back into Step through ExpectAnyDialog, so actions also happen
 * under dialogs. One seeded generator makes the choices, so a seed repeats its sequence as long as
 * the order of the draws is unchanged.
 */
#include "platform/ui/list_box.h"
#include "tests/cd/player_fixture.h"

#include <random>

namespace {

// Does anything at any time, also under message boxes and the playlist dialog.
class CdPlayerAtRandom : public CdPlayer, public testing::WithParamInterface<unsigned> {
protected:
    int Below(int limit) { return static_cast<int>(m_random() % limit); }
    int OneOf(std::initializer_list<int> values) { return values.begin()[Below(std::ssize(values))]; }

    void Step()
    {
        switch (Below(8)) {
        case 0:
        case 1:
            // Draws from all the messages between the two ids, both included, with a first
            // parameter of 0 to 8.
            Panel().PostMessage(static_cast<MessageId>(PM_PLAYLIST + Below(PM_GOTOTRACK - PM_PLAYLIST + 1)),
                                Below(9));
            return m_ui.Settle();
        case 2:
            return m_depth ? UseDialog() : Click(IDC_CD_REPEAT + Below(5));
        case 3:
            return m_depth ? UseDialog() : Click(OneOf({IDC_PLAY, IDC_PAUSE, IDC_PROGRESS, IDC_TRACK1 + 2}));
        case 4:
        case 5:
            return Tick();
        default:
            DisturbDrive(m_drives[Below(2)]);
            return Tick();
        }
    }

    // An event of 0 makes plays fail until this drive is next disturbed. Events 0 and 2 to 5 put a
    // disc into a drive that is not playing; while it plays they finish a track, as 7 to 15 do.
    void DisturbDrive(rig::FakeDrive& drive)
    {
        const int event = Below(16);
        drive.playError = event == 0 ? MCIERR_NO_SOUND_SERVER : 0;
        if (event == 1) {
            drive.Remove();
        } else if (event < 6 && !drive.playing) {
            drive.trayOpen = false;
            drive.Insert({30, 1, 70, 20, 20, 20}, {4});
        } else if (drive.playing && event == 6) {
            drive.EndPlay(false);
        } else if (drive.playing) {
            drive.FinishTrack();
        }
    }

    void UseDialog()
    {
        CWnd& dialog = Panel().GetLastActivePopup();
        if (!dialog.FindDlgItem(IDC_CDLIST_TRACKS))
            return;
        const int id = OneOf({IDC_CDLIST_TRACKS, IDC_CDLIST_ENTRIES, IDC_CDLIST_ADD, IDC_CDLIST_ADD_ALL,
                              IDC_CDLIST_REMOVE, IDC_CDLIST_PLAY, IDC_CDLIST_PLAY, IDC_CDLIST_DONE});
        m_ui.Click(dialog.GetDlgItem(id), Point{10, 5 + Below(15)});
    }

    void ExpectAnyDialog()
    {
        m_ui.OnAnyDialog([this](CDialog& dialog) {
            ++m_depth;
            // Steps may open further dialogs, so the third level takes none and is just closed;
            // otherwise the nesting would have no bound.
            for (int steps = m_depth < 3 ? Below(dialog.FindDlgItem(IDC_CDLIST_TRACKS) ? 20 : 3) : 0;
                 steps > 0; --steps)
                Step();
            --m_depth;
            if (dialog.FindDlgItem(IDC_CDLIST_TRACKS))
                dialog.SendMessage(WM_COMMAND, OneOf({IDCANCEL, IDC_CDLIST_DONE}));
            else
                dialog.EndDialog(IDYES);
        });
    }

    std::mt19937 m_random{GetParam()};
    int m_depth = 0;
};

TEST_P(CdPlayerAtRandom, ShowsTheTrackThatSoundsAndCanAlwaysBeStopped)
{
    ExpectAnyDialog();
    Start();
    int stepsWithSound = 0;
    for (int step = 0; step < 1500; ++step) {
        Step();
        Tick();
        for (const int drive : {0, 1}) {
            if (!m_drives[drive].isOpen || !m_drives[drive].playing)
                continue;
            ++stepsWithSound;
            ASSERT_TRUE(IsEnabled(IDC_STOP)) << step;
            ASSERT_THAT(State(),
                        testing::StartsWith("playing " + std::to_string(m_drives[drive].position.track)))
                << step;
        }
    }
    // Guards against a run that passes because hardly anything ever played.
    EXPECT_GT(stepsWithSound, 100);
}

// The end of the range is left out, so the seeds are 1 and 2.
INSTANTIATE_TEST_SUITE_P(Seeds, CdPlayerAtRandom, testing::Range(1u, 3u));

} // namespace
