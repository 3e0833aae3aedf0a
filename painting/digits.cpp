/*
 * Paints a seven-segment digit into a bitmap of its own and copies that to the target in one step,
 * so no half-drawn digit shows. A bit mask tells which segments are lit, and the others are drawn
 * in the unlit colour. The variant for a control only works out the rectangle and then paints the
 * same way.
 */
#include "painting/qvrcc.h"
#include "platform/ui/window.h"

namespace {

// One bit for each segment, so a digit is the sum of those it lights: 4 is 0x40 + 0x10 + 0x08 +
// 0x01 = 0x59.
enum Segment {
    UpperLeft = 0x40,
    Top = 0x20,
    UpperRight = 0x10,
    LowerRight = 0x08,
    Bottom = 0x04,
    LowerLeft = 0x02,
    Middle = 0x01,
};

// The segments that 0 to 9 and the minus sign light.
constexpr int kLitSegments[] = {0x7E, 0x18, 0x37, 0x3D, 0x59, 0x6D, 0x6F, 0x38, 0x7F, 0x79, 0x01};

// A segment is a line with a shorter one beside it, which bevels its ends.
void DrawUpright(CDC& dc, int x, int besideX, int top, int bottom, COLORREF color)
{
    dc.FillRect({x, top, x + 1, bottom}, color);
    dc.FillRect({besideX, top + 1, besideX + 1, bottom - 1}, color);
}

void DrawBar(CDC& dc, int y, int besideY, int left, int right, COLORREF color)
{
    dc.FillRect({left, y, right, y + 1}, color);
    dc.FillRect({left + 1, besideY, right - 1, besideY + 1}, color);
}

} // namespace

void DISPLAY7SEGMENT(CDC& dc, Rect rect, int digit, COLORREF background, COLORREF lit, COLORREF unlit)
{
    // The minus sign is the last entry of the table. Any digit outside it leaves the target as it
    // was.
    if (digit < 0 || digit > kMinusSign)
        return;
    const auto color = [&](Segment segment) { return kLitSegments[digit] & segment ? lit : unlit; };
    const auto [w, h] = rect.GetSize();
    const int middle = h / 2;

    CBitmap image(rect.GetSize(), background);
    CDC cell(image);
    cell.FrameRect(image.Bounds(), kBlack);
    // Bottom and right edges are exclusive. With a height of 23 the middle is 11: the upper lines
    // cover rows 1 to 10, the lower ones 12 to 21, and row 11 is left to the middle bar.
    DrawUpright(cell, 1, 2, 1, middle, color(UpperLeft));
    DrawUpright(cell, w - 2, w - 3, 1, middle, color(UpperRight));
    DrawUpright(cell, 1, 2, middle + 1, h - 1, color(LowerLeft));
    DrawUpright(cell, w - 2, w - 3, middle + 1, h - 1, color(LowerRight));
    DrawBar(cell, 1, 2, 3, w - 3, color(Top));
    DrawBar(cell, h - 2, h - 3, 3, w - 3, color(Bottom));
    // Drawn twice, with the shorter line above and then below, so the bar is bevelled on both
    // sides.
    DrawBar(cell, middle, middle - 1, 2, w - 2, color(Middle));
    DrawBar(cell, middle, middle + 1, 2, w - 2, color(Middle));
    dc.BitBlt(rect.TopLeft(), image, image.Bounds());
}

void DISPLAY7SEGMENTONSTATIC(const CWnd& parent, CDC& dc, const CWnd& control, int digit, COLORREF background,
                             COLORREF lit, COLORREF unlit)
{
    // GetWindowRect answers in screen coordinates, but the painting is done in the parent's client
    // area.
    DISPLAY7SEGMENT(dc, parent.ScreenToClient(control.GetWindowRect()), digit, background, lit, unlit);
}
