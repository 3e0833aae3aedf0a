#pragma once

#include "protocol/player_control.h"

#include <cstddef>

// Stands for a player's CPlayerControl in every process: the player's window in the low half, and
// its slot number, from 1, in the high half.
using ControlRef = std::uint32_t;

// A registered player, as every process sees it in the registry.
#pragma pack(push, 2)
struct PlayerSlot {
    // How many bytes from the start of the registry the name's zero-ended characters are.
    std::uint32_t name;
    std::uint16_t nameLength;
    std::uint16_t nameAllocated;
    ControlRef control;
    IconHandle icon;
    std::uint16_t inUse;
    WindowHandle window;
};
#pragma pack(pop)

static_assert(sizeof(PlayerSlot) == 18);
static_assert(offsetof(PlayerSlot, nameLength) == 4 && offsetof(PlayerSlot, nameAllocated) == 6);
static_assert(offsetof(PlayerSlot, control) == 8 && offsetof(PlayerSlot, icon) == 12);
static_assert(offsetof(PlayerSlot, inUse) == 14 && offsetof(PlayerSlot, window) == 16);
