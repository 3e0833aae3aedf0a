#pragma once

#include "platform/ui/window.h"

// QVCCW is the LED slider. It is horizontal unless its style has SBS_VERT, and tells its parent of
// every gesture with WM_HSCROLL or WM_VSCROLL: SB_THUMBTRACK, and then SB_ENDSCROLL.

constexpr const char* kLedSliderClass = "QVLEDSlider";

constexpr int ScrollPosition(const Message& scroll)
{
    return static_cast<int>(scroll.lParam & 0xFFFF);
}

extern "C" {

void QVREGISTERLEDSLIDERCLASS();
void QVSETLEDSLIDERCTRLRANGE(CWnd& slider, int minimum, int maximum);
// How far an arrow key moves the position.
void QVSETLEDSLIDERCTRLSTEP(CWnd& slider, int step);
// A position outside the range is clamped.
void QVSETLEDSLIDERCTRLPOS(CWnd& slider, int position, bool redraw);
int QVGETLEDSLIDERCTRLPOS(const CWnd& slider);
void QVSETLEDSLIDERRULER(CWnd& slider, bool on);
}
