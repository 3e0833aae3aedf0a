// What starts, stops and moves the playing.

#include "cd/cd_player.h"

#include "cd/track_lists.h"
#include "slider/qvccw.h"

#include <algorithm>
#include <utility>

namespace {

// In seconds.
constexpr int kWindingStep = 10;

} // namespace

// While a selection plays, the playlist dialog works the player whatever its buttons say.
bool CCdPlayer::Accepts(int button) const
{
    return IsControlEnabled(button) || !m_selection.IsEmpty();
}

void CCdPlayer::Play()
{
    if (!Accepts(IDC_PLAY) || m_playing)
        return;
    if (m_paused) {
        // Pause toggles, so calling it while paused resumes the play.
        Pause();
    } else {
        // Moves the selection on to its next entry, which PlayCurrent then prefers. Where the
        // selection has no current track, PlayCurrent plays the playlist.
        m_selection.GetNext();
        PlayCurrent();
    }
}

void CCdPlayer::Pause()
{
    if (!Accepts(IDC_PAUSE))
        return;
    // A play still owed would otherwise be started by PollDrive during the pause.
    m_playOwed = false;
    m_paused = !m_paused;
    if (m_paused) {
        StopDrive();
        m_playing = false;
        Display().SetIcon(DisplayIcon::Pause);
        EnableControl(IDC_PLAY, true);
        // During a run the playlist's current entry is the run's last. If entries 2 to 5 make the
        // run and 3 is heard, this goes from 5 back to 3, where the resumed play has to begin.
        m_playlist.SetCurrent(m_runOrder);
    } else {
        PlayCurrent();
    }
}

void CCdPlayer::Stop()
{
    m_playOwed = false;
    // The button stays enabled over a drive that has stopped by itself.
    if (IsControlEnabled(IDC_STOP) || (!m_selection.IsEmpty() && (m_playing || m_paused)))
        EndPlaying();
}

void CCdPlayer::EndPlaying()
{
    // Stopping first also clears m_awaitingNotice, so a late notice of the old run cannot start
    // the next entry.
    StopDrive();
    m_playing = m_paused = m_selectionPlaying = m_playingByItself = false;
    m_runOrder = 0;
    m_selection.DeleteAll();
    EnableButtonsFor(Activity::Stopped);
    Display().SetIcon(DisplayIcon::Stop);
    GoToFirstEntry();
}

void CCdPlayer::Eject()
{
    if (!IsControlEnabled(IDC_EJECT))
        return;
    m_playOwed = false;
    if (m_playing)
        StopDrive();
    ToggleDoor(m_device);
}

void CCdPlayer::FastForward()
{
    constexpr int kSecondsLeftAtEnd = 3;
    // In a track of 200 seconds, 185 winds to 195, while 195 would reach 205 and so goes to 197.
    const int second = GetProgress() + kWindingStep;
    if (Accepts(IDC_FASTFORWARD))
        WindTo(second < m_trackLength ? second : m_trackLength - kSecondsLeftAtEnd, m_fastForwardBusy);
}

void CCdPlayer::Rewind()
{
    if (Accepts(IDC_REWIND))
        WindTo(GetProgress() - kWindingStep, m_rewindBusy);
}

void CCdPlayer::WindTo(int second, bool& busy)
{
    // A second call for the same button returns while the first is still at work.
    if (std::exchange(busy, true))
        return;
    second = std::max(second, 0);
    SetProgress(second);
    ShowSeconds(second);
    if (m_playing)
        ContinueFromSlider();
    busy = false;
}

void CCdPlayer::ContinueFromSlider()
{
    // The drive plays a run as one request, so a new position needs a new play. The entry that is
    // heard is made current before PlayCurrent plans the run from it.
    StopDrive();
    m_playlist.SetCurrent(m_runOrder);
    PlayCurrent();
}

void CCdPlayer::SkipForward()
{
    if (!Accepts(IDC_SKIPFORWARD))
        return;
    CPlaylist& list = BeginSkip();
    // With no current entry the first is on show, and is skipped as well.
    if (list.GetCurrentOrder() == 0)
        list.StepNext();
    // On the last entry the list stays where it is, and while playing, EndSkip starts that entry
    // again.
    if (list.GetCurrentOrder() < list.GetCount())
        list.StepNext();
    EndSkip(list);
}

void CCdPlayer::SkipBackward()
{
    if (!Accepts(IDC_SKIPBACKWARD))
        return;
    CPlaylist& list = BeginSkip();
    // On the first entry, a playing disc begins it again. BeginSkip has already stopped the drive
    // in that case, so EndSkip must follow; returning early is for when nothing plays.
    if (list.GetCurrentOrder() > 1)
        list.StepPrev();
    else if (!m_playing)
        return;
    EndSkip(list);
}

// The list to step through, with the entry that is heard or shown as its current one.
CPlaylist& CCdPlayer::BeginSkip()
{
    // When nothing plays, the list's current entry already is the one on show and needs no
    // correction.
    if (!m_playing)
        return m_selection.IsEmpty() ? m_playlist : m_selection;
    StopDrive();
    if (m_selectionPlaying)
        return m_selection;
    m_playlist.SetCurrent(m_runOrder);
    return m_playlist;
}

void CCdPlayer::EndSkip(const CPlaylist& list)
{
    if (m_playing)
        PlayFromStart(list);
    else
        SetCurrentEntry(CurrentTrackOf(list), Time::Length, Slider::Reset);
}

bool CCdPlayer::GoToTrack(int track)
{
    if (track <= 0 || m_titles.IsEmpty())
        return false;
    StopDrive();
    CloseDialog();
    // The dialog may have shown a box, and the disc have gone meanwhile.
    if (m_titles.IsEmpty())
        return false;
    // A number past the end means the last track: 20 on a disc of 12 gives 12. SelectTrack appends
    // the track if the playlist lacks it.
    SelectTrack(std::min(track, m_titles.GetCount()));
    EnableTransport(true);
    PlayFromStart(m_playlist);
    return m_playResult;
}

void CCdPlayer::OnHScroll(const Message& scroll)
{
    // While this is set, FollowDrive leaves the slider and the time display to the user.
    m_sliderHeld = scroll.wParam != SB_ENDSCROLL;
    // Dragging just shows the time; the drive moves once the slider is released.
    if (scroll.wParam == SB_THUMBTRACK && !m_playlist.IsEmpty())
        ShowSeconds(ScrollPosition(scroll));
    else if (scroll.wParam == SB_ENDSCROLL && m_playing)
        ContinueFromSlider();
}

void CCdPlayer::OnIntro()
{
    if (!ToggleMode(m_introButton))
        return;
    if (m_playing) {
        // Intro changes how runs are planned and how far each play goes, so it takes a new play,
        // which begins at the first entry.
        Stop();
        Play();
    }
}

void CCdPlayer::OnShuffle()
{
    if (!ToggleMode(m_shuffleButton) || m_playlist.IsEmpty())
        return;
    // The order of the entries changes under the current run, so afterwards the playing, or the
    // display, starts over at the first entry.
    if (m_shuffleButton.IsOn())
        m_playlist.Shuffle();
    else
        m_playlist.Unshuffle();
    Display().ShuffleEffect();
    if (m_playing) {
        Stop();
        Play();
    } else {
        GoToFirstEntry();
    }
}
