/*
 * Groups a panel's three colors, comparable as a whole, with a system-colored set.
 */
#pragma once

#include "platform/base/color.h"

struct ColorScheme {
    COLORREF face;
    COLORREF highlight;
    COLORREF shadow;

    bool operator==(const ColorScheme&) const = default;
};

constexpr ColorScheme kSystemColors{COLOR_BTNFACE, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
