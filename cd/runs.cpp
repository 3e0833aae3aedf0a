// Hands the playlist to the drive. Entries whose tracks follow each other on the disc make a run,
// which is one request and so has no gaps. While a run plays, the playlist's current entry is the
// run's last, and m_runOrder is the one that is heard.

#include "cd/cd_player.h"

#include "cd/playlist_dialog.h"
#include "cd/resource.h"
#include "cd/track_lists.h"
#include "shell/player_message_box.h"
#include "shell/strings.h"

#include <algorithm>
#include <optional>

namespace {

// A play that goes on at least this far between its losses is still being heard, however often it
// is lost. One lost again sooner, this many times in a row, is given up.
constexpr int kSteadySeconds = 10;
constexpr int kHastyLossesTolerated = 3;

// The other entries would fail in the same way, each with a box of its own.
bool IsFaultOfTrack(MciError error)
{
    return error != MCIERR_NO_SOUND_SERVER && error != MCIERR_DEVICE_NOT_READY;
}

} // namespace

void CCdPlayer::PlayFromStart(const CPlaylist& list)
{
    SetCurrentEntry(CurrentTrackOf(list), Time::Zero, Slider::Reset);
    PlayCurrent();
}

void CCdPlayer::PlayCurrent(Attempt attempt)
{
    m_lastShownSecond.reset();
    const int selectedTrack = CurrentTrackOf(m_selection);
    m_selectionPlaying = selectedTrack != 0;
    if (m_selectionPlaying)
        SetCurrentEntry(selectedTrack, Time::Zero, Slider::Keep);
    LimitSliderToPlayable();
    PlanRun();

    // A play taken up again after a loss goes on from what was heard, not from the second after it.
    const Tmsf from = attempt == Attempt::AfterLoss && m_losses && m_losses->heard.track == m_currentTrack
                          ? std::min(m_losses->heard, GetPlayFrom(m_currentTrack))
                          : GetPlayFrom(m_currentTrack);
    if (attempt != Attempt::AfterLoss) {
        m_losses.reset();
        m_playingByItself = attempt == Attempt::ByItself;
    }
    m_playOwed = false;
    m_playedFrom = from;
    m_shownAtPlay = Tmsf::At(m_currentTrack, GetProgress());
    m_heard.reset();
    const MciError error = CCdAudioDevice::Play(GetSafeHwnd(), m_device, from, IsIntro(), m_runRemaining);
    m_playResult = !error;
    if (error) {
        GoOnAfterFailure(error);
        return;
    }
    m_playing = m_awaitingNotice = true;
    m_paused = false;
    Display().SetIcon(DisplayIcon::Play);
    Display().StopBlink();
    EnableButtonsFor(Activity::Playing);
}

// Leaves something to hear before the end of the track or of its intro.
void CCdPlayer::LimitSliderToPlayable()
{
    constexpr int kSecondsLeft = 2;
    const int end = IsIntro() ? std::min(m_trackLength, kIntroSeconds) : m_trackLength;
    SetProgress(std::max(std::min(GetProgress(), end - kSecondsLeft), 0));
}

void CCdPlayer::PlanRun()
{
    m_runOrder = m_playlist.GetCurrentOrder();
    m_runRemaining = 1;
    if (IsIntro() || m_selectionPlaying)
        return;
    while (TrackWithOrder(m_playlist, m_runOrder + m_runRemaining) == m_currentTrack + m_runRemaining)
        ++m_runRemaining;
    m_playlist.SetCurrent(m_runOrder + m_runRemaining - 1);
}

// The second on the slider has been heard already.
Tmsf CCdPlayer::GetPlayFrom(int track) const
{
    const int second = GetProgress();
    return Tmsf::At(track, second ? second + 1 : 0);
}

void CCdPlayer::GoOnAfterFailure(MciError error)
{
    // While the error's box was up, the player may have been closed or set playing something else.
    if (!m_device || IsPlaying(m_device))
        return;
    // A play that was lost and could not be taken up again keeps its place, as one given up does.
    if (m_losses && !m_selectionPlaying && !IsFaultOfTrack(error)) {
        StopWhereHeard(m_losses->heard);
        return;
    }
    if (m_selectionPlaying || m_runOrder >= m_playlist.GetCount() || !IsFaultOfTrack(error)) {
        EndByItself();
        return;
    }
    m_playlist.SetCurrent(m_runOrder + 1);
    PlayFromStart(m_playlist);
}

void CCdPlayer::StopDrive()
{
    m_awaitingNotice = false;
    CCdAudioDevice::Stop(m_device);
}

void CCdPlayer::OnMciNotify(const Message& notice)
{
    const bool ended = notice.wParam == MCI_NOTIFY_SUCCESSFUL || notice.wParam == MCI_NOTIFY_FAILURE;
    // A run may have ended just before a command that has since stopped or replaced it.
    if (!ended || !m_awaitingNotice || IsPlaying(m_device))
        return;
    m_awaitingNotice = false;
    // The sound went and did not come back in time, or the drive's process was lost. The run plays on
    // from what was heard: without a sound server that ends in the one box that says so.
    if (notice.wParam == MCI_NOTIFY_FAILURE && IsMediaPresent(m_device)) {
        if (!IsWorthTryingAgain()) {
            EndAfterLosses();
            return;
        }
        m_playlist.SetCurrent(m_runOrder);
        PlayCurrent(Attempt::AfterLoss);
        return;
    }
    if (notice.wParam == MCI_NOTIFY_SUCCESSFUL) {
        CPlaylist& list = m_selection.IsEmpty() ? m_playlist : m_selection;
        if (list.GetNext()) {
            PlayFromStart(list);
            return;
        }
    }
    EndByItself();
}

void CCdPlayer::NoteHeard(Tmsf position)
{
    if (position > m_playedFrom) {
        m_heard = position;
        m_playingByItself = false;
    }
}

// Progress is judged by where the play was heard before each loss, never by where the drive says
// it is afterwards: a drive that was begun anew tells the start of the disc. The first loss is tried
// again; a later one is given up when nothing more was heard since, or when losses keep coming.
bool CCdPlayer::IsWorthTryingAgain()
{
    if (!m_losses) {
        m_losses = Losses{m_heard.value_or(m_shownAtPlay)};
        return true;
    }
    if (!m_heard)
        return false;
    const bool hasty = SecondsBetween(m_losses->heard, *m_heard) < kSteadySeconds;
    m_losses->hasty = hasty ? m_losses->hasty + 1 : 0;
    m_losses->heard = *m_heard;
    return m_losses->hasty < kHastyLossesTolerated;
}

// Negative when `to` comes before `from`.
int CCdPlayer::SecondsBetween(Tmsf from, Tmsf to) const
{
    if (to.track < from.track)
        return -1;
    int seconds = to.WholeSeconds() - from.WholeSeconds();
    for (int track = from.track; track < to.track; ++track)
        seconds += GetTrackLength(m_device, track).WholeSeconds();
    return seconds;
}

void CCdPlayer::EndAfterLosses()
{
    if (m_playingByItself) {
        StopWhereHeard(m_losses->heard);
        m_playingByItself = false;
        m_playOwed = true;
        return;
    }
    // A selection is the dialog's to begin again.
    if (m_selectionPlaying)
        EndByItself();
    else
        StopWhereHeard(m_losses->heard);
    IncModalDialog(+1);
    PlayerMessageBox(IDS_PRODUCT, IDS_PLAY_KEEPS_STOPPING, MB_ICONINFORMATION, Beep::Yes,
                     &GetLastActivePopup());
    IncModalDialog(-1);
}

// Unlike a play that has ended, one that is given up keeps its place, so that Play goes on from
// where it was heard.
void CCdPlayer::StopWhereHeard(Tmsf heard)
{
    if (m_dialog)
        m_dialog->ResetPlayButton();
    StopDrive();
    m_playing = m_paused = false;
    m_playlist.SetCurrent(m_runOrder);
    EnableButtonsFor(Activity::Stopped);
    Display().SetIcon(DisplayIcon::Stop);
    if (heard.track == m_currentTrack)
        ShowPosition(heard);
}

void CCdPlayer::EndByItself()
{
    if (m_dialog)
        m_dialog->ResetPlayButton();
    EndPlaying();
}

void CCdPlayer::SelectTrack(int track)
{
    int order = FindTrack(m_playlist, track);
    if (!order)
        order = AppendTrack(m_playlist, track);
    m_playlist.SetCurrent(order);
}

void CCdPlayer::GoToFirstEntry()
{
    if (m_playlist.IsEmpty()) {
        ShowStopped();
        return;
    }
    m_playlist.SetCurrent(1);
    SetCurrentEntry(CurrentTrackOf(m_playlist), Time::Length, Slider::Reset);
}
