#include "platform/gdi/dc.h"

using Pixel = CBitmap::Pixel;

CDC::CDC(CBitmap& target) : CDC(target, {}, target.Bounds()) {}

CDC::CDC(CBitmap& target, Point origin, Rect clip)
    : m_target(target), m_origin(origin), m_clip(clip.Intersected(target.Bounds()).Offset(-origin))
{
}

template <class Change>
void CDC::ForEachPixel(Rect rect, Change change)
{
    rect = rect.Intersected(m_clip);
    for (int y = rect.top; y < rect.bottom; ++y) {
        Pixel* const row = m_target.Row(y + m_origin.y);
        for (int x = rect.left; x < rect.right; ++x)
            change(row[x + m_origin.x], Point{x, y});
    }
}

void CDC::FillRect(Rect rect, COLORREF color)
{
    ForEachPixel(rect, [fill = CBitmap::ToPixel(color)](Pixel& pixel, Point) { pixel = fill; });
}

void CDC::FillRect(Rect rect, const CBitmap& pattern)
{
    const Size tile = pattern.GetSize();
    ForEachPixel(rect,
                 [&](Pixel& pixel, Point p) { pixel = pattern.Row(p.y % tile.height)[p.x % tile.width]; });
}

void CDC::FrameRect(Rect rect, COLORREF color)
{
    FillRect({rect.left, rect.top, rect.right, rect.top + 1}, color);
    FillRect({rect.left, rect.bottom - 1, rect.right, rect.bottom}, color);
    FillRect({rect.left, rect.top, rect.left + 1, rect.bottom}, color);
    FillRect({rect.right - 1, rect.top, rect.right, rect.bottom}, color);
}

void CDC::Rectangle(Rect rect, std::optional<COLORREF> pen, COLORREF brush)
{
    FillRect({rect.left, rect.top, rect.right - 1, rect.bottom - 1}, brush);
    if (pen)
        FrameRect(rect, *pen);
}

void CDC::DrawFocusRect(Rect rect)
{
    const Rect inside = rect.Inflated(-1, -1);
    ForEachPixel(rect, [&](Pixel& pixel, Point p) {
        if (!inside.Contains(p) && (p.x + p.y) % 2 == 0)
            pixel ^= 0x00FFFFFF;
    });
}

void CDC::Line(Point from, Point to, COLORREF color, int width)
{
    if (from == to)
        return;
    const Point step{std::clamp(to.x - from.x, -1, 1), std::clamp(to.y - from.y, -1, 1)};
    const Rect nib = Rect::At({-width / 2, -width / 2}, {width, width});
    FillRect(nib.Offset(from).United(nib.Offset(to - step)), color);
}

void CDC::Polyline(std::initializer_list<Point> points, COLORREF color)
{
    for (const Point* to = points.begin() + 1; to < points.end(); ++to)
        Line(to[-1], *to, color);
}

void CDC::BitBlt(Point to, const CBitmap& source, Rect block, std::optional<COLORREF> key)
{
    const Point shift = to - block.TopLeft();
    const Pixel skipped = key ? CBitmap::ToPixel(*key) : 0;
    ForEachPixel(block.Intersected(source.Bounds()).Offset(shift), [&](Pixel& pixel, Point p) {
        const Pixel from = source.Row(p.y - shift.y)[p.x - shift.x];
        if (from >> 24 == 0xFF && from != skipped)
            pixel = from;
    });
}

void CDC::TextOut(Point at, std::string_view text, const CFont& font, COLORREF color)
{
    TextOut(Rect{at.x, at.y, m_clip.right, at.y + font.height}, text, font, color);
}

void CDC::TextOut(Rect clip, std::string_view text, const CFont& font, COLORREF color)
{
    if (!clip.Intersected(m_clip).IsEmpty())
        BitBlt(clip.TopLeft(), font.Render(text, color, clip.Width()), Rect::At({}, clip.GetSize()));
}
