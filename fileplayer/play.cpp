// Starting, pausing and ending the play of an entry.

#include "fileplayer/file_player.h"
#include "platform/ui/message_box.h"

#include <utility>

using namespace std::chrono_literals;

void CFilePlayer::Play()
{
    if (IsPlaying())
        return;
    if (IsPaused())
        Resume();
    else if (IsEmpty())
        MovePicture(false);
    else if (!m_selection.IsEmpty())
        PlaySelection(m_selection.GetNext(), 0);
    else
        PlayNextEntry();
}

void CFilePlayer::PlaySelection(const std::optional<PlaylistCue>& entry, std::uint32_t from)
{
    if (!entry) {
        Stop();
        return EndDialogSelection();
    }
    SetDisplayNames(entry, m_selection);
    m_position = from;
    if (const MciError error = OpenAndPlay()) {
        ShowError(*this, error, MB_OK);
        if (IsWindow())
            EndDialogSelection();
    }
}

void CFilePlayer::PlayNextEntry()
{
    const bool chosen = ChooseTrack();
    // With Repeat on, a run of files that are passed over would never end.
    const bool cameRound = std::exchange(m_skippingAfterError, false) && m_playlist.GetCurrentOrder() == 1;
    if (!chosen || cameRound) {
        m_stopButton.EnableWindow(true);
        Stop();
    } else if (const MciError error = OpenAndPlay()) {
        RecoverFrom(error);
    }
}

bool CFilePlayer::ChooseTrack()
{
    const auto entry = std::exchange(m_reload, false) ? m_playlist.GetCurrent() : m_playlist.GetNext();
    if (!entry)
        return false;
    // A position that was chosen for the entry on show is not another entry's.
    if (entry->position != m_shownTrack || entry->path != m_path)
        m_position = 0;
    SetDisplayNames(entry, m_playlist);
    return true;
}

MciError CFilePlayer::OpenAndPlay()
{
    m_replacedPlays = 0;
    MciError error = OpenAndGetLength(m_path, m_length);
    if (!error)
        error = PlayFrom(*this, m_position == 0 && m_inFrames ? 1 : m_position);
    if (error) {
        m_device.Close();
        return error;
    }
    m_openEntry = {.position = m_shownTrack, .path = m_path};
    if (m_position == 0)
        SetProgress(0);
    UpdateDisplay(DisplayIcon::Play, m_position);
    ShowPlaying();
    return 0;
}

void CFilePlayer::RecoverFrom(MciError error)
{
    const int answer = ShowError(*this, error, MB_OKCANCEL);
    // The program may have ended, or been made to play something else, behind the box.
    if (!IsWindow() || m_transport != Transport::Stopped)
        return;
    if (answer == IDOK && (error == MCIERR_FILE_NOT_FOUND || error == MCIERR_EXTENSION_NOT_FOUND)) {
        m_skippingAfterError = true;
        SkipForward();
        Play();
    } else {
        m_stopButton.EnableWindow(true);
        Stop();
    }
}

void CFilePlayer::Resume()
{
    if (const MciError error = PlayFrom(*this, GetPosition())) {
        ShowError(*this, error, MB_OK);
        return;
    }
    // Shuffle has put the next entry on show meanwhile.
    if (m_reload)
        SetDisplayNames(m_openEntry, m_playlist);
    UpdateDisplay(DisplayIcon::Play, GetPosition());
    ShowPlaying();
}

void CFilePlayer::ShowPlaying()
{
    constexpr std::uint32_t veryShort = 500;
    m_transport = Transport::Playing;
    SetTimer(kPositionTimer, m_length > veryShort ? 250ms : 50ms);
    EnableButtonsFor(Activity::Playing);
    MovePicture(true);
}

void CFilePlayer::Pause()
{
    if (!m_pauseButton.IsWindowEnabled() || IsEmpty())
        return;
    if (IsPaused())
        return Resume();
    if (!IsPlaying() || m_interrupted)
        return;
    m_transport = Transport::Paused;
    KillTimer(kPositionTimer);
    m_device.Pause();
    const std::uint32_t position = GetPosition();
    m_device.Seek(position);
    ++m_replacedPlays;
    UpdateDisplay(DisplayIcon::Pause, position);
    m_playButton.EnableWindow(true);
}

void CFilePlayer::Stop()
{
    if (!m_stopButton.IsWindowEnabled())
        return;
    if (IsPlaying())
        m_selection.DeleteAll();
    ReleaseDevice();
    MovePicture(false);
    CueFirstEntry();
    EnableButtonsFor(Activity::Stopped);
}

void CFilePlayer::ReleaseDevice()
{
    KillTimer(kPositionTimer);
    if (std::exchange(m_transport, Transport::Stopped) != Transport::Stopped)
        StopAndClose();
    m_interrupted = false;
    m_replayedFrom.reset();
    m_position = 0;
}

void CFilePlayer::InterruptPlay()
{
    m_interrupted = true;
    StopAndClose();
}

void CFilePlayer::OnMciNotify(const Message& notice)
{
    // The notice of an earlier entry may come after the next one has started.
    if (!IsFromDevice(notice))
        return;
    if (m_replacedPlays > 0) {
        --m_replacedPlays;
    } else if (IsPlaying() && notice.wParam == MCI_NOTIFY_FAILURE && !m_interrupted && !IsStuck()) {
        PlayAgainAfterLoss();
    } else if (IsPlaying()) {
        ReleaseDevice();
        Play();
    }
}

// The sound went, and did not come back in time. The entry plays on from what was heard: without a
// sound server that ends in the one box that says so, and the player stops. Going on to the next
// entry instead would pass over this one, or, at the end of the list, stop without a word.
void CFilePlayer::PlayAgainAfterLoss()
{
    const std::uint32_t heard = GetPosition();
    ReleaseDevice();
    m_replayedFrom = heard;
    // While a selection plays, the playlist waits where it was.
    if (m_selection.IsEmpty()) {
        m_position = heard;
        m_reload = true;
        PlayNextEntry();
    } else {
        PlaySelection(m_selection.GetCurrent(), heard);
    }
}

// Lost again before it got any further: the file itself is at fault, and the list goes on.
bool CFilePlayer::IsStuck() const
{
    return m_replayedFrom && GetPosition() <= *m_replayedFrom;
}
