// The window table that every process of the suite shares: class, owner, placement and visibility
// of each top-level window, in a segment of shared memory under a lock. Finding a running player,
// reading another window's rectangle and moving a stacked player ask only this table, never the
// window's owner, so a frozen player cannot freeze another. Entries of a process that has died are
// free again. A move or hide asked for by another process is marked pending until the owner has
// seen it.

#include "platform/desktop/window_table.h"

#include "platform/desktop/mailbox.h"
#include "platform/desktop/messaging.h"
#include "platform/desktop/window_owner.h"

#include <algorithm>
#include <array>

namespace desktop {
namespace {

constexpr std::size_t kMostWindows = 64;
using ClassName = std::array<char, 64>;

struct Entry {
    // 0 in a free entry.
    ProcessToken owner;
    WindowHandle window;
    ClassName className;
    WindowPlacement placement;
    // The owner has the class, but has not made the window yet.
    bool onlyClaimed;
    // Done to the window, and not yet known to it.
    bool movePending;
    bool hidePending;
};

struct Table {
    WindowHandle lastHandle;
    std::array<Entry, kMostWindows> entries;
};

ClassName ToClassName(std::string_view text)
{
    ClassName name{};
    text.copy(name.data(), name.size());
    return name;
}

SharedSegment& GetSegment()
{
    // Never destroyed: windows are still removed while the process ends.
    static SharedSegment& segment = *new SharedSegment("windows", sizeof(Table));
    return segment;
}

// The table, locked for the life of the object.
class LockedTable {
public:
    template <class Predicate>
    Entry* FindIf(Predicate matches)
    {
        for (Entry& entry : m_table.entries) {
            if (entry.owner != 0 && matches(entry) && IsAlive(entry.owner))
                return &entry;
        }
        return nullptr;
    }

    Entry* Find(WindowHandle window)
    {
        return FindIf([window](const Entry& entry) { return entry.window == window; });
    }

    Entry* FindOwn(WindowHandle window)
    {
        Entry* entry = Find(window);
        return entry && entry->owner == ThisProcess() ? entry : nullptr;
    }

    Entry* FindClass(std::string_view className)
    {
        return FindIf(
            [name = ToClassName(className)](const Entry& entry) { return entry.className == name; });
    }

    Entry* Add(std::string_view className)
    {
        const auto free = std::find_if_not(m_table.entries.begin(), m_table.entries.end(),
                                           [](const Entry& entry) { return IsAlive(entry.owner); });
        if (free == m_table.entries.end())
            return nullptr;
        *free = {.owner = ThisProcess(), .window = NextHandle(), .className = ToClassName(className)};
        return &*free;
    }

private:
    // Handles go round, so that one that somebody has kept does not soon name another window.
    WindowHandle NextHandle()
    {
        do
            m_table.lastHandle =
                static_cast<WindowHandle>(m_table.lastHandle % (kFirstPrivateWindow - 1) + 1);
        while (Find(m_table.lastHandle));
        return m_table.lastHandle;
    }

    std::lock_guard<SharedSegment> m_guard{GetSegment()};
    Table& m_table = *static_cast<Table*>(GetSegment().Data());
};

template <class Change>
void ChangePlacement(WindowHandle window, bool raise, Change change)
{
    {
        LockedTable table;
        Entry* entry = table.Find(window);
        if (!entry)
            return;
        change(*entry);
    }
    if (!PostMessage(window, WM_PLACEMENTCHANGED, raise))
        AcknowledgePlacement(window);
}

} // namespace

WindowHandle FindWindow(std::string_view className)
{
    LockedTable table;
    const Entry* entry = table.FindClass(className);
    return entry ? entry->window : 0;
}

WindowHandle FindOrClaimWindow(std::string_view className)
{
    // Others may post as soon as they see the claim.
    const bool reachable = Mailbox::Get().Open();
    LockedTable table;
    if (const Entry* entry = table.FindClass(className))
        return entry->window;
    if (Entry* claim = reachable ? table.Add(className) : nullptr) {
        claim->onlyClaimed = true;
        Mailbox::Get().ExpectWindow(claim->window);
    }
    return 0;
}

WindowHandle AddWindow(std::string_view className)
{
    if (!Mailbox::Get().Open())
        return 0;
    LockedTable table;
    Entry* entry = table.FindIf([name = ToClassName(className)](const Entry& claim) {
        return claim.onlyClaimed && claim.owner == ThisProcess() && claim.className == name;
    });
    if (!entry && !(entry = table.Add(className)))
        return 0;
    entry->onlyClaimed = false;
    Mailbox::Get().AddWindow(entry->window);
    return entry->window;
}

void RemoveWindow(WindowHandle window)
{
    LockedTable table;
    if (Entry* entry = table.FindOwn(window))
        *entry = {};
    Mailbox::Get().RemoveWindow(window);
}

void PublishPlacement(WindowHandle window, const WindowPlacement& placement)
{
    LockedTable table;
    Entry* entry = table.FindOwn(window);
    if (!entry)
        return;
    const Point corner = (entry->movePending ? entry->placement : placement).rect.TopLeft();
    entry->placement = {Rect::At(corner, placement.rect.GetSize()), placement.visible && !entry->hidePending,
                        placement.minimized};
}

std::optional<WindowPlacement> GetPlacement(WindowHandle window)
{
    LockedTable table;
    const Entry* entry = table.Find(window);
    return entry ? std::optional(entry->placement) : std::nullopt;
}

void MoveAndRaiseWindow(WindowHandle window, Point topLeft)
{
    ChangePlacement(window, true, [topLeft](Entry& entry) {
        entry.placement.rect = Rect::At(topLeft, entry.placement.rect.GetSize());
        entry.movePending = true;
    });
}

void HideWindow(WindowHandle window)
{
    ChangePlacement(window, false, [](Entry& entry) {
        entry.placement.visible = false;
        entry.hidePending = true;
    });
}

ProcessToken GetWindowOwner(WindowHandle window)
{
    LockedTable table;
    const Entry* entry = table.Find(window);
    return entry ? entry->owner : 0;
}

void AcknowledgePlacement(WindowHandle window)
{
    LockedTable table;
    if (Entry* entry = table.Find(window))
        entry->movePending = entry->hidePending = false;
}

} // namespace desktop
