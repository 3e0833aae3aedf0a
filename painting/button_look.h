#pragma once

#include "platform/base/color.h"
#include "platform/base/geometry.h"

// One glyph cell, which is also the smallest button.
constexpr Size kGlyphSize{21, 13};

struct ButtonColors {
    COLORREF face;
    COLORREF highlight;
    COLORREF shadow;
    COLORREF frame;

    bool operator==(const ButtonColors&) const = default;
};

// All that the bitmaps of a button size are built from.
struct ButtonLook {
    Size size;
    ButtonColors colors;

    bool operator==(const ButtonLook&) const = default;
};
