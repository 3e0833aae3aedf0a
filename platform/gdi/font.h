#pragma once

#include "platform/gdi/bitmap.h"

#include <string_view>

// Arial, by the height of its character cell. It costs nothing until text is measured or drawn.
struct CFont {
    int height = 13;
    bool underline = false;

    int GetAscent() const;
    Size GetTextExtent(std::string_view text) const;
    // The UTF-8 text in hard pixels on a transparent ground, cut off at `maxWidth`.
    CBitmap Render(std::string_view text, COLORREF color, int maxWidth) const;
};

// The font of dialogs and balloons.
constexpr CFont ANSI_VAR_FONT{14};
