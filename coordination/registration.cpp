/*
 * Fills, searches and frees the player slots of the registry, and keeps track of which one is
 * active. A player enters through SENDADDR and is found again by its name as stored, possibly cut
 * short. Asking for the active player is not a plain read: ScanForActive may move activeSlot on to
 * a later slot.
 */
#include "coordination/coordinator.h"
#include "coordination/qvremote.h"

#include <algorithm>

namespace {

std::string_view AsStored(std::string_view name)
{
    return name.substr(0, kNameCapacity - 1);
}

bool HasName(const LockedRegistry& registry, int slot, std::string_view name)
{
    // The wanted name is cut as the stored one was, so an overlong name still finds its slot.
    // Names that differ only past the cut count as equal, and the lowest slot wins.
    return registry.NameOf(slot) == AsStored(name);
}

// The first slot from `first` on that is in use and wanted, or kNone.
template <class Predicate>
int FindPlayer(const LockedRegistry& registry, int first, Predicate wanted)
{
    for (int slot = first; slot < kSlotCount; ++slot) {
        if (registry->slots[slot].inUse && wanted(slot))
            return slot;
    }
    return kNone;
}

int FindNamed(const LockedRegistry& registry, std::string_view name)
{
    return FindPlayer(registry, 0, [&](int slot) { return HasName(registry, slot, name); });
}

// The active player, else the next one after it, which then becomes the active one.
int ScanForActive(const LockedRegistry& registry)
{
    const int active = registry->activeSlot;
    // With activeSlot 5 and slots 5 and 6 free, a player in 7 becomes active. The search does not
    // wrap: if it finds nobody, kNone is stored, and being out of range it makes the next call
    // start from 0.
    const int found =
        FindPlayer(registry, active >= 0 && active < kSlotCount ? active : 0, [](int) { return true; });
    registry->activeSlot = static_cast<std::int16_t>(found);
    return found;
}

} // namespace

bool SENDADDR(const PlayerRegistration& player)
{
    const LockedRegistry registry;
    // With no free slot this is the end of the array, so the index equals kSlotCount.
    PlayerSlot* free = std::ranges::find(registry->slots, 0, &PlayerSlot::inUse);
    const int slot = static_cast<int>(free - registry->slots);
    if (slot == kSlotCount)
        return false;

    char* name = registry.State().names[slot];
    free->nameLength = static_cast<std::uint16_t>(AsStored(player.name).copy(name, kNameCapacity));
    name[free->nameLength] = '\0';
    // Slot 0 with window 0x1234 gives 0x00011234. The real pointer means something in this process
    // alone, so it goes to OwnControl instead.
    free->control = MakeControlRef(slot, player.window);
    free->icon = player.icon;
    free->window = player.window;
    registry.State().slotOwners[slot] = desktop::ThisProcess();
    CCoordinatorApp::Get().OwnControl(slot) = player.control;
    free->inUse = 1;
    ++registry->registeredCount;

    registry.PostToController(WM_ACTIVATE, 1);
    return true;
}

void PLAYERQUIT(const std::string& name)
{
    LockedRegistry registry;
    if (const int slot = FindNamed(registry, name); slot != kNone)
        registry.FreeSlot(slot);
}

int INCMODALDLG(int delta)
{
    const LockedRegistry registry;
    // The user's own share and the common total must change by the same delta.
    registry.ThisUser().modalCount += delta;
    return registry->modalCount = static_cast<std::int16_t>(registry->modalCount + delta);
}

CPlayerRegistry* GETPLAYEROBJ()
{
    return &LockedRegistry().State().registry;
}

void SETACTIVEPLAYER(const std::string& name)
{
    const LockedRegistry registry;
    if (const int slot = FindNamed(registry, name); slot != kNone)
        registry->activeSlot = static_cast<std::int16_t>(slot);
}

CPlayerControl* GETACTIVEPLAYER()
{
    const LockedRegistry registry;
    const int slot = ScanForActive(registry);
    if (slot == kNone)
        return nullptr;
    CCoordinatorApp& app = CCoordinatorApp::Get();
    return registry.IsOwnSlot(slot) ? app.OwnControl(slot) : &app.ProxyFor(registry->slots[slot].window);
}

WindowHandle GETACTIVEPLAYERHWND()
{
    const LockedRegistry registry;
    const int slot = ScanForActive(registry);
    return slot == kNone ? WindowHandle() : registry->slots[slot].window;
}

void GETACTIVEPLAYERID(std::string* name)
{
    const LockedRegistry registry;
    const int slot = ScanForActive(registry);
    *name = slot == kNone ? std::string_view() : registry.NameOf(slot);
}
