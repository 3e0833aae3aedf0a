/*
 * Shows a small balloon with a control's text when the cursor rests on it. Messages come in
 * through FilterMessage and the balloon's own timer through OnTimer; both lead to Track, which
 * sorts them into clicks and keys, which end the balloon, and moves and ticks, which go to Hover.
 * The first balloon needs a long wait; after that m_showing stays set for a while and the next
 * ones come quickly. m_current is the control whose balloon is up or has been used up, and it gets
 * no new one until the cursor has left it.
 */
#include "shell/balloon.h"

#include "platform/ui/screen.h"

using namespace std::chrono_literals;

namespace {

constexpr int kHoverTimer = 1;
constexpr auto kFirstWait = 600ms;
constexpr auto kWatchPeriod = 200ms;
constexpr auto kSwitchWait = 50ms;
// The third idle tick brings the count to 3, and the next move or tick then ends showing mode.
constexpr int kLingerTicks = 2;

constexpr COLORREF kLightYellow = Rgb(255, 255, 128);
constexpr CFont kNormalFont = ANSI_VAR_FONT;
constexpr CFont kUnderlinedFont{ANSI_VAR_FONT.height, true};

// Inside the one-pixel border.
Point TextCorner()
{
    // OnSetText sizes the window with this margin on both sides and OnPaint starts writing at it,
    // so the two must agree.
    return {1 + kNormalFont.GetTextExtent(" ").width, 1 + 2};
}

} // namespace

const MessageMap& CBalloonWnd::GetMessageMap() const
{
    static const MessageMap map{&CWnd::GetMessageMap(),
                                {
                                    On(WM_PAINT, &CBalloonWnd::OnPaint),
                                    On(WM_SETTEXT, &CBalloonWnd::OnSetText),
                                    On(WM_TIMER, &CBalloonWnd::OnTimer),
                                }};
    return map;
}

void CBalloonWnd::Create(CWnd& player)
{
    m_player = &player;
    CreatePopup(player);
}

void CBalloonWnd::FilterMessage(const Message& message)
{
    if (m_on)
        Track(GetMessagePos(), message.id);
}

void CBalloonWnd::OnTimer()
{
    // The wait has run out. This must be set before Track, because HoverOnControl shows a balloon
    // in showing mode alone.
    m_showing = true;
    Track(GetMessagePos(), WM_TIMER);
}

void CBalloonWnd::Track(Point point, MessageId message)
{
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_KEYDOWN || message == WM_KEYUP)
        LeaveShowingMode(ControlAt(point));
    else if (message == WM_MOUSEMOVE || message == WM_TIMER)
        Hover(point, message == WM_TIMER);
    else
        return;
    // Stored after Hover, which compares the new point with the previous one to tell whether the
    // cursor rests.
    m_lastPoint = point;
}

void CBalloonWnd::Hover(Point point, bool tick)
{
    if (!m_current && m_idleTicks > kLingerTicks) {
        m_showing = false;
        m_idleTicks = 0;
    }
    // A playing player's own ticks must not count against a balloon that is still to come.
    m_idleTicks = m_current || !m_showing ? 0 : m_idleTicks + tick;

    switch (HitTest(point)) {
    case Status::OnControl:
        return HoverOnControl(point, tick);
    case Status::OnBackground:
        // In showing mode the balloon is just hidden, so that the next control gets its own after
        // the short wait. Otherwise the pending timer is stopped as well.
        return m_showing ? Hide(nullptr) : LeaveShowingMode(nullptr);
    case Status::Captured:
        // The control under the cursor counts as used up, so no balloon pops up over it when the
        // capture ends.
        return Hide(ControlAt(point));
    case Status::Elsewhere:
        return LeaveShowingMode(nullptr);
    }
}

void CBalloonWnd::HoverOnControl(Point point, bool tick)
{
    const bool resting = point == m_lastPoint;
    if (m_showing && tick && resting) {
        // Keeps ticking while the balloon is up, so that a cursor that has left is noticed without
        // a further message.
        SetTimer(kHoverTimer, kWatchPeriod);
        // HitTest has just found a control at this point, so the pointer is not null.
        ShowFor(*ControlAt(point), point);
    } else if (m_showing ? ControlAt(point) != m_current : !resting) {
        // Once the cursor has been elsewhere, the control that it left may have its balloon again.
        Hide(ControlAt(point) == m_current ? m_current : nullptr);
        // Setting the same timer again restarts it, so before the first balloon each move on a
        // control begins the 600 ms anew.
        SetTimer(kHoverTimer, m_showing ? kSwitchWait : kFirstWait);
    }
}

CBalloonWnd::Status CBalloonWnd::HitTest(Point point) const
{
    // A dialog open over the player also counts as elsewhere.
    if (!m_player->IsActive() || &m_player->GetLastActivePopup() != m_player)
        return Status::Elsewhere;
    if (m_player->IsIconic())
        return Status::OnBackground;
    // Tested before the window under the cursor, since a captured mouse may be dragged outside the
    // player.
    if (GetCapture())
        return Status::Captured;
    if (GetWindowUnderCursor() != m_player)
        return Status::Elsewhere;
    return ControlAt(point) ? Status::OnControl : Status::OnBackground;
}

const CWnd* CBalloonWnd::ControlAt(Point point) const
{
    for (const CWnd* control : m_player->GetChildren())
        if (control->IsWindowVisible() && control->GetWindowRect().Contains(point))
            return control;
    return nullptr;
}

void CBalloonWnd::Hide(const CWnd* current)
{
    ShowWindow(SW_HIDE);
    m_current = current;
}

void CBalloonWnd::LeaveShowingMode(const CWnd* current)
{
    KillTimer(kHoverTimer);
    m_showing = false;
    Hide(current);
}

void CBalloonWnd::ShowFor(const CWnd& control, Point point)
{
    if (&control == m_current)
        return;
    // Makes the control current even if its text turns out empty, so that later ticks return
    // early.
    Hide(&control);
    std::string text = control.GetWindowText();
    // "Sto&p" gives position 3 and the text "Stop"; OnPaint then writes "Sto" and an underlined
    // red "p". Without an & the position is npos, and OnPaint writes the whole text in its first
    // call.
    m_mnemonic = text.find('&');
    if (m_mnemonic != text.npos)
        text.erase(m_mnemonic, 1);
    if (text.empty())
        return;
    // Runs OnSetText, which resizes the window, so the size must be read after this.
    SetWindowText(text);

    const Size size = GetClientRect().GetSize(), screen = GetScreenSize();
    const Rect over = control.GetWindowRect();
    const int drop = 2 * SM_CYCURSOR / 3;
    // Centered on the control, then pushed left to fit the screen. The later max with 0 wins when
    // the balloon is wider than the screen.
    const int x = std::min(over.left + over.Width() / 2 - size.width / 2, screen.width - size.width);
    const bool fitsBelow = point.y + drop + size.height <= screen.height;
    // With a cursor 32 high, drop is 21: the balloon goes 21 below the point, or its lower edge 10
    // above it when there is no room below.
    MoveWindow({std::max(x, 0), fitsBelow ? point.y + drop : point.y - size.height - drop / 2});
    ShowWindow(SW_SHOW);
}

void CBalloonWnd::OnSetText()
{
    const Size text = kNormalFont.GetTextExtent(GetWindowText());
    ResizeWindow({text.width + 2 * TextCorner().x, text.height + 2 * TextCorner().y});
}

void CBalloonWnd::OnPaint()
{
    CPaintDC dc(*this);
    dc.Rectangle(GetClientRect(), kBlack, kLightYellow);
    Point at = TextCorner();
    const auto write = [&](const std::string& part, const CFont& font, COLORREF color) {
        dc.TextOut(at, part, font, color);
        at.x += font.GetTextExtent(part).width;
    };
    const std::string text = GetWindowText();
    write(text.substr(0, m_mnemonic), kNormalFont, kBlack);
    if (m_mnemonic < text.size()) {
        write(text.substr(m_mnemonic, 1), kUnderlinedFont, kRed);
        write(text.substr(m_mnemonic + 1), kNormalFont, kBlack);
    }
}
