#pragma once

#include "platform/gdi/dc.h"
#include "protocol/color_scheme.h"

#include <gmock/gmock.h>
#include <map>
#include <string>

// Colours that no picture has, so that one left unchanged shows.
constexpr ColorScheme kScheme{Rgb(10, 20, 30), Rgb(40, 50, 60), Rgb(70, 80, 90)};
constexpr COLORREF kUntouched = Rgb(1, 2, 3);

using Rows = std::vector<std::string>;

// A block as text: . face, o highlight, + shadow, # black, C cyan, a blank where nothing was drawn.
inline Rows Pixels(const CBitmap& bitmap, Rect block)
{
    static const std::map<COLORREF, char> kLetters{{kScheme.face, '.'},   {kScheme.highlight, 'o'},
                                                   {kScheme.shadow, '+'}, {kBlack, '#'},
                                                   {kCyan, 'C'},          {kUntouched, ' '}};
    Rows rows;
    for (int y = block.top; y < block.bottom; ++y) {
        rows.emplace_back();
        for (int x = block.left; x < block.right; ++x) {
            const auto letter = kLetters.find(bitmap.GetPixel({x, y}));
            rows.back() += letter == kLetters.end() ? '?' : letter->second;
        }
    }
    return rows;
}

inline Rows Pixels(const CBitmap& bitmap)
{
    return Pixels(bitmap, bitmap.Bounds());
}

// What `draw(dc)` leaves on a fresh bitmap.
template <class Draw>
CBitmap Drawn(Size size, Draw draw)
{
    CBitmap bitmap(size, kUntouched);
    CDC dc(bitmap);
    draw(dc);
    return bitmap;
}
