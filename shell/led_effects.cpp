// What the display does by itself: two-digit track entry, blinking and the shuffle effect.

#include "protocol/player_messages.h"
#include "shell/led_display.h"
#include "shell/player_message_box.h"
#include "shell/strings.h"

using namespace std::chrono_literals;

namespace {

// The ids must differ, as OnTimer takes every tick that is not the entry timer's for a blink.
constexpr int kEntryTimer = 1;
constexpr int kBlinkTimer = 2;
constexpr auto kEntryPeriod = 250ms;
constexpr auto kBlinkPeriod = 1000ms;

// A single digit waits this long for a second one, and shows for one tick more.
constexpr int kTicksToTakeOneDigit = 11;
constexpr int kTicksToShowTwoDigits = 3;

} // namespace

// The first digit opens the entry and the second completes it: 4, then 2, asks for track 42 at
// once. Further digits are dropped until EndEntry has run.
void CLedDisplay::EnterDigit(int digit)
{
    if (!IsEntering())
        return StartEntry(digit);
    if (m_entryComplete)
        return;
    m_entryNumber = m_entryNumber * 10 + digit;
    m_entryComplete = true;
    // Counting starts again, so that the full number stays up for its own three ticks, about 750
    // ms.
    m_entryTicks = 0;
    RequestTrack();
    Refresh(m_places.whole);
}

void CLedDisplay::StartEntry(int digit)
{
    // Without a timer nothing would end the entry, so the single digit is taken as the track
    // straight away.
    if (!SetTimer(kEntryTimer, kEntryPeriod)) {
        m_track = digit;
        dynamic_cast<CPlayerControl&>(*GetParent()).GoToTrack(digit);
        PlayerMessageBox(IDS_PRODUCT, IDS_NO_TIMERS, MB_OK, Beep::Yes, GetParent());
        return;
    }
    // Saved before m_view changes, because IsHidden, OnPaint and EndEntry need the view from
    // before the entry.
    m_savedView = m_view;
    m_view = View::Entry;
    m_entryNumber = digit;
    m_entryTicks = 0;
    Refresh(m_places.whole);
}

void CLedDisplay::RequestTrack()
{
    // Typing 0 or 00 asks for no track; the entry just runs out.
    if (m_entryNumber == 0)
        return;
    if (m_entryComplete || !m_blinking)
        m_track = m_entryNumber;
    GetParent()->PostMessage(PM_GOTOTRACK, m_track);
}

void CLedDisplay::OnEntryTick()
{
    Refresh(m_places.digits[1]);
    if (m_blinking)
        m_track = 0;
    ++m_entryTicks;
    // A lone digit is requested at tick 11 and its entry ends at tick 12. A complete number was
    // requested by EnterDigit, so it ends at tick 3 without another request.
    if (m_entryTicks == (m_entryComplete ? kTicksToShowTwoDigits : kTicksToTakeOneDigit + 1))
        EndEntry();
    else if (m_entryTicks == kTicksToTakeOneDigit)
        RequestTrack();
}

void CLedDisplay::EndEntry()
{
    KillTimer(kEntryTimer);
    // Set directly, not through SetView, so the parent is not asked to expand again.
    m_view = m_savedView;
    m_entryComplete = false;
    Refresh(m_places.whole);
}

void CLedDisplay::OnTimer(const Message& tick)
{
    if (tick.wParam == kEntryTimer) {
        OnEntryTick();
    } else if (m_paintingEnabled) {
        m_blanked = !m_blanked;
        Invalidate();
    }
}

void CLedDisplay::StartBlink()
{
    m_track = 0;
    GetParent()->GetDlgItem(IDC_PROGRESS).EnableWindow(false);
    SetTimer(kBlinkTimer, kBlinkPeriod);
    m_blinking = m_blanked = true;
}

void CLedDisplay::StopBlink()
{
    // Without this check, a call while nothing blinks would enable the slider and switch painting
    // on.
    if (!m_blinking)
        return;
    GetParent()->GetDlgItem(IDC_PROGRESS).EnableWindow(true);
    KillTimer(kBlinkTimer);
    m_blinking = m_blanked = false;
    m_paintingEnabled = true;
    Invalidate();
}

void CLedDisplay::ShuffleEffect()
{
    Rect area = m_places.whole;
    area.left = m_places.digits[0].left;
    CClientDC dc(*this);
    if (m_view != View::Digits) {
        dc.FillRect(area, kBlack);
        dc.FillRect(m_places.upperDot, kCyan);
        dc.FillRect(m_places.lowerDot, kCyan);
    }
    // Tens go to the even cells and units to the odd ones: 20 shows 2 and 0 in each pair. The
    // closing 88 lights every segment.
    for (const int value : {0, 20, 2, 40, 4, 60, 6, 80, 8, 88}) {
        for (std::size_t cell = 0; cell < m_places.digits.size(); ++cell)
            PaintDigit(dc, cell, cell % 2 == 0 ? value / 10 : value % 10);
        dc.Present();
    }
    m_track = 0;
    m_time = {};
    // The effect was drawn past OnPaint, which now puts the current view back in its place.
    InvalidateRect(area);
}
