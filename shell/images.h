#pragma once

constexpr int kHandCursor = 1130;

// The pictures that each player draws in its own way.
constexpr int kWindowIcon = 2;
constexpr int kRegistrationIcon = 219;
constexpr int kLogoBitmap = 150;
constexpr int kExpandedBitmap = 152;

// The hand cursor and the state icons that all players show.
void AddShellImages();
