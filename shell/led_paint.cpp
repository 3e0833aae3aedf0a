/*
 * Works out where each part of the display stands and paints it there. Layout derives the places
 * from the client size and must run before any painting or partial refresh, as both use m_places.
 * OnPaint lays down the background and icon, then either the text lines or the track and time,
 * whose digits go through PaintDigit.
 */
#include "painting/qvrcc.h"
#include "platform/gdi/resources.h"
#include "shell/led_display.h"
#include "shell/strings.h"

namespace {

constexpr CFont kLabelFont{8};

} // namespace

void CLedDisplay::Layout()
{
    const Size size = GetClientRect().GetSize();
    const Rect box{14, kLabelFont.height, size.width - 4, size.height - 2};
    // A client width of 134 gives a box 116 wide, thirds of 38 and digits 16 wide.
    const int third = box.Width() / 3;
    const int digitWidth = (third - 4) / 2 - 1;

    const Rect track{box.left, box.top, box.left + digitWidth, box.bottom};
    const Rect first = track.Inflated(-1, -2).Offset({third + 6, 0});
    const Rect second = first.Offset({third - 2, 0});
    const Point toUnits{digitWidth - 1, 0};
    m_places.whole = {2, 0, size.width, size.height};
    m_places.digits = {track,  track.Offset({digitWidth, 0}), first, first.Offset(toUnits),
                       second, second.Offset(toUnits)};

    // A dot fills the gap between the time groups less 2 pixels on either side: at width 134 the
    // gap runs from 88 to 95, so the dot is 3 wide.
    const int left = first.right + toUnits.x + 2, dot = second.left - 2 - left;
    const int middle = first.top + first.Height() / 2;
    m_places.upperDot = {left, middle - dot, left + dot, middle};
    m_places.lowerDot = m_places.upperDot.Offset({0, dot + 4});

    // The lines start at the top edge, as the text view has no labels. A box 36 high splits at row
    // 15, which leaves the second line taller and so its font larger.
    const int split = box.Height() * 5 / 12;
    m_places.lines = {Rect{box.left, 0, box.right, split}, Rect{box.left, split + 1, box.right, box.bottom}};
}

void CLedDisplay::OnPaint()
{
    CPaintDC dc(*this);
    dc.FillRect(GetClientRect(), kBlack);
    dc.DrawIcon(m_places.whole.TopLeft(), LoadImage(static_cast<int>(m_icon)));
    // The icon is already drawn, so it stays lit while the rest blinks.
    if (m_blanked)
        return;
    if (m_view == View::Text) {
        for (std::size_t line = 0; line < m_text.size(); ++line)
            dc.TextOut(m_places.lines[line], m_text[line], CFont{m_places.lines[line].Height()}, kCyan);
        return;
    }
    PaintTrack(dc);
    // An entry begun from the text or hidden view shows the number alone.
    if (!IsEntering() || m_savedView == View::Digits)
        PaintTime(dc);
}

void CLedDisplay::PaintTrack(CDC& dc) const
{
    if (IsEntering() && !m_entryComplete) {
        PaintDigit(dc, 0, m_entryNumber);
        // The dash holds the place of the second digit and flashes by turning black on odd ticks.
        PaintDigit(dc, 1, kMinusSign, m_entryTicks % 2 == 0 ? kCyan : kBlack);
        return;
    }
    const int number = IsEntering() ? m_entryNumber : m_track;
    PaintDigit(dc, 0, number / 10);
    PaintDigit(dc, 1, number % 10);
}

void CLedDisplay::PaintTime(CDC& dc) const
{
    const auto digits = GetDigits();
    for (std::size_t cell = 2; cell < digits.size(); ++cell)
        PaintDigit(dc, cell, digits[cell]);
    if (m_format == Format::Hours || m_format == Format::Minutes)
        dc.FillRect(m_places.upperDot, kCyan);
    if (m_format != Format::Frames)
        dc.FillRect(m_places.lowerDot, kCyan);

    // The label strings must be numbered in the order of Format: Minutes is one after
    // IDS_HOURS_LABEL, Frames three after.
    const int timeLabel = IDS_HOURS_LABEL + static_cast<int>(m_format) - static_cast<int>(Format::Hours);
    dc.TextOut(Point{m_places.digits[0].left, 0}, LoadString(IDS_TRACK_LABEL), kLabelFont, kCyan);
    dc.TextOut(Point{m_places.digits[2].left, 0}, LoadString(timeLabel), kLabelFont, kCyan);
}

void CLedDisplay::PaintDigit(CDC& dc, std::size_t cell, int digit, COLORREF lit) const
{
    DISPLAY7SEGMENT(dc, m_places.digits[cell], digit, kBlack, lit, kBlack);
}
