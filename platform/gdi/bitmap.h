#pragma once

#include "platform/base/color.h"
#include "platform/base/geometry.h"

#include <vector>

// A picture as XPM text with one character a pixel, in "#RRGGBB" colours and "None".
using Xpm = const char* const*;

// Pixels in memory. Those of an icon or a cursor may be transparent.
class CBitmap {
public:
    // 0xAARRGGBB, where the alpha is 0 or 0xFF.
    using Pixel = std::uint32_t;

    CBitmap() = default;
    explicit CBitmap(Size size, COLORREF fill = kBlack);
    static CBitmap FromXpm(Xpm xpm);

    // A copy in which the stock light grey, white and dark grey have become the three colours.
    CBitmap Recolored(COLORREF face, COLORREF highlight, COLORREF shadow) const;

    bool IsEmpty() const { return m_pixels.empty(); }
    Size GetSize() const { return m_size; }
    Rect Bounds() const { return Rect::At({}, m_size); }
    COLORREF GetPixel(Point point) const;
    bool operator==(const CBitmap&) const = default;

    Pixel* Row(int y) { return m_pixels.data() + std::ptrdiff_t{y} * m_size.width; }
    const Pixel* Row(int y) const { return m_pixels.data() + std::ptrdiff_t{y} * m_size.width; }

    static constexpr Pixel ToPixel(COLORREF color) { return 0xFF000000 | SwapRedAndBlue(color); }

private:
    static constexpr std::uint32_t SwapRedAndBlue(std::uint32_t value)
    {
        return (value & 0xFF) << 16 | (value & 0xFF00) | (value >> 16 & 0xFF);
    }

    Size m_size;
    std::vector<Pixel> m_pixels;
};
