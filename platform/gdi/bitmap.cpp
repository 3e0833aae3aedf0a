#include "platform/gdi/bitmap.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

CBitmap::CBitmap(Size size, COLORREF fill)
    : m_size{std::max(size.width, 0), std::max(size.height, 0)},
      m_pixels(static_cast<std::size_t>(m_size.width) * m_size.height, ToPixel(fill))
{
}

CBitmap CBitmap::FromXpm(Xpm xpm)
{
    Size size;
    int colors = 0;
    if (!xpm || std::sscanf(*xpm++, "%d %d %d", &size.width, &size.height, &colors) != 3)
        return {};

    std::array<Pixel, 256> palette{};
    for (; colors > 0; --colors, ++xpm)
        if (const char* hex = std::strchr(*xpm + 1, '#'))
            palette[static_cast<unsigned char>(**xpm)] = 0xFF000000 | std::strtoul(hex + 1, nullptr, 16);

    CBitmap bitmap(size);
    for (int y = 0; y < size.height; ++y)
        std::transform(xpm[y], xpm[y] + size.width, bitmap.Row(y),
                       [&](unsigned char c) { return palette[c]; });
    return bitmap;
}

CBitmap CBitmap::Recolored(COLORREF face, COLORREF highlight, COLORREF shadow) const
{
    CBitmap copy = *this;
    for (Pixel& pixel : copy.m_pixels) {
        if (pixel == ToPixel(kLightGray))
            pixel = ToPixel(face);
        else if (pixel == ToPixel(kWhite))
            pixel = ToPixel(highlight);
        else if (pixel == ToPixel(kDarkGray))
            pixel = ToPixel(shadow);
    }
    return copy;
}

COLORREF CBitmap::GetPixel(Point point) const
{
    return SwapRedAndBlue(Row(point.y)[point.x]);
}
