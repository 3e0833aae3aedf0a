// Discs that come and go, and the change from one drive to another.

#include "cd/cd_player.h"

#include "cd/disc_database.h"
#include "cd/resource.h"
#include "cd/track_lists.h"
#include "platform/ui/application.h"

#include <utility>

bool CCdPlayer::OpenDrive(Report report)
{
    m_device = Open(m_driveIndex, report);
    EnableControl(IDC_EJECT, static_cast<bool>(m_device));
    if (!m_device)
        TellImageFault(m_lastMciError);
    return static_cast<bool>(m_device);
}

// A drive that is still reading its disc's contents is left to the poll.
void CCdPlayer::StartDrive(Report report)
{
    MciError fault = 0;
    if (OpenDrive(report) && IsMediaPresent(m_device, fault)) {
        LoadDisc();
        return;
    }
    ShowNoDisc();
    if (m_device)
        TellImageFault(fault);
}

void CCdPlayer::OnDiscArrived()
{
    LoadDisc(Attempt::ByItself);
    AnimateTray(Tray::Closing);
}

void CCdPlayer::OnDiscRemoved()
{
    CloseDialog();
    DropDisc();
    AnimateTray(Tray::Opening);
}

// A disc found at the start or on a change of drive plays as if Play were pressed, and tells what
// keeps it from playing; one that comes plays by itself.
void CCdPlayer::LoadDisc(Attempt play)
{
    EnableTransport(true);
    m_toldFault = 0;
    m_discLoaded = true;
    m_paused = false;
    Display().StopBlink();
    ReadDiscDatabase(CWinApp::Get().GetProfile(), GetDiscId(m_device), GetTrackCount(m_device), m_titles,
                     m_playlist);
    if (m_shuffleButton.IsOn())
        m_playlist.Shuffle();

    if (IsPlaying(m_device) && TakeOverDrive())
        return;
    m_playing = false;
    if (m_playlist.IsEmpty()) {
        ShowStopped();
        EnableControl(IDC_PLAYLIST, true);
        return;
    }
    EnableButtonsFor(Activity::Stopped);
    GoToFirstEntry();
    if (play == Attempt::ByItself) {
        m_owedRetryTicks = kOwedRetryTicks;
        PlayByItself();
    } else {
        Play();
    }
}

// Nobody asked for the play of a disc that comes, so a drive that is not ready for it, or loses it
// before anything of it is heard, is no fault to tell of: the poll plays it once the drive is ready.
void CCdPlayer::PlayByItself()
{
    if (!Accepts(IDC_PLAY) || m_playing || m_paused)
        return;
    m_selection.GetNext();
    PlayCurrent(Attempt::ByItself);
}

// The drive was left playing by an earlier run of the program, or by a change of drive.
bool CCdPlayer::TakeOverDrive()
{
    StopDrive();
    m_introButton.SetCheck(false, false);
    const Tmsf position = GetPosition(m_device);
    if (!HasTrack(m_titles, position.track))
        return false;
    SelectTrack(position.track);
    SetCurrentEntry(position.track, Time::Length, Slider::Reset);
    ShowPosition(position);
    PlayCurrent();
    return true;
}

void CCdPlayer::DropDisc()
{
    m_playlist.DeleteAll();
    m_titles.DeleteAll();
    m_discLoaded = m_paused = m_playing = m_awaitingNotice = m_playOwed = false;
    m_owedRetryTicks = 0;
    ShowStopped();
}

void CCdPlayer::ForgetDisc()
{
    DropDisc();
    EnableControl(IDC_EJECT, false);
}

void CCdPlayer::OnDriveButton(const Message& command)
{
    const int drive = static_cast<int>(command.wParam) - IDC_CD1;
    if (drive >= m_driveCount || drive == m_driveIndex)
        return;
    m_switchBusy = true;
    m_driveButtons[m_driveIndex].SetCheck(false, false);
    m_driveButtons[drive].SetCheck(true, true);
    m_driveIndex = drive;
    SwitchDrive();
    m_switchBusy = false;
}

// A drive that is playing plays on.
void CCdPlayer::SwitchDrive()
{
    ForgetDisc();
    m_device.Close();
    m_toldFault = 0;
    StartDrive(Report::Yes);
    InvalidateRect(LedArea());
}
