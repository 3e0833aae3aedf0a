/*
 * Keeps what the display shows and repaints as little as a change needs. The setters for track,
 * time, format and icon compare old and new values and hand the affected area to Refresh, which
 * invalidates it or, while painting is off, leaves a mark for EnablePainting to redraw everything.
 * Clicks lead from digits to text to hidden through SetView.
 */
#include "shell/led_display.h"

#include "shell/images.h"
#include "shell/remote_player.h"

#include <utility>

void CLedDisplay::RegisterLedClass()
{
    RegisterControlClass(kLedClass,
                         []() -> std::unique_ptr<CWnd> { return std::make_unique<CLedDisplay>(); });
}

const MessageMap& CLedDisplay::GetMessageMap() const
{
    static const MessageMap map{&CWnd::GetMessageMap(),
                                {
                                    On(WM_PAINT, &CLedDisplay::OnPaint),
                                    On(WM_TIMER, &CLedDisplay::OnTimer),
                                    On(WM_LBUTTONDOWN, &CLedDisplay::OnLButtonDown),
                                    On(WM_LBUTTONUP, &CLedDisplay::OnLButtonUp),
                                }};
    return map;
}

void CLedDisplay::OnCreate()
{
    SetCursor(kHandCursor);
    Layout();
}

std::array<int, 6> CLedDisplay::GetDigits() const
{
    // Each number has to lie between 0 and 99 to split into two digits: track 7 gives 0 and 7.
    return {m_track / 10, m_track % 10, m_time[0] / 10, m_time[0] % 10, m_time[1] / 10, m_time[1] % 10};
}

void CLedDisplay::SetTime(int track, std::uint32_t time)
{
    constexpr std::uint32_t second = 1000, minute = 60 * second, hour = 60 * minute;
    const auto show = [&](Format format, std::uint32_t first, std::uint32_t next) {
        SetFormat(format);
        SetTrackMinSec(track, static_cast<int>(first), static_cast<int>(next));
    };
    // Frames stays until SetFormat changes it; the other formats follow the size of the time.
    // 3,725,000 ms shows as 1 and 2 (hours, minutes), 75,500 as 1 and 15 (minutes, seconds), 9,870
    // as 9 and 87 (seconds, hundredths).
    if (m_format == Format::Frames)
        show(Format::Frames, time / 100, time % 100);
    else if (time >= hour)
        show(Format::Hours, time / hour, time % hour / minute);
    else if (time >= minute)
        show(Format::Minutes, time / minute, time % minute / second);
    else
        show(Format::Seconds, time / second, time % second / 10);
}

void CLedDisplay::SetTrackMinSec(int track, int minutes, int seconds)
{
    // Taken before the members change, so that going from 1:09 to 1:10 refreshes just the last two
    // cells.
    const auto before = GetDigits();
    m_track = track;
    m_time = {minutes, seconds};
    RefreshChangedDigits(before);
}

void CLedDisplay::RefreshChangedDigits(const std::array<int, 6>& before)
{
    const auto now = GetDigits();
    for (std::size_t cell = 0; cell < now.size(); ++cell)
        if (now[cell] != before[cell] && m_view != View::Text)
            Refresh(m_places.digits[cell]);
}

void CLedDisplay::SetFormat(Format format)
{
    if (std::exchange(m_format, format) != format)
        Refresh(m_places.whole);
}

void CLedDisplay::SetText(const std::string& line1, const std::string& line2)
{
    const std::array text{line1, line2};
    for (std::size_t line = 0; line < text.size(); ++line)
        if (m_view == View::Text && text[line] != m_text[line])
            InvalidateRect(m_places.lines[line]);
    m_text = text;
}

void CLedDisplay::SetIcon(DisplayIcon icon)
{
    if (std::exchange(m_icon, icon) != icon)
        Refresh(m_places.whole);
}

void CLedDisplay::Refresh(Rect area)
{
    if (m_paintingEnabled)
        InvalidateRect(area);
    else
        m_changed = true;
}

void CLedDisplay::EnablePainting(bool enable)
{
    m_paintingEnabled = enable;
    if (enable && std::exchange(m_changed, false))
        Invalidate();
}

void CLedDisplay::SetView(View view)
{
    // The parent is asked to expand for the hidden view alone, and must then be a CRemotePlayer,
    // or the cast throws.
    const bool refused = view == View::Hidden && !dynamic_cast<CRemotePlayer&>(*GetParent()).ExpandDisplay();
    m_view = refused ? View::Digits : view;
    EnableWindow(m_view != View::Hidden);
    ShowWindow(m_view == View::Hidden ? SW_HIDE : SW_SHOW);
    Refresh(m_places.whole);
}

void CLedDisplay::OnLButtonUp()
{
    // A release counts only after a press on this display, and during track entry it leaves the
    // view alone.
    if (std::exchange(m_pressed, false) && (m_view == View::Digits || m_view == View::Text))
        SetView(m_view == View::Digits ? View::Text : View::Hidden);
}
