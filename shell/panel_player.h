#pragma once

#include "shell/panel_template.h"
#include "shell/playlist.h"
#include "shell/remote_player.h"

// What the file players' panels and the CD player's have in common: the transport and mode buttons,
// the progress slider, the expanded display, and the settings of all these.
class CPanelPlayer : public CRemotePlayer {
public:
    std::string GetDisplayText1() override { return Display().GetText1(); }
    std::string GetDisplayText2() override { return Display().GetText2(); }
    DisplayIcon GetDisplayIcon() override { return Display().GetIcon(); }
    IconHandle GetPlayerIcon() override { return m_traits.icon; }
    bool ExpandDisplay() override;

protected:
    struct Traits {
        PanelLayout layout;
        // The name in QVREMOTE's registry.
        const char* name;
        auxiliary::Technology source;
        IconHandle icon;
        // The bits of the operations that the player does not offer.
        std::uint32_t lacks;
        int animationFrames;
        // For a stored view that is none.
        CLedDisplay::View fallbackView;
    };

    enum class Activity { Stopped, Playing };

    explicit CPanelPlayer(const Traits& traits);
    // For the end of the most derived constructor: OnInitDialog runs inside, then the player registers.
    void CreatePanel();

    const MessageMap& GetMessageMap() const override;
    // Binds the controls. The player calls LoadSettings when it has bound its own.
    bool OnInitDialog() override;
    // The mode buttons, the playlist's repeat flag, the window's place and the display's view.
    virtual void LoadSettings();
    void SaveSettings() override;
    void PaintPanel(CDC& dc) override;
    // The picture that stands for the display.
    virtual void PaintExpanded(CDC& dc) = 0;

    Rect LedArea() const { return ControlRect(IDC_LEDAREA); }
    bool IsExpanded() const { return Display().IsHidden(); }
    void CollapseDisplay();
    void OnLButtonDown(const Message& press);
    void OnLButtonUp(const Message& release);

    // Play, or else Stop and Pause; the focus goes along from Play to Stop and back.
    virtual void EnableButtonsFor(Activity activity);
    // The seven transport buttons, and the ten track buttons.
    void EnableTransportButtons(bool enable);
    void EnableTrackButtons(bool enable);
    // Toggles Intro or Shuffle; false, and no change, while a track number is being typed.
    bool ToggleMode(CLedCheckButton& button);
    void OnRepeat();

    CWnd& ProgressSlider() const { return GetDlgItem(IDC_PROGRESS); }
    int GetProgress() const;
    // Shown as soon as no player is being dragged.
    void SetProgress(int position);

    CPlayerButton m_playButton;
    CPlayerButton m_pauseButton;
    CPlayerButton m_stopButton;
    CPlayerButton m_fastForwardButton;
    CPlayerButton m_rewindButton;
    CPlayerButton m_skipBackwardButton;
    CPlayerButton m_skipForwardButton;
    CLedCheckButton m_repeatButton;
    CLedCheckButton m_shuffleButton;
    CLedCheckButton m_introButton;

    CPlaylist m_playlist;
    // What the playlist dialog has chosen to play; it goes before the playlist.
    CPlaylist m_selection;

private:
    void OnRefresh(const Message& message);
    void OnToggleDisplay();
    void ShowPanelControls(bool show);

    Traits m_traits;
    bool m_pressedInDisplay = false;
};
