// Moving within an entry and from one entry to another.

#include "fileplayer/file_player.h"
#include "slider/qvccw.h"

using namespace std::chrono_literals;

namespace {

// These two ids must differ from kPositionTimer, because OnTimer takes any other id for the
// position poll.
constexpr int kFastForwardTimer = 101;
constexpr int kRewindTimer = 102;
constexpr auto kRepeatPeriod = 300ms;
constexpr std::uint32_t kIntroLength = 10'000;

} // namespace

// While an entry plays, the change is left to OnMciNotify: the interrupted play ends, and the
// handler releases the device and calls Play, which picks the next entry.
void CFilePlayer::SkipForward()
{
    if (!m_skipForwardButton.IsWindowEnabled() || IsEmpty())
        return;
    // Orders count from 1. With no current entry the order is raised to 1 below, so the skip lands
    // on 2; from 3 it lands on 4.
    const int current = m_playlist.GetCurrentOrder();
    const bool atEnd = current == m_playlist.GetCount();
    if (IsPlaying()) {
        // The last entry plays again rather than end the list.
        m_reload = m_reload || atEnd;
        InterruptPlay();
    } else if (IsPaused() || !atEnd) {
        // With no current entry, the first is the one on show.
        StopOnEntry(std::max(current, 1) + 1);
    }
}

void CFilePlayer::SkipBackward()
{
    if (!m_skipBackwardButton.IsWindowEnabled() || IsEmpty())
        return;
    const int current = m_playlist.GetCurrentOrder();
    // The first entry has none before it, so order 1 stays 1 and starts over.
    const int previous = std::max(current - 1, 1);
    if (IsPlaying()) {
        m_playlist.SetCurrent(previous);
        // ChooseTrack must take the entry just set with GetCurrent. With GetNext, going back from
        // 3 to 2 would play 3 again.
        m_reload = true;
        InterruptPlay();
    } else if (IsPaused() || current > 1) {
        StopOnEntry(previous);
    }
}

// Unlike Stop, which cues the first entry, this leaves the player stopped with the given one on
// show.
void CFilePlayer::StopOnEntry(int order)
{
    ReleaseDevice();
    MovePicture(false);
    EnableButtonsFor(Activity::Stopped);
    CueEntry(order);
}

bool CFilePlayer::GoToTrack(int position)
{
    if (position < 1 || m_playlist.IsEmpty())
        return false;
    // With reload set, the entry on show is not the one that is paused.
    if (IsPaused() && position == m_shownTrack && !m_reload) {
        Play();
        return true;
    }
    // Play resumes whatever is paused, so the pause has to be given up before another entry can
    // start.
    if (IsPaused())
        ReleaseDevice();
    // The caller counts list positions from 1, while SetCurrent takes a place in the play order,
    // which shuffling changes. Position 3 is looked up as index 2.
    m_playlist.SetCurrent(m_playlist.GetOrderAt(position - 1));
    m_reload = true;
    // Play returns at once while an entry is playing, so here the notice of the interrupted one
    // starts the new one.
    if (IsPlaying())
        InterruptPlay();
    else
        Play();
    return true;
}

void CFilePlayer::Wind(const CPlayerButton& button, int steps)
{
    if (!button.IsWindowEnabled() || IsEmpty())
        return;
    SetProgress(GetProgress() + steps);
    SetPositionToPercent(GetProgress());
    JumpToPosition();
}

void CFilePlayer::SetPositionToPercent(int percent)
{
    // Multiplied in 64 bits, because a long entry times 100 can pass 32. A length of 200,000 at 25
    // percent gives 50,000.
    m_position = static_cast<std::uint32_t>(std::uint64_t{m_length} * percent / 100);
    Display().SetTime(m_shownTrack, m_position);
}

// A play command given during play replaces the running one, whose notice is still to come.
// Counting it makes OnMciNotify drop that notice instead of moving on to the next entry. When
// stopped, m_position just waits for the next play.
void CFilePlayer::JumpToPosition()
{
    if (IsPaused())
        m_device.Seek(m_position);
    else if (IsPlaying() && PlayFrom(*this, m_position) == 0)
        ++m_replacedPlays;
}

void CFilePlayer::OnHScroll(const Message& scroll)
{
    if (IsEmpty())
        return;
    if (scroll.wParam == SB_THUMBTRACK) {
        // The poll must not move the thumb from under the user.
        KillTimer(kPositionTimer);
        SetPositionToPercent(ScrollPosition(scroll));
    } else if (scroll.wParam == SB_ENDSCROLL) {
        // A paused or stopped entry has no poll to start again.
        if (IsPlaying())
            SetTimer(kPositionTimer, 250ms);
        JumpToPosition();
    }
}

// Drawing a wind button is what starts its repeat. OnTimer then winds at each tick while the
// button is pressed, and kills the timer at the first tick that finds it up.
void CFilePlayer::OnDrawItem(const Message& message)
{
    if (message.lParam != 0 && (message.wParam == IDC_FASTFORWARD || message.wParam == IDC_REWIND))
        SetTimer(message.wParam == IDC_FASTFORWARD ? kFastForwardTimer : kRewindTimer, kRepeatPeriod);
}

void CFilePlayer::OnTimer(const Message& tick)
{
    if (tick.wParam == kFastForwardTimer)
        m_fastForwardButton.IsPressed() ? FastForward() : KillTimer(kFastForwardTimer);
    else if (tick.wParam == kRewindTimer)
        m_rewindButton.IsPressed() ? Rewind() : KillTimer(kRewindTimer);
    else
        FollowPosition();
}

void CFilePlayer::FollowPosition()
{
    const std::uint32_t position = GetPosition();
    if (position == 0)
        return;
    // A length of 0 would divide by zero, so it shows as 1 percent.
    SetProgress(m_length == 0 ? 1 : static_cast<int>(std::uint64_t{position} * 100 / m_length));
    Display().SetTime(m_shownTrack, position);
    // Intro ends an entry the way a skip does, so the following one plays next.
    if (m_introButton.IsOn() && position >= kIntroLength)
        InterruptPlay();
}

void CFilePlayer::OnShuffle()
{
    if (!ToggleMode(m_shuffleButton) || IsEmpty())
        return;
    m_shuffleButton.IsOn() ? m_playlist.Shuffle() : m_playlist.Unshuffle();
    Display().ShuffleEffect();
    if (IsPlaying())
        return PlayFromTop();
    // A paused entry stays paused, and is what Play resumes.
    const std::uint32_t pausedLength = m_length;
    CueEntry(1);
    // CueEntry has replaced m_length with that of the entry on show, but winding and the progress
    // bar still need the paused one's.
    if (IsPaused())
        m_length = pausedLength;
}

void CFilePlayer::OnIntro()
{
    if (ToggleMode(m_introButton) && IsPlaying())
        PlayFromTop();
}

// With the current order at 0, GetNext gives the first entry. A leftover m_reload would make
// ChooseTrack ask for the current entry instead.
void CFilePlayer::PlayFromTop()
{
    m_playlist.SetCurrent(0);
    m_reload = false;
    InterruptPlay();
}
