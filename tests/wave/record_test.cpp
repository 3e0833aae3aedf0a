// Recording as the wave player's user meets it.

#include "platform/desktop/messaging.h"
#include "platform/desktop/window_table.h"
#include "platform/ui/file_dialog.h"
#include "tests/rig/fake_media.h"
#include "tests/rig/sandbox.h"
#include "tests/rig/ui_rig.h"
#include "tests/wave/file_size_limit.h"
#include "wave/recording/resources.h"
#include "wave/wave_app.h"
#include "wave/wave_player.h"

#include <gmock/gmock.h>

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

constexpr std::size_t kHeaderSize = 46;
// One second of sound in the default format, 8 bits mono at 11,025 Hz, and the size of one capture
// buffer in it.
constexpr std::size_t kBuffer = 11025;

class Record : public testing::Test {
protected:
    // Closes a player that the test left open while the app, the drivers and the rig are still
    // alive, as members are destroyed only after this body.
    ~Record() override { PowerOff(); }

    void Launch()
    {
        // Some tests power off and launch again, and closing the main window leaves the message
        // loop quitting.
        ui::ResetLoop();
        app.reset();
        app.emplace().Start("", SW_SHOW);
        ui.Settle();
    }

    void PowerOff()
    {
        // Without a window this does nothing, so the destructor may follow a test that has powered
        // off by itself.
        if (CWnd* window = CWinApp::GetMainWnd())
            window->PostMessage(WM_SYSCOMMAND, SC_CLOSE);
        ui.Settle();
    }

    // Needs an open main window. One of another type makes the cast throw.
    static CWavePlayer& Player() { return dynamic_cast<CWavePlayer&>(*CWinApp::GetMainWnd()); }
    void Click(int id) { ui.Click(Player().GetDlgItem(id)); }

    void Open(const std::string& file)
    {
        Player().SendMessage({.id = PM_OPENFILE, .text = file});
        ui.Settle();
    }

    // Returns the folder and the name that the dialog offered.
    std::string RecordTo(const std::string& file, const char* refusal = nullptr)
    {
        std::string offered;
        // The handler runs inside the click on Record below, which returns only after the dialog
        // has closed, so the captured locals are still alive and the offered text is complete.
        ui.ExpectDialog([&](CDialog& dialog) {
            offered = dialog.GetDlgItem(IDC_FILE_FOLDER).GetWindowText() + "|" +
                      dialog.GetDlgItem(IDC_FILE_NAME).GetWindowText();
            dialog.GetDlgItem(IDC_FILE_NAME).SetWindowText(file);
            // Return sets off the question about replacing and then the refusal, so both boxes
            // have to be announced before the key is sent, in that order.
            if (std::filesystem::exists(file))
                ui.ExpectBox(file + "\nThis file already exists.\n\nReplace the existing file?", IDYES);
            if (refusal)
                ui.ExpectBox(refusal);
            ui.Key(dialog, VK_RETURN);
        });
        Click(IDC_RECORD);
        return offered;
    }

    void Capture(std::size_t size)
    {
        input.Capture(std::string(size, 'x'));
        ui.Settle();
    }

    // Members are destroyed in reverse order, so the app goes first and the drivers and the rig
    // outlive it.
    rig::UiRig ui;
    rig::FakeFileDriver files;
    rig::FakeAuxDriver volumes;
    rig::FakeCaptureDriver input;
    std::optional<CWaveApp> app;
    const std::string path = rig::Sandbox() / "A rather long name for Take 1.5.wav";
};

TEST_F(Record, ShowsItsProgressAndLeavesTheNewFileReadyToPlay)
{
    Launch();
    // Without a file in the list the dialog offers the home folder and no name, hence nothing
    // after the bar.
    EXPECT_EQ(RecordTo(path), (rig::Sandbox() / "home|").string());
    CLedDisplay& display = Player().Display();
    EXPECT_EQ(display.GetIcon(), DisplayIcon::Record);
    EXPECT_EQ(display.GetText2(), "A rather long name for Take 1.5");
    EXPECT_FALSE(display.IsBlinking() || display.IsHidden());

    ui.Advance(83s);
    Capture(kBuffer);
    // Track 01 and 01:23. The time follows the clock, 83 seconds, and not the amount of sound,
    // which is just one second here.
    EXPECT_THAT(display.GetDigits(), ElementsAre(0, 1, 0, 1, 2, 3));
    Capture(kBuffer + 10);
    // The captured 22,060 bytes are 21.5 units of 1024, and the fraction is cut off.
    EXPECT_EQ(display.GetText1(), "8 bits   11 kHz   Mono  21kB    ");

    for (const MessageId refused : {PM_PLAY, PM_GOTOTRACK, PM_PLAYLIST, PM_RECORD, PM_PAUSE, PM_SKIPFORWARD})
        Player().PostMessage(refused, 1);
    ui.Settle();
    EXPECT_TRUE(files.plays.empty());

    Click(IDC_STOP);
    // The last 10 bytes never filled a buffer, and Stop has to bring them into the file as well.
    EXPECT_EQ(rig::ReadFile(path).size(), kHeaderSize + 2 * kBuffer + 10);
    EXPECT_EQ(display.GetIcon(), DisplayIcon::Stop);
    Click(IDC_PLAY);
    EXPECT_EQ(files.GetSounding(), path);
    EXPECT_FALSE(Player().IsControlEnabled(IDC_RECORD));
    files.FinishPlay();
    ui.Settle();
    EXPECT_TRUE(Player().IsControlEnabled(IDC_RECORD));
}

TEST_F(Record, FindsItsFileInThePlaylistByTheExactPathAndKeepsItThere)
{
    // The names differ only in case, so a comparison that ignores case would take them for one
    // entry and the track below would stay 1.
    const std::string lower = files.AddFile("take.wav"), upper = rig::Sandbox() / "TAKE.wav";
    Launch();
    Open(lower);
    Click(IDC_STOP);
    EXPECT_EQ(RecordTo(upper), rig::Sandbox().string() + "|take.wav");
    EXPECT_EQ(Player().Display().GetTrack(), 2);
    Click(IDC_STOP);
    // This path is in the list already, so the recording goes to entry 1 again instead of a new
    // entry 3.
    EXPECT_EQ(RecordTo(lower), rig::Sandbox().string() + "|TAKE.wav");
    EXPECT_EQ(Player().Display().GetTrack(), 1);

    PowerOff();
    Launch();
    Click(IDC_TRACK1 + 1);
    EXPECT_EQ(files.GetSounding(), upper);
}

TEST_F(Record, NeverStartsOverAPlayingFile)
{
    Launch();
    Open(files.AddFile("song.wav"));
    // The first pass comes back from the playlist with the song playing, the second with it
    // stopped. Closing that dialog must set the Record button by what is really going on, not
    // simply enable it.
    for (const bool playing : {true, false}) {
        ui.ExpectDialog([](CDialog& dialog) { dialog.PostMessage(WM_COMMAND, IDCANCEL); });
        Click(IDC_PLAYLIST);
        ASSERT_EQ(files.CountOpenDevices(), playing);
        EXPECT_EQ(Player().IsControlEnabled(IDC_RECORD), !playing);
        Click(IDC_STOP);
    }
}

TEST_F(Record, StartsOnlyThePlayersThatAreSynced)
{
    rig::WriteFile(rig::SettingsFile("qvwav.ini"), "[Setting]\nMidiSync=1\n");
    Launch();
    desktop::AddWindow(kCdPlayerClass);
    const WindowHandle midi = desktop::AddWindow(kMidiPlayerClass);
    ui.ExpectDialog([&](CDialog& dialog) {
        dialog.GetDlgItem(IDC_FILE_NAME).SetWindowText(path);
        dialog.PostMessage(WM_COMMAND, IDOK);
    });
    // Called directly and not followed by a settling step, so that the messages posted to the
    // other players can still be taken from the queue below.
    Player().Record();
    std::vector<WindowHandle> started;
    // Each call removes one match, which ends the loop once no PM_PLAY is left.
    while (const auto play = desktop::TakeMessage([](const Message& each) { return each.id == PM_PLAY; }))
        started.push_back(play->window);
    EXPECT_THAT(started, ElementsAre(midi));
}

TEST_F(Record, ARefusedStartChangesNothing)
{
    rig::WriteFile(path, "precious");
    Launch();
    input.hasDevice = false;
    // RecordTo agrees to replace the file, so its old content survives only if nothing is written
    // before the start is certain.
    RecordTo(path, "No recording device found. Cannot perform recording.");
    input.supports = [](sound::PcmFormat) { return false; };
    // The device is still missing, yet the box speaks of the format, so the player checks the
    // format first.
    RecordTo(path, "Unable to support current selected wave format.");
    EXPECT_EQ(rig::ReadFile(path), "precious");
    EXPECT_TRUE(Player().IsControlEnabled(IDC_RECORD) && Player().Display().IsBlinking());
}

TEST_F(Record, PowerOffWaitsForTheFileAndTellsOfAFailure)
{
    Launch();
    RecordTo(path);
    // Less than one buffer, so these bytes are still unwritten when the power goes off, and the
    // failure comes up only during the close.
    Capture(500);
    {
        const FileSizeLimit limit(kHeaderSize + 300);
        ui.ExpectBox("Cannot write recorded data to disk. Please ensure that your disk media is ready.");
        PowerOff();
    }
    EXPECT_EQ(CWinApp::GetMainWnd(), nullptr);
    EXPECT_EQ(rig::ReadFile(path).size(), kHeaderSize + 300);
}

TEST_F(Record, KeepsItsFormatAndSyncSettings)
{
    const auto profile = rig::SettingsFile("qvwav.ini");
    rig::WriteFile(rig::SettingsFile("system.ini"), "[cdrom]\ndrive1=/disc.cue\n");
    // The rate is kept as a signed 16-bit number: 44,100 - 65,536 = -21,436. It must be read as 44
    // kHz and written back in the same form. Channel 3 falls back to mono and is saved as 1, and
    // MidiSync=7 is saved as 1.
    rig::WriteFile(profile, "[Setting]\nSampling_Rate=-21436\nBPS=16\nChannel=3\nMidiSync=7\n");
    Launch();
    ui.ExpectMenu("Sync");
    Click(IDC_MENU);
    RecordTo(path);
    EXPECT_EQ(Player().GetDisplayText1(), "16 bits   44 kHz   Mono  ");
    PowerOff();
    EXPECT_THAT(rig::ReadFile(profile),
                testing::AllOf(HasSubstr("Sampling_Rate=-21436"), HasSubstr("Channel=1"),
                               HasSubstr("CDSync=1"), HasSubstr("MidiSync=1")));
}

TEST_F(Record, HandsTheEditorThePathAsOneArgument)
{
    const std::string file = files.AddFile("it's \"R&B\"; $(ls).wav");
    // Prints every argument in its own brackets, so a path split at a space or changed by a shell
    // would show.
    const std::string editor = rig::WriteFile("editor", "#!/bin/sh\nprintf '[%s]' \"$@\" > \"$HOME/got\"\n");
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
    Launch();
    Open(file);
    const auto chooseEditor = [&](const std::string& command, bool fails) {
        // Written while the player is running, so the command has to be read afresh each time the
        // menu entry is chosen.
        rig::WriteFile(rig::SettingsFile("kdwin.ini"), "[General]\nWAVEdit=" + command + "\n");
        // A single & in a menu text marks the access key, so the one in the file name is doubled.
        ui.ExpectMenu("Editor - it's \"R&&B\"");
        if (fails)
            ui.ExpectBox("Failed to launch Wave Editor.  Please check if application is installed properly.");
        Click(IDC_MENU);
    };
    for (const char* broken : {"Nil", "", "/no/such/editor"})
        chooseEditor(broken, true);
    chooseEditor(editor + " -n", false);
    // The editor runs as a process of its own and may write its file some time after the click
    // returns.
    EXPECT_TRUE(rig::WaitUntil([&] { return rig::ReadFile("home/got") == "[-n][" + file + "]"; }));
}

} // namespace
