#pragma once

#include "platform/gdi/font.h"

#include <chrono>
#include <initializer_list>
#include <optional>

// Draws on a bitmap, pixel for pixel.
class CDC {
public:
    explicit CDC(CBitmap& target);
    // `origin` and `clip` are in the target's coordinates.
    CDC(CBitmap& target, Point origin, Rect clip);
    CDC(const CDC&) = delete;
    virtual ~CDC() = default;

    void FillRect(Rect rect, COLORREF color);
    // The pattern is tiled from the origin.
    void FillRect(Rect rect, const CBitmap& pattern);
    // One pixel wide, just inside the rectangle.
    void FrameRect(Rect rect, COLORREF color);
    // Without a pen the fill is a pixel narrower and lower.
    void Rectangle(Rect rect, std::optional<COLORREF> pen, COLORREF brush);
    // Inverts every other pixel of the outline.
    void DrawFocusRect(Rect rect);

    // Horizontal or vertical, without its end point. A wide pen spreads up and to the left first.
    void Line(Point from, Point to, COLORREF color, int width = 1);
    void Polyline(std::initializer_list<Point> points, COLORREF color);

    // Copies a block. Transparent pixels, and those of the `key` colour, replace nothing.
    void BitBlt(Point to, const CBitmap& source, Rect block, std::optional<COLORREF> key = std::nullopt);
    void DrawIcon(Point to, const CBitmap& icon) { BitBlt(to, icon, icon.Bounds()); }

    // Writes on whatever is there, from the top-left of the character cell.
    void TextOut(Point at, std::string_view text, const CFont& font, COLORREF color);
    void TextOut(Rect clip, std::string_view text, const CFont& font, COLORREF color);

    // On a window: puts what has been drawn on the screen now, and leaves it there for a while.
    virtual void Present(std::chrono::milliseconds /*hold*/ = {}) {}

private:
    // Calls `change(pixel, point)` for the part of the rectangle inside the clip.
    template <class Change>
    void ForEachPixel(Rect rect, Change change);

    CBitmap& m_target;
    Point m_origin;
    // In the context's own coordinates.
    Rect m_clip;
};
