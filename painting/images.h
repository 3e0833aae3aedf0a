#pragma once

#include "platform/gdi/bitmap.h"

// The library's own pictures, kept apart from those of the program that links it.
enum class ControlBitmap {
    SmallLabels = 101,
    LargeLabels = 102,
    BottomBand = 103,
    PressedTopBand = 104,
    NormalTopBand = 105,
    Glyphs = 106,
};

CBitmap LoadControlBitmap(ControlBitmap id);
