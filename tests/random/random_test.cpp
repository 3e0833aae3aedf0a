// Long runs of clicks, keys, commands, ticks and device failures, checked against what must always
// hold. TRIVANE_RANDOM_STEPS makes them longer, and --gtest_random_seed chooses other ones.

#include "midi/midi_app.h"
#include "platform/base/path.h"
#include "tests/cd/player_fixture.h"
#include "wave/wave_app.h"

#include <random>

using namespace std::chrono_literals;

namespace {

// Puts a player through pseudo-random steps and calls the test's check after each one. Run either
// clicks a control in the main window or calls Interfere, which advances time, posts messages or
// hands a number to the test's `disturb` callback. A dialog goes to UseDialog, which clicks or
// interferes in turn, so steps can nest. The tests below pair this with fake devices and compare
// what those say is sounding with what the panel shows. Choices made here and in the tests'
// lambdas draw on one generator, so an added or dropped draw changes the rest of the sequence.
class RandomUser {
public:
    // `disturb` does something to the devices, chosen by its argument.
    RandomUser(rig::UiRig& ui, std::function<void(int)> disturb) : m_ui(ui), m_disturb(std::move(disturb))
    {
        m_ui.OnAnyDialog([this](CDialog& dialog) { UseDialog(dialog); });
    }

    void Run(const std::function<void()>& check)
    {
        // Text that is no number reads as 0: no step runs, and ExpectSoundIn then fails, since 0
        // is not greater than 0 / 20.
        const char* const steps = std::getenv("TRIVANE_RANDOM_STEPS");
        for (m_steps = 0; m_steps < (steps ? std::atoi(steps) : 1500) && !testing::Test::HasFailure();
             ++m_steps) {
            SCOPED_TRACE("step " + std::to_string(m_steps));
            Below(2) ? ClickSomething(Panel()) : Interfere();
            check();
        }
    }

    // The result runs from 0 to limit - 1. The limit must be positive, as zero would be a division
    // by zero.
    int Below(int limit) { return static_cast<int>(m_random() % limit); }
    // The checks are mostly about what sounds, so a run must have sounded for some of its steps.
    void ExpectSoundIn(int stepsWithSound) const
    {
        // After 1500 steps the bound is 75, so at least 76 must have sounded.
        EXPECT_GT(stepsWithSound, m_steps / 20) << "of " << m_steps << " steps";
    }
    static CPanelPlayer& Panel() { return dynamic_cast<CPanelPlayer&>(*CWinApp::GetMainWnd()); }

private:
    void ClickSomething(CWnd& dialog)
    {
        const auto controls = dialog.GetChildren();
        const CWnd& control = *controls[Below(static_cast<int>(controls.size()))];
        const Rect client = control.GetClientRect();
        const int id = control.GetDlgCtrlID();
        const bool leaves = id == IDC_POWER || id == IDC_MENU || id == IDC_MINIMIZE || id == ID_HELP;
        // A step that draws one of the excluded controls clicks nothing but still counts. Braces
        // evaluate left to right, so x is drawn before y and a seed gives the same points.
        if (!leaves && control.GetKind() != ControlKind::ComboBox && !client.IsEmpty())
            m_ui.Click(control, Point{Below(client.right), Below(client.bottom)});
    }

    // What can happen whether or not a dialog is up.
    void Interfere()
    {
        // 3 and 4 both reach the default, so two draws in five disturb the devices.
        switch (Below(5)) {
        case 0:
            return m_ui.Advance(std::chrono::milliseconds(Below(900)));
        case 1:
            // Counting down to 0 inclusive posts one to three messages, which wait in the queue
            // together until Settle.
            for (int burst = Below(3); burst >= 0; --burst)
                Panel().PostMessage(static_cast<MessageId>(PM_STOP + Below(PM_GOTOTRACK - PM_STOP + 1)),
                                    Below(8));
            break;
        case 2:
            // The limit is exclusive, so the Playlist slot itself is not drawn.
            for (int burst = Below(3); burst >= 0; --burst)
                Panel().PostMessage(PM_CONTROLCALL, Below(static_cast<int>(ControlSlot::Playlist)));
            break;
        default:
            m_disturb(Below(10));
        }
        m_ui.Settle();
    }

    void UseDialog(CDialog& dialog)
    {
        // Boxes that bring on more boxes must come to an end.
        const int choice = ++m_depth > 3 ? 0 : Below(12);
        // Of twelve draws one cancels, three interfere and eight click. The fourth nested dialog
        // is always cancelled.
        if (choice == 0)
            dialog.SendMessage(WM_COMMAND, IDCANCEL);
        else if (choice < 4)
            Interfere();
        else
            ClickSomething(dialog);
        --m_depth;
    }

    rig::UiRig& m_ui;
    std::function<void(int)> m_disturb;
    std::mt19937 m_random{static_cast<unsigned>(GTEST_FLAG_GET(random_seed))};
    int m_steps = 0;
    int m_depth = 0;
};

template <class App>
void RunFilePlayer(const std::string& extension)
{
    // The rig and the fakes are declared before the app, so they are destroyed after it and still
    // serve it while it closes.
    rig::UiRig ui;
    rig::FakeFileDriver media;
    rig::FakeAuxDriver volumes;
    rig::FakeCaptureDriver capture;
    std::vector<std::string> paths;
    for (const char* name : {"a", "b", "c", "d", "e"})
        paths.push_back(media.AddFile("home/" + (name + extension)));
    std::filesystem::current_path(rig::Sandbox() / "home");
    App app;
    app.Start(paths[0], SW_SHOW);

    RandomUser user(ui, [&](int what) {
        const bool sounds = !media.GetSounding().empty();
        const std::string& path = paths[user.Below(5)];
        // A lost server thus stays away only until the next disturbance.
        media.serverRunning = true;
        // While nothing sounds, 0 to 5 fall through to the last branch, which mends the drawn
        // file. New positions stay under the default length of 60,000.
        if (what < 3 && sounds)
            media.FinishPlay();
        else if (what < 5 && sounds)
            media.SetPosition(user.Below(20'000));
        else if (what == 5 && sounds)
            media.LoseServer();
        else if (what == 6)
            media.files[path] = {.openError = MCIERR_FILE_NOT_FOUND};
        else if (what == 7)
            user.Panel().SendMessage({.id = PM_OPENFILE, .text = path});
        else
            media.files[path] = {};
    });
    int stepsWithSound = 0;
    user.Run([&] {
        CPanelPlayer& player = user.Panel();
        // While capturing, no file device may be open, whatever the Stop button's state.
        const bool stoppable = player.IsControlEnabled(IDC_STOP) && !capture.IsCapturing();
        EXPECT_EQ(media.CountOpenDevices(), stoppable ? 1 : 0);
        EXPECT_EQ(!media.GetSounding().empty(), player.GetDisplayIcon() == DisplayIcon::Play);
        if (media.GetSounding().empty())
            return;
        ++stepsWithSound;
        EXPECT_EQ(GetFileStem(media.GetSounding()), player.GetDisplayText2());
        if (user.Below(20) == 0) {
            ui.Click(player.GetDlgItem(IDC_STOP));
            EXPECT_EQ(media.CountOpenDevices(), 0);
        }
    });
    user.ExpectSoundIn(stepsWithSound);
}

TEST(Random, WavePlayer)
{
    RunFilePlayer<CWaveApp>(".wav");
}

TEST(Random, MidiPlayer)
{
    RunFilePlayer<CMidiApp>(".mid");
}

TEST_F(CdPlayer, Random)
{
    RandomUser user(m_ui, [&](int what) {
        rig::FakeDrive& drive = m_drives[user.Below(2)];
        // An error lasts until the same drive is drawn again.
        drive.playError = what == 0 ? MCIERR_NO_SOUND_SERVER : 0;
        // 0 and 1 end the play as failed, 2 to 4 as successful. A disc is removed in one of 40
        // disturbances on average.
        if (what < 5 && drive.playing)
            drive.EndPlay(what > 1);
        else if (what == 5 && user.Below(4) == 0)
            drive.Remove();
        else if (what == 6 && !drive.playing)
            drive.Insert({40, 1, 100, 30, 12}, {4});
    });
    Start({40, 1, 100, 30, 12});
    int stepsWithSound = 0;
    user.Run([&] {
        Tick();
        rig::FakeDrive& drive = m_drives[m_drives[1].isOpen ? 1 : 0];
        EXPECT_FALSE(m_drives[0].isOpen && m_drives[1].isOpen);
        if (!drive.isOpen || !drive.playing)
            return;
        ++stepsWithSound;
        // While a track number is being entered the display may differ, so the drive's track is
        // then compared with itself.
        EXPECT_EQ(user.Panel().Display().IsEntering() ? drive.position.track
                                                      : user.Panel().Display().GetTrack(),
                  drive.position.track);
        EXPECT_TRUE(IsEnabled(IDC_STOP));
        if (user.Below(20) == 0) {
            Click(IDC_STOP);
            EXPECT_FALSE(drive.playing);
        }
    });
    user.ExpectSoundIn(stepsWithSound);
}

} // namespace
