#pragma once

#include "platform/gdi/dc.h"
#include "protocol/color_scheme.h"

class CWnd;

// What gives panels and dialogs their look of hardware.

// A face raised by `bevel` pixels, with a rectangle engraved `inset` pixels from its edge, if any.
void DrawPanelFrame(CDC& dc, Rect rect, int bevel, int inset, const ColorScheme& scheme);
// The background of the players' dialogs: a flat panel frame in the system's colours.
void DrawDialogFrame(CDC& dc, Rect rect);
// A raised face inside a black outline.
void DrawFramedBox(CDC& dc, Rect rect, int bevel, const ColorScheme& scheme);
// A sunken frame. One wider than a pixel grows outwards.
void DrawGroove(CDC& dc, Rect rect, int width, const ColorScheme& scheme);
// Leaves out the rectangle's last column.
void FillPanelRect(CDC& dc, Rect rect, COLORREF color);
// A groove around a control; that of a group box runs through its caption.
void DrawControlFrame(CDC& dc, const CWnd& dialog, int id, const ColorScheme& scheme);
void DrawBlackFrame(CDC& dc, Rect rect);
