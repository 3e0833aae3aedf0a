#pragma once

#include "protocol/player_control.h"

#include <optional>

// The CPlayerControl of a player in another process. An operation without a result is posted. A
// question to a player that has gone or frozen gets the interface's default, or false.
class CControlProxy final : public CPlayerControl {
public:
    explicit CControlProxy(WindowHandle window) : m_window(window) {}

    void Play() override { Post(ControlSlot::Play); }
    void Stop() override { Post(ControlSlot::Stop); }
    void Pause() override { Post(ControlSlot::Pause); }
    void Record() override { Post(ControlSlot::Record); }
    void Eject() override { Post(ControlSlot::Eject); }
    void FastForward() override { Post(ControlSlot::FastForward); }
    void Rewind() override { Post(ControlSlot::Rewind); }
    void SkipForward() override { Post(ControlSlot::SkipForward); }
    void SkipBackward() override { Post(ControlSlot::SkipBackward); }
    // The caller does not wait for the user to close the dialog.
    bool Playlist() override { return Post(ControlSlot::Playlist); }
    bool GoToTrack(int track) override;
    std::uint32_t GetCapabilities() override;
    void Activate() override { Post(ControlSlot::Activate); }
    bool IsVisible() override;
    std::string GetDisplayText1() override;
    std::string GetDisplayText2() override;
    DisplayIcon GetDisplayIcon() override;
    IconHandle GetPlayerIcon() override;

    // Nothing when the player does not answer.
    std::optional<Reply> Ask(ControlSlot slot, int argument = 0) const;

private:
    bool Post(ControlSlot slot) const;

    WindowHandle m_window;
};
