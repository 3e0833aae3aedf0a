/*
 * Carries calls on a player's control interface to its window in another process. Operations
 * without a result go through Post and return at once; questions go through Ask, which waits for
 * the reply no longer than kPatience. In most getters an empty Reply stands in for a missing one,
 * so their callers need no error path.
 */
#include "coordination/control_proxy.h"

#include "platform/desktop/messaging.h"
#include "platform/desktop/window_table.h"
#include "protocol/player_messages.h"

namespace {

constexpr std::chrono::seconds kPatience(3);

} // namespace

bool CControlProxy::GoToTrack(int track)
{
    return Ask(ControlSlot::GoToTrack, track).value_or(Reply()).value != 0;
}

std::uint32_t CControlProxy::GetCapabilities()
{
    return static_cast<std::uint32_t>(Ask(ControlSlot::GetCapabilities).value_or(Reply()).value);
}

bool CControlProxy::IsVisible()
{
    // Read from the window table instead of asked, so a frozen player does not make the caller
    // wait.
    const auto placement = desktop::GetPlacement(m_window);
    return placement && placement->visible;
}

std::string CControlProxy::GetDisplayText1()
{
    return Ask(ControlSlot::GetDisplayText1).value_or(Reply()).text;
}

std::string CControlProxy::GetDisplayText2()
{
    return Ask(ControlSlot::GetDisplayText2).value_or(Reply()).text;
}

DisplayIcon CControlProxy::GetDisplayIcon()
{
    const auto reply = Ask(ControlSlot::GetDisplayIcon);
    return reply ? static_cast<DisplayIcon>(reply->value) : CPlayerControl::GetDisplayIcon();
}

IconHandle CControlProxy::GetPlayerIcon()
{
    return static_cast<IconHandle>(Ask(ControlSlot::GetPlayerIcon).value_or(Reply()).value);
}

std::optional<Reply> CControlProxy::Ask(ControlSlot slot, int argument) const
{
    return desktop::SendMessage({m_window, PM_CONTROLCALL, static_cast<int>(slot), argument}, kPatience);
}

bool CControlProxy::Post(ControlSlot slot) const
{
    // True means that the message was posted, not that the player has carried it out.
    return desktop::PostMessage(m_window, PM_CONTROLCALL, static_cast<int>(slot));
}
