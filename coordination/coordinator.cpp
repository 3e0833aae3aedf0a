/*
 * Joins each process that loads the library to one shared registry, and takes back what it held
 * when it leaves or dies. theApp joins on loading and leaves on unloading. In between, access goes
 * through LockedRegistry, whose constructor takes the lock, waits for another process's rebuild,
 * removes dead users and then joins if this process has no record. References and views into the
 * shared state are good only while that object lives.
 */
#include "coordination/coordinator.h"

#include "coordination/colors.h"
#include "coordination/qvremote.h"
#include "platform/desktop/messaging.h"

#include <algorithm>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr auto kRebuildPatience = 250ms;
constexpr auto kRebuildRetry = 1ms;

CCoordinatorApp theApp;

// Process 0 marks a free record, so a search for 0 finds the first free one.
RegistryUser* FindUser(SharedState& state, desktop::ProcessToken process)
{
    const auto user = std::ranges::find(state.users, process, &RegistryUser::process);
    return user == std::end(state.users) ? nullptr : user;
}

// The scheme, when nobody stays behind to save it later.
std::optional<int> BeginLeaving(const LockedRegistry& registry)
{
    // Marking and checking happen under one lock, so when A and B leave together only the later
    // one gets the scheme: A, marked first, gets nothing, and B gets it even if A's record is
    // still there.
    registry.ThisUser().leaving = true;
    const bool last = std::ranges::all_of(
        registry.State().users, [](const RegistryUser& user) { return user.process == 0 || user.leaving; });
    return last ? std::optional<int>(registry->currentScheme) : std::nullopt;
}

} // namespace

CCoordinatorApp& CCoordinatorApp::Get()
{
    return theApp;
}

CCoordinatorApp::CCoordinatorApp()
{
    const LockedRegistry joined(*this);
}

// The registry outlives the write, so a process that comes meanwhile does not read an old scheme.
CCoordinatorApp::~CCoordinatorApp()
{
    // The temporary lock is released before the profile is written, so a slow write does not hold
    // up other processes.
    if (const auto scheme = BeginLeaving(LockedRegistry(*this)))
        SaveScheme(m_profile, *scheme);
    LockedRegistry registry(*this);
    registry.RemoveUser(registry.ThisUser());
}

LockedRegistry::LockedRegistry(CCoordinatorApp& app)
    : m_lock(app.m_segment), m_state(*static_cast<SharedState*>(app.m_segment.Data()))
{
    AwaitRebuild();
    // Dead users go before the join: if nobody else is left, Join finds no users and builds the
    // registry afresh.
    RemoveDeadUsers();
    if (!FindUser(m_state, desktop::ThisProcess()))
        Join(app.m_profile);
}

// Half-way through a rebuild the stack mode is the opposite of what it is meant to be, and nobody
// else should act on that.
void LockedRegistry::AwaitRebuild()
{
    // The rebuilder itself passes at once. Others let go of the lock between looks, since the
    // rebuilder needs it to finish. After 250 ms its mark is cleared, so one that died or hung
    // cannot block the rest for good.
    const auto deadline = std::chrono::steady_clock::now() + kRebuildPatience;
    while (m_state.rebuilder != 0 && m_state.rebuilder != desktop::ThisProcess()) {
        if (std::chrono::steady_clock::now() > deadline) {
            m_state.rebuilder = 0;
            return;
        }
        m_lock.unlock();
        std::this_thread::sleep_for(kRebuildRetry);
        m_lock.lock();
    }
}

void LockedRegistry::RemoveDeadUsers()
{
    for (RegistryUser& user : m_state.users) {
        if (user.process == 0 || desktop::IsAlive(user.process))
            continue;
        // It can no longer close down, and players would go on hiding when they are switched off.
        if (user.process == m_state.controller)
            m_state.registry.remoteOn = 0;
        RemoveUser(user);
    }
}

void LockedRegistry::Join(CProfile& profile)
{
    // Only the first user resets the segment; a later one would wipe out the players already
    // registered.
    if (std::ranges::none_of(m_state.users, &RegistryUser::process)) {
        m_state = {};
        m_state.registry.activeSlot = kNone;
        for (int slot = 0; slot < kSlotCount; ++slot) {
            // An offset from the start of SharedState, since a pointer might hold in one process
            // only: slot 1 gets the offset of names plus 256.
            m_state.registry.slots[slot].name =
                static_cast<std::uint32_t>(offsetof(SharedState, names) + slot * kNameCapacity);
            m_state.registry.slots[slot].nameAllocated = kNameCapacity - 1;
        }
        LoadSchemes(profile, m_state.registry);
    }
    ThisUser() = {.process = desktop::ThisProcess()};
}

// With every record taken, the latecomers take turns in the last.
RegistryUser& LockedRegistry::ThisUser() const
{
    RegistryUser* user = FindUser(m_state, desktop::ThisProcess());
    if (!user)
        user = FindUser(m_state, 0);
    return user ? *user : m_state.users[kMostUsers - 1];
}

std::span<StackEntry> LockedRegistry::Stack() const
{
    return {m_state.registry.stack, std::min<std::size_t>(m_state.registry.stackCount, kSlotCount)};
}

std::vector<PlayerSlot> LockedRegistry::Players() const
{
    // These are copies, so the list can still be walked after the lock is released, as SHOWALL
    // does.
    std::vector<PlayerSlot> players;
    std::ranges::copy_if(m_state.registry.slots, std::back_inserter(players), &PlayerSlot::inUse);
    return players;
}

bool LockedRegistry::IsOwnSlot(int slot) const
{
    return m_state.registry.slots[slot].inUse && m_state.slotOwners[slot] == desktop::ThisProcess();
}

std::string_view LockedRegistry::NameOf(int slot) const
{
    return {m_state.names[slot],
            std::min<std::size_t>(m_state.registry.slots[slot].nameLength, kNameCapacity)};
}

void LockedRegistry::FreeSlot(int slot)
{
    CPlayerRegistry& registry = m_state.registry;
    registry.slots[slot].inUse = 0;
    --registry.registeredCount;

    const auto stack = Stack();
    // The entries that stay keep their order: A, B, C without B becomes A, C with a count of 2.
    // The freed slot still holds its control, which the comparison needs.
    const auto end = std::remove_if(stack.begin(), stack.end(), [&](const StackEntry& entry) {
        return entry.control == registry.slots[slot].control;
    });
    registry.stackCount = static_cast<std::uint16_t>(end - stack.begin());
}

void LockedRegistry::RemoveUser(RegistryUser& user)
{
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // FreeSlot leaves the old owner in slotOwners, so an owner counts only together with
        // inUse.
        if (m_state.registry.slots[slot].inUse && m_state.slotOwners[slot] == user.process)
            FreeSlot(slot);
    }
    // Takes off this user's share: of 3 dialogs in all, 2 its own, 1 remains.
    m_state.registry.modalCount = static_cast<std::int16_t>(m_state.registry.modalCount - user.modalCount);
    // Cleared last, since the steps above still read the record.
    user = {};
}

void LockedRegistry::PostToPlayers(MessageId id, int wParam) const
{
    for (const PlayerSlot& player : Players())
        desktop::PostMessage(player.window, id, wParam);
}

void LockedRegistry::PostToController(MessageId id, int wParam) const
{
    if (m_state.registry.remoteOn && m_state.registry.remoteWindow != 0)
        desktop::PostMessage(m_state.registry.remoteWindow, id, wParam);
}

desktop::WindowPlacement PlacementOf(WindowHandle window)
{
    return desktop::GetPlacement(window).value_or(desktop::WindowPlacement());
}

bool IsInView(WindowHandle window)
{
    const auto placement = PlacementOf(window);
    return placement.visible && !placement.minimized;
}
