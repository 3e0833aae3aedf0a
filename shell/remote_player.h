#pragma once

#include "coordination/qvremote.h"
#include "platform/desktop/library.h"
#include "platform/media/aux_device.h"
#include "shell/filmstrip.h"
#include "shell/led_display.h"
#include "shell/player_frame.h"

// A player that takes commands and keeps step with the other players through QVREMOTE. Without
// that library, or one of its exports, it works alone.
class CRemotePlayer : public CPlayerFrame, public CPlayerControl {
public:
    void Activate() override;
    bool IsVisible() override { return IsWindowVisible(); }
    // The display asks to be replaced by the picture; true when the player has done so.
    virtual bool ExpandDisplay() { return false; }
    CLedDisplay& Display() const { return GetDlgItem<CLedDisplay>(IDC_DISPLAY); }

protected:
    // The player's volume is that of the first auxiliary device of the technology.
    explicit CRemotePlayer(auxiliary::Technology source);

    const MessageMap& GetMessageMap() const override;
    bool OnInitDialog() override;
    void OnDestroy();
    void OnRefresh(const Message& message);
    void OnTrackButton(int digit) override;
    virtual void RefreshColors();

    void RegisterPlayer(const std::string& name);
    // False while any player of the stack has a modal dialog open.
    bool CanOpenDialog() const;
    int IncModalDialog(int delta) const;
    // Runs the dialog, counted as open in the stack.
    int RunDialog(CDialog& dialog) const;
    // Runs a command message's operation, unless remote commands are being refused.
    int OnRemoteCommand(const Message& message);

    // remote_stack.cpp
    void OnLButtonDown(const Message& press);
    void OnLButtonUp(const Message& release);
    // What closing comes to when no dialog is open and no remote controller keeps the player.
    virtual void ClosePlayer() { DestroyWindow(); }

    bool m_remoteCommands = true;
    CFilmstrip m_logo;
    CFilmstrip m_animation;

private:
    // Calls an export of QVREMOTE; when it is missing the result is false, 0 or nothing.
    template <class Export, class... Arguments>
    auto Call(const char* name, Arguments&&... arguments) const
    {
        using Result = std::invoke_result_t<Export, Arguments...>;
        Export* const entry = m_coordinator.Find<Export>(name);
        return entry ? entry(std::forward<Arguments>(arguments)...) : Result();
    }

    void OnPanelCommand(const Message& command);
    Reply OnControlCall(const Message& call);
    int OnActivateMessage();
    void OnColorChanged();
    void OnShowDialog();
    void OnGuardedAbout();
    void TakeSchemeColors();

    void SetUpVolume();
    void ShowVolume();
    void OnVScroll(const Message& scroll);
    void OnVolumeStep(const Message& message);

    void DrawTrackFrame(Point cursor) override;
    void AbandonDrag();
    void OnKeyMenu(const Message& command);
    void OnMinimizeCommand() { LeaveColumn(SW_MINIMIZE); }
    void OnCloseCommand();
    void OnWindowActivate(const Message& message);
    void LeaveColumn(ShowCommand how);
    bool IsStackTop(Rect window) const;
    void RestackAfterHide(std::optional<Point> corner) const;
    bool PopUpOpenDialog() const;

    desktop::Library m_coordinator{"qvremote.dll"};
    std::string m_registeredName;
    auxiliary::Technology m_source;
    std::optional<int> m_volumeDevice;
    // How far below the top of the dragged column the player lies.
    int m_stackOffset = 0;
};
