#pragma once

#include <optional>

// Where a dragged line goes: the index that it has afterwards, and the list's top index then.
struct DropTarget {
    int index = 0;
    int topIndex = 0;

    bool operator==(const DropTarget&) const = default;
};

// A list box during a drag. A gap is a place between two lines, counted in rows from the top of the
// box: gap 0 is its top edge, and gap `visibleRows` its bottom edge.
struct DragGeometry {
    int itemHeight = 1;
    int visibleRows = 0;
    int topIndex = 0;
    int lineCount = 0;

    // The gap at or above a client y, which may lie outside the box.
    int GapAt(int y) const;
    // Nothing when the gap is one of the line's own two.
    std::optional<DropTarget> Drop(int dragIndex, int gap) const;
};
