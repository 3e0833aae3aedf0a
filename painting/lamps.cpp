#include "painting/images.h"
#include "painting/qvrcc.h"

namespace {

// A column of labels for each state, on that state's colour.
struct Labels {
    CBitmap picture;
    Size cell;
};

constexpr COLORREF kStateColors[] = {kCyan, kDarkCyan, kDarkGray};

const Labels& GetLabels(LampSize size)
{
    static const Labels small{LoadControlBitmap(ControlBitmap::SmallLabels), {16, 8}};
    static const Labels large{LoadControlBitmap(ControlBitmap::LargeLabels), {30, 10}};
    return size == LampSize::Small ? small : large;
}

} // namespace

bool PAINTLEDCHKBUTTON(CDC& dc, Rect rect, LampSize size, int label, LampState state, bool focus)
{
    const auto& [picture, cell] = GetLabels(size);
    const int column = static_cast<int>(state);

    // The lamp has a bitmap of its own, which cuts off a label that is too large for it.
    CBitmap lamp(rect.GetSize(), kStateColors[column]);
    CDC(lamp).BitBlt({rect.Width() / 2 - cell.width / 2, rect.Height() / 2 - cell.height / 2}, picture,
                     Rect::At({column * cell.width, label * cell.height}, cell));
    dc.BitBlt(rect.TopLeft(), lamp, lamp.Bounds());
    if (focus)
        dc.DrawFocusRect(rect.Inflated(-1, -1));
    return true;
}
