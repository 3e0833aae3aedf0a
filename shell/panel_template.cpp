/*
 * Builds the list of controls for a player's panel, placed in dialog units on a panel of 280 by
 * 48. The order of the calls is the tab order, so moving a call changes how the keyboard walks the
 * panel. The layout supplies texts, extra controls and a few measures; the rest is the same for
 * every player. The hidden frames near the end mark places that the painting code reads back.
 */
#include "shell/panel_template.h"

#include "protocol/control_ids.h"
#include "shell/led_display.h"
#include "slider/qvccw.h"

std::vector<ControlTemplate> MakePanelControls(const PanelLayout& layout)
{
    std::vector<ControlTemplate> controls;
    const auto button = [&](int id, const char* text, DialogUnits place, unsigned style = 0) {
        controls.push_back({id, ControlKind::OwnerDrawButton, text, place, WS_TABSTOP | style});
    };
    const auto slider = [&](int id, const char* text, DialogUnits place, unsigned style = 0) {
        controls.push_back(
            {id, ControlKind::Custom, text, place, WS_TABSTOP | WS_GROUP | style, kLedSliderClass});
    };
    const auto append = [&](std::span<const ControlTemplate> more) {
        controls.insert(controls.end(), more.begin(), more.end());
    };
    const unsigned transport = layout.transportStyle;

    // WS_GROUP opens a group for the arrow keys that lasts until the next control with that style,
    // here Power, Menu and Minimize.
    button(IDC_POWER, "Power &Off", {2, 5, 24, 8}, WS_GROUP);
    button(IDC_MENU, "Menu (Alt+Spacebar)", {2, 17, 24, 8});
    button(IDC_MINIMIZE, "Mi&nimize", {2, 29, 24, 8});

    button(layout.repeatId, "Repeat &Mode", {124, 6, 20, 6}, WS_GROUP);
    button(layout.repeatId + kIntroAfterRepeat, "&Intro Mode", {124, 14, 20, 6});
    button(layout.repeatId + kShuffleAfterRepeat, "S&huffle Mode", {124, 22, 20, 6});
    slider(IDC_VOLUME, "&Volume", {146, 7, 10, 18}, SBS_VERT);
    // CPanelPlayer::ShowPanelControls walks driveButtons again later, so the array behind the span
    // must outlive the player.
    append(layout.driveButtons);
    // The slider's right end stays at 145: it is 108 wide from 37, or 60 wide from 85 beside the
    // drive buttons.
    const int progressLeft = layout.driveButtons.empty() ? 37 : 85;
    slider(IDC_PROGRESS, "&Graphic Progress Slider", {progressLeft, 28, 145 - progressLeft, 7});
    button(IDC_TWODIGIT, layout.twoDigitText, {146, 28, 10, 5}, WS_GROUP);

    int track = 0;
    for (const char* text : {"Track &1", "Track &2", "Track &3", "Track &4", "Track &5", "Track &6",
                             "Track &7", "Track &8", "Track &9", "Track 1&0"}) {
        // Track 1 starts at 37 and Track 10 at 145. The ids rise with the track number, which is
        // how CPlayerFrame::OnTrackCommand recovers the digit.
        button(IDC_TRACK1 + track, text, {37 + 12 * track, 38, 12, 8}, transport);
        ++track;
    }

    // Without a fourth button Stop, Play and Pause start at 206, 230 and 254, so Pause ends at 278
    // in line with Skip Forward below.
    const int stopLeft = layout.fourthButton ? 182 : 206;
    button(IDC_STOP, "&Stop", {stopLeft, 6, 24, 8}, transport | WS_GROUP);
    button(IDC_PLAY, "&Play", {stopLeft + 24, 6, 24, 8}, transport);
    button(IDC_PAUSE, "P&ause", {stopLeft + 48, 6, 24, 8}, transport);
    // Taken as it is: transportStyle is not added to it.
    if (layout.fourthButton)
        controls.push_back(*layout.fourthButton);
    button(IDC_SKIPBACKWARD, "Skip &Backward", {182, 19, 24, 8}, transport);
    button(IDC_REWIND, "Rewind (&K)", {206, 19, 24, 8}, transport);
    button(IDC_FASTFORWARD, layout.forwardText, {230, 19, 24, 8}, transport);
    button(IDC_SKIPFORWARD, "Skip &Forward", {254, 19, 24, 8}, transport);
    append(layout.extraControls);
    button(IDC_PLAYLIST, layout.playlistText, {192, 36, 24, 8}, transport);

    controls.push_back({IDC_LEDAREA, ControlKind::BlackFrame, "", {35, 3, 124, 32}, WS_HIDDEN});
    controls.push_back({IDC_DISPLAY,
                        ControlKind::Custom,
                        "Touch Sensitive Display (Ctrl+D)",
                        {36, 5, 86, 23},
                        WS_GROUP,
                        kLedClass});
    // The right edge stays at 276 for any width: a logo of 50 starts at 226.
    controls.push_back({IDC_LOGO,
                        ControlKind::BlackFrame,
                        "",
                        {276 - layout.logoWidth, 29, layout.logoWidth, 16},
                        WS_HIDDEN});
    return controls;
}
