/*
 * Builds raised, engraved and sunken looks from highlight and shadow lines around a face colour. A
 * raised edge has its highlight at the top left and its shadow at the bottom right; a groove pairs
 * the two colours side by side. Order matters throughout, since later lines cover the ends of
 * earlier ones.
 */
#include "shell/panel_drawing.h"

void DrawPanelFrame(CDC& dc, Rect rect, int bevel, int inset, const ColorScheme& scheme)
{
    const Rect outer = rect.Inflated(1, 1);
    const auto [left, top, right, bottom] = outer;
    dc.Rectangle(outer, std::nullopt, scheme.face);

    // Counts from 1 because outer lies a pixel outside rect, so the first line falls on rect's own
    // edge.
    for (int i = 1; i <= bevel; ++i) {
        dc.Line({left + i, top + i}, {left + i, bottom - 1}, scheme.highlight);
        dc.Line({left + i, top + i}, {right - 1, top + i}, scheme.highlight);
    }
    const Rect in = outer.Inflated(-inset, -inset);
    if (inset != 0)
        dc.Rectangle({in.left + 1, in.top + 1, in.right, in.bottom}, scheme.highlight, scheme.face);

    // Drawn after the highlight to cover its lower ends; each row starts a pixel further right,
    // which slants the corner.
    for (int i = 1; i <= bevel; ++i) {
        dc.Line({left + i, bottom - i - 1}, {right - 1, bottom - i - 1}, scheme.shadow);
        dc.Line({right - i - 1, bottom - 2}, {right - i - 1, top + i}, scheme.shadow);
    }
    if (inset != 0) {
        // The shadow runs just outside the highlight at the top left and just inside it at the
        // bottom right, so the line looks cut in.
        dc.Polyline({{in.left, in.bottom - 1}, {in.left, in.top}, {in.right, in.top}}, scheme.shadow);
        dc.Polyline({{in.left + 2, in.bottom - 2}, {in.right - 2, in.bottom - 2}, {in.right - 2, in.top + 1}},
                    scheme.shadow);
    }
}

void DrawDialogFrame(CDC& dc, Rect rect)
{
    constexpr int kInset = 4;
    // A bevel of 0 skips both line loops and leaves the face flat.
    DrawPanelFrame(dc, rect, 0, kInset, kSystemColors);
}

void DrawFramedBox(CDC& dc, Rect rect, int bevel, const ColorScheme& scheme)
{
    dc.Rectangle(rect, kBlack, scheme.face);
    // Moved in by a pixel to keep the bevel off the black outline.
    const auto [left, top, right, bottom] = rect.Inflated(-1, -1);
    for (int i = 0; i < bevel; ++i) {
        dc.Line({left + i, top + i}, {left + i, bottom - 1}, scheme.highlight);
        dc.Line({left + i, top + i}, {right - 1, top + i}, scheme.highlight);
    }
    for (int i = 0; i < bevel; ++i) {
        dc.Line({left + i, bottom - i - 1}, {right, bottom - i - 1}, scheme.shadow);
        dc.Line({right - i - 1, bottom - 2}, {right - i - 1, top + i}, scheme.shadow);
    }
}

void DrawGroove(CDC& dc, Rect rect, int width, const ColorScheme& scheme)
{
    // Width 1 leaves the rectangle alone; width 3 moves each side out by 2.
    rect = rect.Inflated(width - 1, width - 1);
    const Point corner{rect.left + 1, rect.top + 1};
    const int right = rect.right - 1;
    const int bottom = rect.bottom - width + 1;

    dc.Line(corner, {corner.x, bottom}, scheme.shadow, width);
    dc.Line(corner, {right, corner.y}, scheme.shadow, width);
    // Each pass moves one pixel inwards, so a wide highlight is made of single lines with slanted
    // ends.
    for (int i = 0; i < width; ++i) {
        dc.Line({corner.x + i, bottom - i}, {right + 1, bottom - i}, scheme.highlight);
        dc.Line({right - i, bottom}, {right - i, rect.top + i}, scheme.highlight);
    }
}

void FillPanelRect(CDC& dc, Rect rect, COLORREF color)
{
    // Filled without an outline, the shape stops short of its last row and column; this gives back
    // the row. The caller's rectangle is untouched, being passed by value.
    ++rect.bottom;
    dc.Rectangle(rect, std::nullopt, color);
}

void DrawBlackFrame(CDC& dc, Rect rect)
{
    dc.FrameRect(rect, kBlack);
}
