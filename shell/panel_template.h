#pragma once

#include "platform/ui/dialog_template.h"

#include <optional>
#include <vector>

// The three mode buttons' ids follow one another.
constexpr int kIntroAfterRepeat = 1;
constexpr int kShuffleAfterRepeat = 2;

// The ways in which a player's panel differs from the others'.
struct PanelLayout {
    const char* className;
    int repeatId;
    // They take the left part of the progress slider's room, and hide with it.
    std::span<const ControlTemplate> driveButtons;
    // At the right end of the upper row; without one, Stop, Play and Pause move up to that end.
    std::optional<ControlTemplate> fourthButton;
    // Before the Playlist button in the tab order.
    std::span<const ControlTemplate> extraControls;
    int logoWidth = 50;
    // Added to the style of the transport, track and Playlist buttons.
    unsigned transportStyle = 0;
    const char* twoDigitText = "2-Digi&t Mode";
    const char* forwardText = "Fast For&ward";
    const char* playlistText = "Play&list";
};

constexpr DialogUnits kPanelPlace{0, 0, 280, 48};

std::vector<ControlTemplate> MakePanelControls(const PanelLayout& layout);
