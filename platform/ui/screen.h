#pragma once

#include "platform/base/geometry.h"

class CWnd;

constexpr int SM_CYCURSOR = 32;

Size GetScreenSize();
// The part of the main screen that the desktop's own bars leave free.
Rect GetWorkArea();
Point GetCursorPos();
// Where the cursor was when the program last heard of it; asks nobody.
Point GetMessagePos();
// The program's own top-level window that the cursor is over, or null.
CWnd* GetWindowUnderCursor();
// Shows a two-pixel ring just outside the rectangle; a second call with the same one takes it away.
void InvertScreenFrame(Rect rect);
