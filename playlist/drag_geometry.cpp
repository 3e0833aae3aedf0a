#include "playlist/drag_geometry.h"

#include <algorithm>

int DragGeometry::GapAt(int y) const
{
    return std::clamp(y / itemHeight, 0, std::min(visibleRows, lineCount - topIndex));
}

std::optional<DropTarget> DragGeometry::Drop(int dragIndex, int gap) const
{
    const int lineBelow = topIndex + gap;
    if (lineBelow == dragIndex || lineBelow == dragIndex + 1)
        return std::nullopt;

    const bool downwards = dragIndex < lineBelow;
    if (gap == visibleRows)
        return DropTarget{std::min(lineBelow, lineCount - 1), downwards ? topIndex : topIndex + 1};
    const int index = downwards ? lineBelow - 1 : lineBelow;
    return DropTarget{index, gap == 0 ? index : topIndex};
}
