// What the panel shows.

#include "cd/cd_player.h"

#include "cd/resource.h"
#include "cd/track_lists.h"
#include "platform/gdi/resources.h"
#include "shell/strings.h"
#include "slider/qvccw.h"

void CCdPlayer::PaintExpanded(CDC& dc)
{
    // OnDiscArrived and OnDiscRemoved change m_discLoaded before they animate the tray, so a
    // repaint already shows the picture for the new state.
    m_animation.DrawFrame(dc, LedArea(), CFilmstrip::Align::Center,
                          m_discLoaded ? CFilmstrip::kFirstFrame : CFilmstrip::kLastFrame);
}

void CCdPlayer::AnimateTray(Tray movement)
{
    constexpr std::chrono::milliseconds kPause{30};
    if (!IsExpanded() || !IsWindowVisible() || IsIconic())
        return;
    CClientDC dc(*this);
    if (movement == Tray::Opening)
        m_animation.AnimateForward(dc, LedArea(), CFilmstrip::Align::Center, kPause);
    else
        m_animation.AnimateBackward(dc, LedArea(), CFilmstrip::Align::Center, kPause);
}

// While the player is minimized, the poll adds the track and the time.
void CCdPlayer::OnSize()
{
    SetWindowText(LoadString(IDS_PRODUCT));
}

// The track is stored before ShowTitles, which reads it, and the slider gets its new range before
// its position is set. Slider::Keep leaves the position alone, though the range becomes that of
// the new track, in seconds.
void CCdPlayer::SetCurrentEntry(int track, Time time, Slider slider)
{
    m_currentTrack = track;
    const Msf length = GetTrackLength(m_device, track);
    m_trackLength = length.WholeSeconds();
    m_lastShownSecond.reset();
    const Msf shown = time == Time::Length ? length : Msf{};
    Display().SetTrackMinSec(track, shown.minutes, shown.seconds);
    ShowTitles();
    QVSETLEDSLIDERCTRLRANGE(ProgressSlider(), 0, m_trackLength);
    if (slider == Slider::Reset)
        SetProgress(0);
}

void CCdPlayer::ShowTitles()
{
    const std::string trackTitle = TitleOf(m_titles, m_currentTrack);
    // Texts that have not changed are not set again, so a repeated call leaves the display
    // undisturbed.
    if (Display().GetText1() != m_titles.GetName() || Display().GetText2() != trackTitle)
        Display().SetText(m_titles.GetName(), trackTitle);
}

void CCdPlayer::ShowPosition(Tmsf position)
{
    m_lastShownSecond = position.WholeSeconds();
    // The track shown is m_currentTrack and not the position's own, so the current entry must be
    // set first, as TakeOverDrive does.
    Display().SetTrackMinSec(m_currentTrack, position.minutes, position.seconds);
    SetProgress(position.WholeSeconds());
}

void CCdPlayer::ShowSeconds(int seconds)
{
    // 125 seconds show as 2:05.
    Display().SetMinSec(seconds / 60, seconds % 60);
}

// There is nothing to play.
void CCdPlayer::ShowStopped()
{
    // ShowNoDisc picks its icon and text by m_discLoaded, so DropDisc clears that flag before it
    // comes here.
    ShowNoDisc();
    EnableTransport(false);
    m_currentTrack = m_trackLength = 0;
    SetProgress(0);
    SetWindowText(LoadString(IDS_PRODUCT));
    // A button that was just disabled may have had the focus, and the keyboard would then reach no
    // control.
    if (IsActive())
        GetDlgItem(IDC_POWER).SetFocus();
}

void CCdPlayer::ShowNoDisc()
{
    Display().SetTrackMinSec(0, 0, 0);
    Display().SetIcon(m_discLoaded ? DisplayIcon::Stop : DisplayIcon::NoDisc);
    Display().SetText(LoadString(m_discLoaded ? IDS_EMPTY_CD_PLAYLIST : IDS_NO_DISC),
                      LoadString(IDS_NO_CD_TRACK));
    Display().StartBlink();
}

// With a disc, a track button plays its track even when the playlist is empty.
void CCdPlayer::EnableTransport(bool enable)
{
    EnableControl(IDC_PLAYLIST, enable);
    EnableTransportButtons(enable);
    EnableTrackButtons(enable || m_discLoaded);
}
