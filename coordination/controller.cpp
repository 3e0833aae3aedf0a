/*
 * Switches remote control on and off, and shows, hides, closes or moves the players together. The
 * player list comes from the shared registry, and players are reached by message or, when hiding,
 * through the window table. Posts may be made under the registry's lock; waiting for a player or
 * launching one is done with the lock released.
 */
#include "coordination/coordinator.h"
#include "coordination/qvremote.h"
#include "platform/desktop/launch.h"
#include "platform/desktop/messaging.h"
#include "protocol/player_messages.h"

namespace {

constexpr const char* kNoProgram = "Nil";
// How long the others wait for a player to take its place in the column.
constexpr std::chrono::milliseconds kJoinPatience(500);

void StartListedPlayers(const CProfile& profile)
{
    for (int number = 1; number <= kSlotCount; ++number) {
        // A missing entry reads as kNoProgram, so it is passed over just like one set to that
        // word.
        const std::string path = profile.GetString("Player", "Player" + std::to_string(number), kNoProgram);
        if (path != kNoProgram)
            desktop::Launch({path, "--hidden"});
    }
}

} // namespace

void STARTUP(WindowHandle controller)
{
    {
        const LockedRegistry registry;
        registry->remoteOn = 1;
        registry->remoteWindow = controller;
        // Remembered so that remote control can be switched off if this process dies without
        // closing down.
        registry.State().controller = desktop::ThisProcess();
    }
    // The block above has freed the lock, which a started program needs if it loads this library
    // and joins.
    StartListedPlayers(CCoordinatorApp::Get().Profile());
}

void CLOSEDOWN()
{
    const LockedRegistry registry;
    // Cleared under the same lock as the posts, so a player that calls ISREMOTEON on being closed
    // gets false.
    registry->remoteOn = 0;
    registry->stackMode = 0;
    for (const PlayerSlot& player : registry.Players()) {
        if (!PlacementOf(player.window).visible)
            desktop::PostMessage(player.window, WM_SYSCOMMAND, SC_CLOSE);
    }
}

bool ISREMOTEON()
{
    return LockedRegistry()->remoteOn != 0;
}

void SHOWALL()
{
    // The temporary lock ends with this statement and the loop works on a copy. Held while
    // SendMessage waits, it would stall a player that needs the registry to join the column.
    const std::vector<PlayerSlot> players = LockedRegistry().Players();
    for (const PlayerSlot& player : players) {
        // One that is about to join the column must have done so before the next is asked.
        const Message activate{player.window, PM_ACTIVATE};
        if (INSTACKMODE() && !IsInView(player.window))
            desktop::SendMessage(activate, kJoinPatience);
        else
            desktop::PostMessage(activate);
    }
}

void HIDEALL()
{
    const LockedRegistry registry;
    for (const PlayerSlot& player : registry.Players()) {
        if (PlacementOf(player.window).visible)
            desktop::HideWindow(player.window);
    }
    registry->stackCount = 0;
}

void DRAGPLAYERS()
{
    LockedRegistry().PostToPlayers(WM_SYSCOMMAND, SC_MOVE_BY_CAPTION);
}
