#pragma once

// Each player has its own texts for these.
constexpr int IDS_ABOUT_ITEM = 1521;
constexpr int IDS_HELP_ITEM = 1522;
constexpr int IDS_PRODUCT = 1600;
// Its key under [Player] in qvremote.ini.
constexpr int IDS_PLAYER_KEY = 1640;

// These are the same in all players.
constexpr int IDS_NO_TIMERS = 1100;
constexpr int IDS_MIXER_FAILED = 1101;
constexpr int IDS_NO_MIXER = 1102;
constexpr int IDS_NO_ABOUT_BOX = 1103;
constexpr int IDS_MIXER_ITEM = 1523;
constexpr int IDS_BALLOON_ITEM = 1524;
constexpr int IDS_TRACK_LABEL = 1620;
// Followed by the labels of the other time formats, in their order.
constexpr int IDS_HOURS_LABEL = 1621;
constexpr int IDS_FIRST_CREDIT = 1750;
constexpr int kCreditLines = 18;

// What every help page says about the panel.
#define PANEL_HELP                                                                                           \
    "Click the display, or press Ctrl+D, to go from the picture to the digits, on to the titles and back. "  \
    "The mode lamps and the volume and progress sliders show with the digits and the titles.\n\n"            \
    "The number buttons play that track. With 2-Digit Mode on (Shift+T; Alt+T turns it off) they type a "    \
    "number of up to two digits. Repeat plays the list again and again, Intro plays only the start of each " \
    "track, and Shuffle plays in a random order.\n\n"                                                        \
    "Rest the mouse on a control to see its name; the red letter is its key. Drag the panel by its "         \
    "background. The second button on the left opens the menu, and Ctrl+M opens the mixer."

void AddShellStrings();
