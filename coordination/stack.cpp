/*
 * Keeps the players' windows joined in one column. GETPLAYERORDER switches stack mode and, on
 * switching on, collects the windows in view from top to bottom; GETPLAYERPOS appends one more.
 * The arrange calls then move the windows edge to edge, working from their live positions, and
 * leave the covered area in the tracker rectangle for GETTRACKERRECT.
 */
#include "coordination/coordinator.h"
#include "coordination/qvremote.h"
#include "platform/desktop/messaging.h"
#include "protocol/player_messages.h"

#include <algorithm>

namespace {

using Column = std::span<StackEntry>;

// Registry rectangles hold 16 bits: 40000 becomes 32767 here, where a bare cast would turn it
// negative.
std::int16_t ToShort(int coordinate)
{
    return static_cast<std::int16_t>(std::clamp(coordinate, INT16_MIN, INT16_MAX));
}

ShortRect ToShort(Rect rect)
{
    return {ToShort(rect.left), ToShort(rect.top), ToShort(rect.right), ToShort(rect.bottom)};
}

Rect LiveRect(const StackEntry& entry)
{
    return PlacementOf(WindowOf(entry.control)).rect;
}

bool IsMinimized(const StackEntry& entry)
{
    return PlacementOf(WindowOf(entry.control)).minimized;
}

// Empty while stack mode is off.
Column GetColumn(const LockedRegistry& registry)
{
    return registry->stackMode ? registry.Stack() : Column();
}

// Not stable, and not to be made so: the order of players at one height follows from these exchanges.
void SortByTop(Column column)
{
    for (std::size_t i = 0; i < column.size(); ++i) {
        for (std::size_t j = i + 1; j < column.size(); ++j) {
            // Tops A 50, B 50, C 10 end as C, B, A: the exchange of A and C carries A past its
            // equal B.
            if (column[j].rect.top < column[i].rect.top)
                std::swap(column[i], column[j]);
        }
    }
}

void CollectOrder(const LockedRegistry& registry)
{
    // Counting restarts before the loop, since stackCount is also the index of the next entry to
    // write.
    registry->stackCount = 0;
    for (const PlayerSlot& player : registry.Players()) {
        if (IsInView(player.window))
            registry->stack[registry->stackCount++] = {ToShort(PlacementOf(player.window).rect),
                                                       player.control};
    }
    SortByTop(registry.Stack());
}

template <class Predicate>
const PlayerSlot* FindOwnPlayer(const LockedRegistry& registry, Predicate wanted)
{
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (registry.IsOwnSlot(slot) && wanted(CCoordinatorApp::Get().OwnControl(slot)))
            return &registry->slots[slot];
    }
    return nullptr;
}

// These two return the column's rectangle. They begin at the end that leads the way, so that no
// window lands on one that has yet to move.
Rect PlaceTopDown(Column column, Point corner)
{
    // Gives the returned rectangle a right and bottom edge even if each entry is minimized and
    // skipped. Otherwise, from a corner at y 50, windows 40 and 60 high go to 50 and 90, and the
    // bottom is 150.
    Rect last = LiveRect(column.front());
    Point next = corner;
    for (const StackEntry& entry : column) {
        if (IsMinimized(entry))
            continue;
        last = Rect::At(next, LiveRect(entry).GetSize());
        desktop::MoveAndRaiseWindow(WindowOf(entry.control), next);
        next.y = last.bottom;
    }
    return {corner.x, corner.y, last.right, last.bottom};
}

Rect PlaceBottomUp(Column column, Point corner)
{
    // The bottom window moves as far as the top one has to. Both places must be read before
    // anything moves. In a joined column with tops 50 and 90, heights 40 and 60 and a corner at y
    // 70, the bottom window goes to 110 and the one above it to 110 - 40 = 70.
    const Rect last = LiveRect(column.back()).Offset({0, corner.y - LiveRect(column.front()).top});
    int top = last.top;
    for (auto entry = column.rbegin(); entry != column.rend(); ++entry) {
        if (IsMinimized(*entry))
            continue;
        // The bottom window's top is known already; the others go up by their own height.
        if (entry != column.rbegin())
            top -= LiveRect(*entry).Height();
        desktop::MoveAndRaiseWindow(WindowOf(entry->control), {corner.x, top});
    }
    return {corner.x, corner.y, corner.x + last.Width(), last.bottom};
}

// The column must not be empty, since front() is read at once; both callers check this. A column
// that moves down is placed from its bottom window, any other from its top one.
void ArrangeStack(const LockedRegistry& registry, Point corner)
{
    const Column column = registry.Stack();
    const bool movingDown = LiveRect(column.front()).top < corner.y;
    registry->tracker = ToShort(movingDown ? PlaceBottomUp(column, corner) : PlaceTopDown(column, corner));
}

} // namespace

void GETPLAYERORDER()
{
    const LockedRegistry registry;
    registry->stackMode = !registry->stackMode;
    if (registry->stackMode)
        CollectOrder(registry);

    // A controller calls once, to switch. A player always calls twice.
    desktop::ProcessToken& rebuilder = registry.State().rebuilder;
    const bool isPlayer = FindOwnPlayer(registry, [](const CPlayerControl*) { return true; });
    // In a player's pair of calls the first stores its process here and the second clears it. If
    // stack mode was on, the pair switches it off and on again, which collects the order afresh.
    rebuilder = isPlayer && rebuilder == 0 ? desktop::ThisProcess() : 0;
}

bool INSTACKMODE()
{
    return LockedRegistry()->stackMode != 0;
}

bool GETPLAYERPOS(CPlayerControl* player, Point* position)
{
    const LockedRegistry registry;
    const PlayerSlot* slot =
        FindOwnPlayer(registry, [player](const CPlayerControl* own) { return own == player; });
    // This span keeps its length when stackCount grows below, so its back() is still the window
    // above the new one.
    const Column above = registry.Stack();
    if (!registry->stackMode || !slot || above.size() == kSlotCount)
        return false;
    // The entry's rect is left as it was; the next collection rewrites it before sorting. A player
    // that finds the column empty is still entered, but gets false and no position.
    registry->stack[registry->stackCount++].control = slot->control;
    if (above.empty())
        return false;
    const Rect previous = LiveRect(above.back());
    *position = {previous.left, previous.bottom};
    return true;
}

void ARRANGEPLAYER()
{
    const LockedRegistry registry;
    // The search stops one short of the end, so with all windows minimized it yields the last
    // entry and never end(). The column closes up under the first window that is not minimized,
    // which keeps its place.
    if (const Column column = GetColumn(registry); !column.empty())
        ArrangeStack(registry,
                     LiveRect(*std::find_if_not(column.begin(), column.end() - 1, IsMinimized)).TopLeft());
}

bool ARRANGEPLAYERFROMPLAYER(int x, int y)
{
    const LockedRegistry registry;
    if (GetColumn(registry).empty())
        return false;
    ArrangeStack(registry, {ToShort(x), ToShort(y)});
    return true;
}

bool ISTOPOFSTACK(int y)
{
    const LockedRegistry registry;
    const Column column = GetColumn(registry);
    // True for a player at or above the first window: if that one's top is 50, a y of 50 passes
    // and 90 does not.
    return !column.empty() && LiveRect(column.front()).top >= y;
}

bool GETTRACKERRECT(Rect* rect)
{
    const LockedRegistry registry;
    // Tested before the size, so the answer is the same for a column of any length. Only `left` is
    // set; callers must look at it before they use the other edges.
    if (registry->stackMode && registry->modalCount != 0) {
        rect->left = kNone;
        return true;
    }
    if (GetColumn(registry).size() < 2)
        return false;
    const ShortRect tracker = registry->tracker;
    *rect = {tracker.left, tracker.top, tracker.right, tracker.bottom};
    return true;
}

void SENDREFRESHMESSAGE(bool on)
{
    const LockedRegistry registry;
    registry.PostToController(PM_REFRESH, on);
    for (const PlayerSlot& player : registry.Players()) {
        if (IsInView(player.window))
            desktop::PostMessage(player.window, PM_REFRESH, on);
    }
}

bool POPUPMODALDLG()
{
    const LockedRegistry registry;
    if (registry->stackMode)
        registry.PostToPlayers(PM_SHOWDIALOG);
    return registry->stackMode != 0;
}
