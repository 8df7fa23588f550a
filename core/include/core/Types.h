#pragma once

#include <cstdint>

namespace twolink {

// Pixel coordinates in the drawing area: origin top-left, Y growing downwards.
struct TPoint
{
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// A traced pixel. Wider than TPoint: an arc around a far-off centre may leave the 32-bit range.
struct TPixel
{
    long long X = 0;
    long long Y = 0;
    friend bool operator==(const TPixel&, const TPixel&) = default;
};

// 24-bit colour held as $00BBGGRR.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clLime = 0x00FF00;

constexpr TColor RGB(unsigned r, unsigned g, unsigned b)
{
    return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16;
}

} // namespace twolink
