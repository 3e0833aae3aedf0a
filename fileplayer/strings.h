#pragma once

#include "shell/strings.h"

// Each file player has its own texts for these.
constexpr int IDS_DEFAULT_EXTENSION = 1641;
constexpr int IDS_FILE_FILTER = 1642;
constexpr int IDS_PLAYLIST_TITLE = 1643;

// These are the same in both.
constexpr int IDS_DIALOG_IS_OPEN = 1121;
constexpr int IDS_NO_SUCH_FILE = 1122;
constexpr int IDS_PLAYLIST_IS_FULL = 1123;
constexpr int IDS_NO_TRACK = 1644;
constexpr int IDS_NO_TITLE = 1645;

// What both help pages say about the playlist.
#define PLAYLIST_HELP                                                                                        \
    "The 123... button opens the playlist. Add files to it, drag its lines with the right mouse button to "  \
    "reorder them, and save it as a named collection. A file given on the command line is added and played."

void AddFilePlayerStrings();
