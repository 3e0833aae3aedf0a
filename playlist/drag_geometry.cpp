#include "playlist/drag_geometry.h"

#include <algorithm>

int DragGeometry::GapAt(int y) const
{
    return std::clamp(y / itemHeight, 0, std::min(visibleRows, lineCount - topIndex));
}

std::optional<DropTarget> DragGeometry::Drop(int dragIndex, int gap) const
{
    const int lineBelow = topIndex + gap;
    // The bottom edge takes the line below it: the last fully visible line itself moves one down,
    // and a line from higher up lands one lower than the mark.
    if (gap == visibleRows) {
        const int index = std::min(lineBelow, lineCount - 1);
        if (index == dragIndex)
            return std::nullopt;
        return DropTarget{index, dragIndex > index ? topIndex + 1 : topIndex};
    }
    if (lineBelow == dragIndex || lineBelow == dragIndex + 1)
        return std::nullopt;
    const bool downwards = dragIndex < lineBelow;
    const int index = downwards ? lineBelow - 1 : lineBelow;
    return DropTarget{index, gap == 0 ? index : topIndex};
}
