/*
 * Draws a position in an integer range as a row of lit segments and lets the mouse and the arrow,
 * Home and End keys change it. A gesture goes through Track, which stores the position, repaints
 * if needed and tells the parent; SB_ENDSCROLL follows on release or straight after a key.
 * Positions set by the exported functions go to SetPosition alone, so the parent hears nothing of
 * them and can set the slider without causing a message. Those functions cast the window to
 * CLedSlider, and a window of another class makes the cast throw std::bad_cast.
 */
#include "slider/qvccw.h"

#include <utility>

namespace {

constexpr COLORREF kUnlit = Rgb(0, 88, 88);
constexpr COLORREF kUnlitDisabled = Rgb(64, 64, 64);
// Between the control's edge and its segments, for the focus mark.
constexpr int kMargin = 2;
constexpr int kRulerWidth = 4;
constexpr int kSegmentsPerMark = 3;

// Only SetPosition writes m_position, which keeps it within the range. The geometry is worked out
// from the client area at each use, so nothing has to be updated when the size changes.
class CLedSlider : public CWnd {
public:
    void SetRange(int minimum, int maximum)
    {
        m_minimum = minimum;
        // std::clamp needs its bounds in order, so a range of 5 to 3 becomes 5 to 5. The old
        // position is then clamped to the new range.
        m_maximum = std::max(minimum, maximum);
        SetPosition(m_position, true);
    }

    void SetPosition(int position, bool redraw)
    {
        m_position = std::clamp(position, m_minimum, m_maximum);
        // Several positions can light the same number of segments, and a move between them needs
        // no painting.
        if (redraw && CountLit() != m_paintedLit)
            Invalidate();
    }

    int GetPosition() const { return m_position; }
    void SetStep(int step) { m_step = step; }

    void SetRuler(bool on)
    {
        m_ruler = on;
        Invalidate();
    }

private:
    const MessageMap& GetMessageMap() const override
    {
        static const MessageMap map{&CWnd::GetMessageMap(),
                                    {
                                        On(WM_PAINT, &CLedSlider::OnPaint),
                                        On(WM_LBUTTONDOWN, &CLedSlider::OnLButtonDown),
                                        On(WM_MOUSEMOVE, &CLedSlider::OnMouseMove),
                                        On(WM_LBUTTONUP, &CLedSlider::EndDrag),
                                        On(WM_CAPTURELOST, &CLedSlider::EndDrag),
                                        On(WM_KEYDOWN, &CLedSlider::OnKeyDown),
                                        On(WM_SETFOCUS, &CLedSlider::Invalidate),
                                        On(WM_KILLFOCUS, &CLedSlider::Invalidate),
                                    }};
        return map;
    }

    bool WantsArrows() const override { return true; }
    bool IsVertical() const { return HasStyle(SBS_VERT); }
    int Pitch() const { return IsVertical() ? 2 : 3; }

    // A horizontal slider leaves its last row to the panel, whose groove runs there.
    Rect Face() const
    {
        return {0, 0, GetClientRect().right, GetClientRect().bottom - (IsVertical() ? 0 : 1)};
    }
    Rect Bar() const { return Face().Inflated(-kMargin, -kMargin); }
    int Length() const { return IsVertical() ? Bar().Height() : Bar().Width(); }
    // The last segment needs no gap after it, hence the 1: a horizontal length of 11 holds (11 +
    // 1) / 3 = 4 segments of 2 pixels with 3 gaps.
    int CountSegments() const { return (Length() + 1) / Pitch(); }

    // The first segment is always lit: it is the thumb at the minimum.
    int CountLit() const
    {
        // At least 1, so that an empty range doesn't divide by zero. Adding half the span rounds
        // to the nearest: with 21 segments and a range of 0 to 10, position 3 lights 1 + (60 + 5)
        // / 10 = 7, and position 10 all 21.
        const int span = std::max(1, m_maximum - m_minimum);
        return 1 + ((m_position - m_minimum) * (CountSegments() - 1) + span / 2) / span;
    }

    // The part of a segment between two distances across the bar.
    Rect Segment(int index, int from, int to) const
    {
        const Rect bar = Bar();
        const int along = index * Pitch(), thickness = Pitch() - 1;
        // A vertical bar fills from the bottom: with its bottom at 50, segment 2 covers the row
        // from 45 to 46.
        if (IsVertical())
            return {bar.left + from, bar.bottom - along - thickness, bar.left + to, bar.bottom - along};
        return {bar.left + along, bar.top + from, bar.left + along + thickness, bar.top + to};
    }

    void OnPaint()
    {
        CPaintDC dc(*this);
        dc.FillRect(Face(), kBlack);
        const bool enabled = IsWindowEnabled();
        const COLORREF lit = enabled ? kCyan : kDarkGray, unlit = enabled ? kUnlit : kUnlitDisabled;
        const int across = IsVertical() ? Bar().Width() : Bar().Height();
        m_paintedLit = CountLit();
        for (int index = 0; index < CountSegments(); ++index) {
            dc.FillRect(Segment(index, m_ruler ? kRulerWidth : 0, across),
                        index < m_paintedLit ? lit : unlit);
            // Every third segment from the first has a mark, in the lit colour whatever the
            // position.
            if (m_ruler && index % kSegmentsPerMark == 0)
                dc.FillRect(Segment(index, 0, kRulerWidth - 2), lit);
        }
        if (HasFocus() && IsActive())
            dc.DrawFocusRect(Face());
    }

    // A point beyond the bar counts as its nearer end, so dragging past it gives the minimum or
    // maximum. For a length of 101 and a range of 0 to 20, 52 pixels along gives (1040 + 50) / 100
    // = 10.
    int PositionAt(Point point) const
    {
        const int last = std::max(1, Length() - 1);
        const int along =
            std::clamp(IsVertical() ? Bar().bottom - 1 - point.y : point.x - Bar().left, 0, last);
        return m_minimum + (along * (m_maximum - m_minimum) + last / 2) / last;
    }

    void Tell(int code)
    {
        // The position has the low 16 bits, where ScrollPosition reads it, so values from 0 to
        // 65535 arrive unchanged.
        GetParent()->SendMessage(IsVertical() ? WM_VSCROLL : WM_HSCROLL, code,
                                 std::int64_t{GetSafeHwnd()} << 16 | (m_position & 0xFFFF));
    }

    void Track(int position)
    {
        // Has to come first, because Tell sends the clamped m_position.
        SetPosition(position, true);
        Tell(SB_THUMBTRACK);
    }

    void OnLButtonDown(const Message& press)
    {
        SetFocus();
        SetCapture();
        m_dragging = true;
        Track(PositionAt(press.point));
    }

    void OnMouseMove(const Message& move)
    {
        if (m_dragging && PositionAt(move.point) != m_position)
            Track(PositionAt(move.point));
    }

    void EndDrag()
    {
        // The flag is cleared before the capture is released, so a WM_CAPTURELOST that this causes
        // returns here and SB_ENDSCROLL is sent once per drag.
        if (!std::exchange(m_dragging, false))
            return;
        ReleaseCapture();
        Tell(SB_ENDSCROLL);
    }

    // The result may lie outside the range; Track clamps it.
    std::optional<int> PositionFor(int key) const
    {
        if (key == VK_HOME || key == VK_END)
            return key == VK_HOME ? m_minimum : m_maximum;
        if (key == VK_UP || key == VK_RIGHT)
            return m_position + m_step;
        if (key == VK_DOWN || key == VK_LEFT)
            return m_position - m_step;
        return std::nullopt;
    }

    void OnKeyDown(const Message& key)
    {
        const auto position = PositionFor(static_cast<int>(key.wParam));
        if (!position || m_dragging) {
            DefWindowProc(key);
            return;
        }
        Track(*position);
        Tell(SB_ENDSCROLL);
    }

    int m_minimum = 0;
    int m_maximum = 0;
    int m_position = 0;
    int m_step = 1;
    int m_paintedLit = 0;
    bool m_ruler = false;
    bool m_dragging = false;
};

} // namespace

void QVREGISTERLEDSLIDERCLASS()
{
    RegisterControlClass(kLedSliderClass,
                         []() -> std::unique_ptr<CWnd> { return std::make_unique<CLedSlider>(); });
}

void QVSETLEDSLIDERCTRLRANGE(CWnd& slider, int minimum, int maximum)
{
    dynamic_cast<CLedSlider&>(slider).SetRange(minimum, maximum);
}

void QVSETLEDSLIDERCTRLSTEP(CWnd& slider, int step)
{
    dynamic_cast<CLedSlider&>(slider).SetStep(step);
}

void QVSETLEDSLIDERCTRLPOS(CWnd& slider, int position, bool redraw)
{
    dynamic_cast<CLedSlider&>(slider).SetPosition(position, redraw);
}

int QVGETLEDSLIDERCTRLPOS(const CWnd& slider)
{
    return dynamic_cast<const CLedSlider&>(slider).GetPosition();
}

void QVSETLEDSLIDERRULER(CWnd& slider, bool on)
{
    dynamic_cast<CLedSlider&>(slider).SetRuler(on);
}
