/*
 * Runs a CWaveApp against fake file, auxiliary and capture drivers, so that a test can work its
 * main window and check what the devices were told. Start writes a profile and hands over to
 * Restart, which replaces the application; Restart alone keeps whatever profile is there, as after
 * a save. Post and Finish settle the rig before they return, so a check can follow at once.
 */
#pragma once

#include "fileplayer/file_player.h"
#include "platform/base/path.h"
#include "slider/qvccw.h"
#include "tests/rig/fake_media.h"
#include "tests/rig/sandbox.h"
#include "tests/rig/ui_rig.h"
#include "wave/wave_app.h"

#include <gmock/gmock.h>

// The wave player on fake devices, as the example of a file player.
class FilePlayer : public testing::Test {
protected:
    // With a playlist of one-minute files called "1", "2" and so on, and the display's digits.
    void Start(int entries, const std::string& settings = "")
    {
        // The caller's settings go ahead of the defaults because the earlier of two equal keys
        // counts: with CurrentTrack=7 before CurrentTrack=1, a test expects the last of three
        // tracks.
        std::string profile = "[Setting]\n" + settings + "\nLedDisplayMode=1\nCurrentTrack=1\n[No Title]\n";
        for (int entry = 1; entry <= entries; ++entry)
            profile += std::to_string(entry) + "=" + PathOf(entry) + "\n";
        rig::WriteFile(rig::SettingsFile("qvwav.ini"), profile);
        Restart();
    }

    void Restart(const std::string& commandLine = "")
    {
        app.reset();
        app.emplace();
        app->Start(commandLine, SW_SHOW);
        ui.Settle();
    }

    std::string PathOf(int entry)
    {
        const std::string name = std::to_string(entry) + ".wav";
        const std::string path = rig::Sandbox() / name;
        // A second Start in one test finds its files here and does not add them again.
        return media.files.contains(path) ? path : media.AddFile(name);
    }

    // Needs a started application, and the reference does not outlive the next Restart.
    CFilePlayer& Player() { return dynamic_cast<CFilePlayer&>(*CWinApp::GetMainWnd()); }
    CLedDisplay& Display() { return Player().Display(); }
    CWnd& Progress() { return Player().GetDlgItem(IDC_PROGRESS); }
    void Click(int id) { ui.Click(Player().GetDlgItem(id)); }
    // The name of the file that sounds.
    std::string Sounding() const { return GetFileStem(media.GetSounding()); }

    void Finish()
    {
        media.FinishPlay();
        ui.Settle();
    }

    void Post(MessageId id, int wParam = 0)
    {
        Player().PostMessage(id, wParam);
        ui.Settle();
    }

    void ExpectStoppedOn(int track)
    {
        EXPECT_EQ(media.CountOpenDevices(), 0);
        EXPECT_EQ(Display().GetIcon(), DisplayIcon::Stop);
        EXPECT_EQ(Display().GetTrack(), track);
        EXPECT_TRUE(Player().IsControlEnabled(IDC_PLAY));
        EXPECT_FALSE(Player().IsControlEnabled(IDC_STOP) || Player().IsControlEnabled(IDC_PAUSE));
    }

    rig::UiRig ui;
    rig::FakeFileDriver media;
    rig::FakeAuxDriver volumes;
    rig::FakeCaptureDriver capture;
    // Declared last and so destroyed first, while the rig and the drivers still exist.
    std::optional<CWaveApp> app;
};
