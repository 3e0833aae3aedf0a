#pragma once

#include "coordination/control_proxy.h"
#include "coordination/player_registry.h"
#include "platform/desktop/shared_segment.h"
#include "platform/desktop/window_table.h"
#include "platform/profile/profile.h"

#include <map>
#include <mutex>
#include <span>
#include <vector>

// Every process that has the library loaded works on one SharedState, under one lock. Nothing done
// under that lock waits for another process: windows are read and moved in the window table, and
// players are only posted to.

constexpr std::size_t kNameCapacity = 256;
constexpr std::size_t kMostUsers = 256;

// A process that has the library loaded.
struct RegistryUser {
    // 0 in a free record.
    desktop::ProcessToken process;
    // Its part of the modal-dialog count.
    int modalCount;
    bool leaving;
};

// The registry, and who holds what in it, so that what a process leaves behind can be taken back.
struct SharedState {
    CPlayerRegistry registry;
    char names[kSlotCount][kNameCapacity];
    desktop::ProcessToken slotOwners[kSlotCount];
    desktop::ProcessToken controller;
    // A player between the two calls of GETPLAYERORDER that rebuild the order.
    desktop::ProcessToken rebuilder;
    RegistryUser users[kMostUsers];
};

// The library's application object: it lives from the loading of the library to its unloading.
class CCoordinatorApp {
public:
    static CCoordinatorApp& Get();
    CCoordinatorApp();
    ~CCoordinatorApp();

    CProfile& Profile() { return m_profile; }

    // This process's own players, by slot.
    CPlayerControl*& OwnControl(int slot) { return m_ownControls[slot]; }
    CPlayerControl& ProxyFor(WindowHandle window)
    {
        return m_proxies.try_emplace(window, window).first->second;
    }

private:
    friend class LockedRegistry;

    CProfile m_profile{"qvremote.ini"};
    desktop::SharedSegment m_segment{"registry", sizeof(SharedState)};
    CPlayerControl* m_ownControls[kSlotCount] = {};
    std::map<WindowHandle, CControlProxy> m_proxies;
};

// The registry, locked for the life of the object and rid of whatever dead processes held.
class LockedRegistry {
public:
    explicit LockedRegistry(CCoordinatorApp& app = CCoordinatorApp::Get());

    CPlayerRegistry* operator->() const { return &m_state.registry; }
    SharedState& State() const { return m_state; }
    RegistryUser& ThisUser() const;

    std::span<StackEntry> Stack() const;
    // The slots in use, in order.
    std::vector<PlayerSlot> Players() const;
    bool IsOwnSlot(int slot) const;
    std::string_view NameOf(int slot) const;
    void FreeSlot(int slot);
    // Takes back all that the user holds.
    void RemoveUser(RegistryUser& user);

    void PostToPlayers(MessageId id, int wParam = 0) const;
    // Only while a remote controller is on.
    void PostToController(MessageId id, int wParam = 0) const;

private:
    void AwaitRebuild();
    void RemoveDeadUsers();
    void Join(CProfile& profile);

    std::unique_lock<desktop::SharedSegment> m_lock;
    SharedState& m_state;
};

// A window that has gone counts as hidden.
desktop::WindowPlacement PlacementOf(WindowHandle window);
// Visible and not minimized.
bool IsInView(WindowHandle window);
