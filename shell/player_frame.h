#pragma once

#include "platform/profile/profile.h"
#include "platform/ui/dialog.h"
#include "protocol/color_scheme.h"
#include "protocol/player_messages.h"
#include "shell/balloon.h"
#include "shell/buttons.h"

#include <array>

constexpr const char* kSettingSection = "Setting";

// The base of every player's window: a captionless panel with its menu, keys and balloon help. The
// object is made with new, and deletes itself when its window is gone.
class CPlayerFrame : public CDialog {
public:
    bool PreTranslateMessage(const Message& message) override;

protected:
    // Where a player inserts its own items into the system menu: after Mixer Settings.
    static constexpr int kPlayerMenuPosition = 11;

    static CProfile& Profile();
    const MessageMap& GetMessageMap() const override;
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnDestroy();
    void OnEndSession(const Message& message);
    void OnRefresh(const Message& message) { m_displayOn = message.wParam != 0; }

    // Overrides call their base's. All that they write is one replacement of the profile.
    virtual void SaveSettings();
    virtual void PaintPanel(CDC& dc);
    // 1 to 9, or 0 for Track 10.
    virtual void OnTrackButton(int /*digit*/) {}
    // In the panel's coordinates.
    Rect ControlRect(int id) const { return ScreenToClient(GetDlgItem(id).GetWindowRect()); }
    // A groove round a patch of the face colour.
    void PaintWell(CDC& dc, Rect rect) const;

    // frame_menu.cpp
    void OnMenuButton();
    void OnAbout();

    // frame_drag.cpp
    bool IsDragging() const { return m_dragging; }
    void OnLButtonDown(const Message& press);
    // Shows the outline for a cursor position on the screen.
    virtual void DrawTrackFrame(Point cursor);
    void DrawOutline(Rect rect);
    // Where the window's corner would be dropped.
    Point DropPoint(Point cursor) const { return cursor - m_grabPoint; }
    void EndDrag();

    ColorScheme m_colors = kSystemColors;
    int m_bigSizeId = kNoButtonSize;
    int m_trackSizeId = kNoButtonSize;
    CLedCheckButton m_twoDigitButton;
    // Off while any player is being dragged.
    bool m_displayOn = true;

private:
    void BindButtons();
    void StoreSettings();
    void OnPaint();
    void OnTrackCommand(const Message& command);
    void OnTwoDigitMode(const Message& command);

    void AddMenuItems();
    void OnSystemItem(const Message& command);
    void OnMinimize() { PostMessage(WM_SYSCOMMAND, SC_MINIMIZE); }
    void OnPowerOff() { PostMessage(WM_SYSCOMMAND, SC_CLOSE); }
    void OnHelpItem() { PostMessage(WM_COMMAND, ID_HELP); }
    void OnMixer();
    void OnBalloonHelp();

    void OnMove();
    void OnMouseMove(const Message& move);
    void EraseOutline();

    std::array<CPlayerButton, 10> m_trackButtons;
    CPlayerButton m_powerButton;
    CPlayerButton m_menuButton;
    CPlayerButton m_minimizeButton;
    CPlayerButton m_playlistButton;
    CBalloonWnd m_balloon;

    bool m_dragging = false;
    Point m_grabPoint;
    std::optional<Rect> m_outline;
};
