#pragma once

#include <cstdint>

// 0x00BBGGRR.
using COLORREF = std::uint32_t;

constexpr COLORREF Rgb(int red, int green, int blue)
{
    return static_cast<COLORREF>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
}

constexpr COLORREF kBlack = Rgb(0, 0, 0);
constexpr COLORREF kWhite = Rgb(255, 255, 255);
constexpr COLORREF kLightGray = Rgb(192, 192, 192);
constexpr COLORREF kDarkGray = Rgb(128, 128, 128);
constexpr COLORREF kCyan = Rgb(0, 255, 255);
constexpr COLORREF kDarkCyan = Rgb(0, 128, 128);
constexpr COLORREF kMagenta = Rgb(255, 0, 255);
constexpr COLORREF kRed = Rgb(255, 0, 0);

// The system's button colours.
constexpr COLORREF COLOR_BTNFACE = kLightGray;
constexpr COLORREF COLOR_BTNHIGHLIGHT = kWhite;
constexpr COLORREF COLOR_BTNSHADOW = kDarkGray;
