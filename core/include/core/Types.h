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

// A 24-bit colour held as $00BBGGRR, red in the low byte: the reverse of QRgb's order, so a
// type of its own that neither converts to nor from a plain number (ToQRgb and FromQRgb do).
struct TColor
{
    std::uint32_t Value = 0;

    constexpr TColor() = default;
    constexpr explicit TColor(std::uint32_t bgr)
        : Value(bgr & 0xFFFFFF)
    {
    }
    friend constexpr bool operator==(TColor, TColor) = default;
};

inline constexpr TColor clBlack { 0x000000 };
inline constexpr TColor clWhite { 0xFFFFFF };
inline constexpr TColor clRed { 0x0000FF };
inline constexpr TColor clBlue { 0xFF0000 };
inline constexpr TColor clGreen { 0x008000 };
inline constexpr TColor clLime { 0x00FF00 };

constexpr TColor RGB(unsigned r, unsigned g, unsigned b)
{
    return TColor((r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16);
}

// What not-xor drawing leaves where `pen` goes over `screen`.
constexpr TColor NotXor(TColor screen, TColor pen)
{
    return TColor(~(screen.Value ^ pen.Value));
}

} // namespace twolink
