#pragma once

#include "platform/base/message.h"

#include <cstdint>
#include <string>

// The state icons of the LED display.
enum class DisplayIcon : std::uint16_t { Play = 201, Stop = 202, Pause = 203, Record = 204, NoDisc = 205 };

// An icon by its id among its program's resources; 0 is none.
using IconHandle = std::uint16_t;

// The operations of CPlayerControl, in their fixed order.
enum class ControlSlot {
    Play,
    Stop,
    Pause,
    Record,
    Eject,
    FastForward,
    Rewind,
    SkipForward,
    SkipBackward,
    Playlist,
    GoToTrack,
    GetCapabilities,
    Activate,
    IsVisible,
    GetDisplayText1,
    GetDisplayText2,
    GetDisplayIcon,
    GetPlayerIcon,
};

constexpr std::uint32_t CapabilityBit(ControlSlot slot)
{
    return 1u << static_cast<int>(slot);
}

// What can be asked of a player, whoever asks: its buttons, a control message or a remote controller.
class CPlayerControl {
public:
    virtual void Play() {}
    virtual void Stop() {}
    virtual void Pause() {}
    virtual void Record() {}
    virtual void Eject() {}
    virtual void FastForward() {}
    virtual void Rewind() {}
    virtual void SkipForward() {}
    virtual void SkipBackward() {}
    virtual bool Playlist() { return true; }
    virtual bool GoToTrack(int /*track*/) { return true; }
    virtual std::uint32_t GetCapabilities() { return m_capabilities; }
    virtual void Activate() {}
    virtual bool IsVisible() { return true; }
    virtual std::string GetDisplayText1() { return {}; }
    virtual std::string GetDisplayText2() { return {}; }
    virtual DisplayIcon GetDisplayIcon() { return DisplayIcon::Stop; }
    virtual IconHandle GetPlayerIcon() { return 0; }

    virtual ~CPlayerControl() = default;

protected:
    // Bit k is set when the player offers the operation in slot k.
    std::uint32_t m_capabilities = 0;
};

// Calls the operation in a slot. One that is no slot does nothing.
inline Reply CallControl(CPlayerControl& control, ControlSlot slot, int argument = 0)
{
    // clang-format off
    switch (slot) {
    case ControlSlot::Play:            control.Play(); break;
    case ControlSlot::Stop:            control.Stop(); break;
    case ControlSlot::Pause:           control.Pause(); break;
    case ControlSlot::Record:          control.Record(); break;
    case ControlSlot::Eject:           control.Eject(); break;
    case ControlSlot::FastForward:     control.FastForward(); break;
    case ControlSlot::Rewind:          control.Rewind(); break;
    case ControlSlot::SkipForward:     control.SkipForward(); break;
    case ControlSlot::SkipBackward:    control.SkipBackward(); break;
    case ControlSlot::Activate:        control.Activate(); break;
    case ControlSlot::Playlist:        return {control.Playlist()};
    case ControlSlot::GoToTrack:       return {control.GoToTrack(argument)};
    case ControlSlot::GetCapabilities: return {control.GetCapabilities()};
    case ControlSlot::IsVisible:       return {control.IsVisible()};
    case ControlSlot::GetDisplayText1: return {0, control.GetDisplayText1()};
    case ControlSlot::GetDisplayText2: return {0, control.GetDisplayText2()};
    case ControlSlot::GetDisplayIcon:  return {static_cast<int>(control.GetDisplayIcon())};
    case ControlSlot::GetPlayerIcon:   return {control.GetPlayerIcon()};
    }
    // clang-format on
    return {};
}
