// A drive tells nothing by itself: discs that come and go, and the position, are found by asking.

#include "cd/cd_player.h"

#include "cd/track_lists.h"
#include "platform/base/text.h"
#include "platform/gdi/resources.h"
#include "shell/strings.h"

// One tick does one thing: a held winding button winds a step further, and otherwise the drive is
// polled. Without a device the tick first tries to open the drive, and polls it at once if that
// succeeds.
void CCdPlayer::OnTimer(const Message& tick)
{
    // m_pollBusy drops ticks that arrive while an earlier one is still being handled, for instance
    // while a message box is up.
    if (tick.wParam != kPollTimer || m_switchBusy || m_pollBusy)
        return;
    m_pollBusy = true;
    if (m_fastForwardButton.IsPressed())
        FastForward();
    else if (m_rewindButton.IsPressed())
        Rewind();
    else if (m_device || OpenDrive(Report::No))
        PollDrive();
    m_pollBusy = false;
}

void CCdPlayer::PollDrive()
{
    MciError fault = 0;
    const bool present = IsMediaPresent(m_device, fault);
    // Arrival and removal are handled on the tick where the drive's answer first differs from
    // m_discLoaded.
    if (present && !m_discLoaded) {
        OnDiscArrived();
    } else if (!present && m_discLoaded) {
        OnDiscRemoved();
    } else {
        if (present)
            FollowDrive();
        else
            TellImageFault(fault);
        Display().SetIcon(GetStateIcon());
        // True on the single tick that takes the counter from 1 to 0: a counter of 3 gives false,
        // false, true. At 0 it stays put.
        const bool retryDue = m_owedRetryTicks > 0 && --m_owedRetryTicks == 0;
        if (present && m_playOwed && (IsReady(m_device) || retryDue))
            PlayByItself();
    }
}

DisplayIcon CCdPlayer::GetStateIcon() const
{
    // The order decides: without a disc neither pause nor play counts, and pause goes before play.
    if (!m_discLoaded)
        return DisplayIcon::NoDisc;
    if (m_paused)
        return DisplayIcon::Pause;
    return m_playing ? DisplayIcon::Play : DisplayIcon::Stop;
}

void CCdPlayer::FollowDrive()
{
    // Whether the disc plays is asked anew on each call, so a play that ended by itself is noticed
    // here too.
    m_playing = IsPlaying(m_device);
    const Tmsf position = GetPosition(m_device);
    if (m_playing)
        m_paused = false;
    if (m_playing && HasTrack(m_titles, position.track)) {
        NoteHeard(position);
        if (!m_sliderHeld)
            FollowPosition(position);
        if (IsIconic()) {
            SetWindowText(LoadString(IDS_PRODUCT) + " " + TwoDigits(m_currentTrack) + "-" +
                          TwoDigits(position.minutes) + ":" + TwoDigits(position.seconds));
        }
    }
    // The playlist dialog edits the titles while the disc plays.
    if (m_currentTrack)
        ShowTitles();
}

void CCdPlayer::FollowPosition(Tmsf position)
{
    // More than one when the drive has passed over a data track or a very short one.
    const int tracksPassed = position.track - m_currentTrack;
    // m_runRemaining includes the current track, so a valid step is smaller than it. With track 3
    // current, 4 remaining and the drive on track 5, m_runOrder grows by 2 and 2 remain. A
    // position before the current track, or beyond the run, changes nothing.
    if (tracksPassed == 0 && position.WholeSeconds() != m_lastShownSecond) {
        ShowPosition(position);
    } else if (tracksPassed > 0 && tracksPassed < m_runRemaining) {
        SetCurrentEntry(position.track, Time::Zero, Slider::Reset);
        m_runOrder += tracksPassed;
        m_runRemaining -= tracksPassed;
    }
}
