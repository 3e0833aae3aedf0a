#pragma once

#include "platform/base/color.h"
#include "protocol/player_slot.h"

constexpr int kSlotCount = 20;
constexpr int kSchemeCount = 9;

// GETPLAYEROBJ hands the registry to any caller, so its layout is fixed.
#pragma pack(push, 2)

struct ShortRect {
    std::int16_t left;
    std::int16_t top;
    std::int16_t right;
    std::int16_t bottom;
};

struct StackEntry {
    // Where the window was when the order was collected. Only the sort reads it.
    ShortRect rect;
    ControlRef control;
};

// A ColorScheme that may lie on any even address.
struct StoredScheme {
    COLORREF face;
    COLORREF highlight;
    COLORREF shadow;
};

struct CPlayerRegistry {
    PlayerSlot slots[kSlotCount];
    StackEntry stack[kSlotCount];
    // The column, as the last arrange laid it out.
    ShortRect tracker;
    std::uint16_t stackMode;
    std::uint16_t stackCount;
    std::int16_t modalCount;
    std::int16_t activeSlot;
    std::int16_t registeredCount;
    std::uint16_t reserved[2];
    std::uint16_t remoteOn;
    WindowHandle remoteWindow;
    StoredScheme schemes[kSchemeCount];
    // From 1.
    std::int16_t currentScheme;
};

#pragma pack(pop)

static_assert(sizeof(StackEntry) == 12 && offsetof(StackEntry, control) == 8);
static_assert(sizeof(CPlayerRegistry) == 736);
static_assert(offsetof(CPlayerRegistry, stack) == 360);
static_assert(offsetof(CPlayerRegistry, tracker) == 600);
static_assert(offsetof(CPlayerRegistry, stackMode) == 608);
static_assert(offsetof(CPlayerRegistry, stackCount) == 610);
static_assert(offsetof(CPlayerRegistry, modalCount) == 612);
static_assert(offsetof(CPlayerRegistry, activeSlot) == 614);
static_assert(offsetof(CPlayerRegistry, registeredCount) == 616);
static_assert(offsetof(CPlayerRegistry, remoteOn) == 622);
static_assert(offsetof(CPlayerRegistry, remoteWindow) == 624);
static_assert(offsetof(CPlayerRegistry, schemes) == 626);
static_assert(offsetof(CPlayerRegistry, currentScheme) == 734);

constexpr ControlRef MakeControlRef(int slot, WindowHandle window)
{
    return static_cast<ControlRef>(slot + 1) << 16 | window;
}

constexpr WindowHandle WindowOf(ControlRef control)
{
    return static_cast<WindowHandle>(control);
}
