#pragma once

#include "platform/gdi/bitmap.h"

#include <span>
#include <string>

struct StringResource {
    int id;
    const char* text;
};

// Bitmaps, icons and cursors share one range of ids. A cursor's XPM header gives its hot spot.
struct ImageResource {
    int id;
    Xpm xpm;
};

// The program's resources are the constant tables that it adds when it starts. Of two entries
// with one id, the one added later holds.
void AddResources(std::span<const StringResource> strings);
void AddResources(std::span<const ImageResource> images);

// Empty when the program has no such resource.
std::string LoadString(int id);
CBitmap LoadImage(int id);
Point GetHotSpot(int cursorId);
