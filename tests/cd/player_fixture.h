/*
 * Runs the player application over imitation drives and reads back what its window shows. A test
 * sets the profile and the drives first, then calls Start, which launches the app and lets its
 * messages settle. From then on a changed drive field is noticed by polling, so a Tick must pass
 * before its effect is checked, while the end of a play comes as a notice, which EndPlay fires and
 * settles.
 */
#pragma once

#include "cd/cd_app.h"
#include "cd/cd_player.h"
#include "cd/resource.h"
#include "slider/qvccw.h"
#include "tests/cd/fake_drive.h"
#include "tests/rig/cd_image.h"
#include "tests/rig/fake_media.h"
#include "tests/rig/sandbox.h"
#include "tests/rig/ui_rig.h"

#include <gmock/gmock.h>

// The whole player over two fake drives.
class CdPlayer : public testing::Test {
protected:
    CdPlayer() { Set("LedDisplayMode", 1); }

    void Set(const char* key, int value) { m_profile.WriteInt("Setting", key, value); }

    void Start()
    {
        m_app.Start("", SW_SHOW);
        m_ui.Settle();
    }

    // With a playlist, the disc is a known one whose tracks are called "Song 1" and so on.
    void Start(const std::vector<int>& lengths, const char* playlist = nullptr)
    {
        // The disc goes in first, because its id names the profile section and is reckoned from
        // its lengths.
        Drive().Insert(lengths);
        if (playlist) {
            const CProfile::Batch batch(m_profile);
            for (std::size_t track = 1; track <= lengths.size(); ++track)
                m_profile.WriteString(Drive().GetDiscId(), std::to_string(track),
                                      "Song " + std::to_string(track));
            m_profile.WriteString(Drive().GetDiscId(), "Playlist", playlist);
        }
        Start();
    }

    rig::FakeDrive& Drive() { return m_drives[0]; }
    static CDialog& Panel() { return dynamic_cast<CDialog&>(*CWinApp::GetMainWnd()); }
    // Calls made through this go past the buttons, so a disabled button does not matter, and
    // nothing is settled afterwards.
    static CPlayerControl& Control() { return dynamic_cast<CPlayerControl&>(Panel()); }
    static bool IsEnabled(int id) { return Panel().IsControlEnabled(id); }

    void Click(int id) { m_ui.Click(Panel().GetDlgItem(id)); }
    // Long enough for the player to poll the drive once more.
    void Tick() { m_ui.Advance(std::chrono::milliseconds(300)); }

    void SystemCommand(int command)
    {
        Panel().PostMessage(WM_SYSCOMMAND, command);
        m_ui.Settle();
    }

    void DriveReaches(Tmsf position)
    {
        Drive().position = position;
        Tick();
    }

    void EndPlay(bool successful = true)
    {
        Drive().EndPlay(successful);
        m_ui.Settle();
    }

    // What the panel shows: "playing 3 at 65" is track 3 with the slider at 65 seconds.
    static std::string State()
    {
        // Any other icon makes at() throw, which fails the test.
        const std::map<DisplayIcon, std::string> names{{DisplayIcon::Play, "playing"},
                                                       {DisplayIcon::Pause, "paused"},
                                                       {DisplayIcon::Stop, "stopped"},
                                                       {DisplayIcon::NoDisc, "no disc"}};
        return names.at(Control().GetDisplayIcon()) + " " +
               std::to_string(Panel().GetDlgItem<CLedDisplay>(IDC_DISPLAY).GetTrack()) + " at " +
               std::to_string(QVGETLEDSLIDERCTRLPOS(Panel().GetDlgItem(IDC_PROGRESS)));
    }

    // Members are destroyed in reverse order, so the app goes before the window rig, the profile
    // and the drives it runs on.
    rig::FakeDrives m_drives{2};
    rig::FakeAuxDriver m_volume;
    CProfile m_profile{"qvcd.ini"};
    rig::UiRig m_ui;
    CCdApp m_app;
};
