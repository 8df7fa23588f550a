/*
 * Defines the value types for points, colours and pointer events, header-only and cheap to copy,
 * and registers two of them with Qt's meta-type system so that a QVariant can carry them.
 */
#pragma once

#include <QFlags>
#include <QMetaType>
#include <cstdint>

namespace twolink {

// Pixel coordinates in the drawing area: origin top-left, Y growing downwards.
struct TPoint
{
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// 24-bit colour held as $00BBGGRR.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;
// Half intensity: full green, RGB(0, 255, 0), equals clLime instead.
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clLime = 0x00FF00;

constexpr TColor RGB(unsigned r, unsigned g, unsigned b)
{
    // Masking wraps instead of clamping, so 256 becomes 0. RGB(255, 128, 0) gives 0x0080FF.
    return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16;
}

// Modifier keys and mouse buttons held during a pointer event.
enum class ShiftKey : unsigned {
    ssShift = 1 << 0,
    ssAlt = 1 << 1,
    ssCtrl = 1 << 2,
    ssLeft = 1 << 3,
    ssRight = 1 << 4,
    ssMiddle = 1 << 5,
    ssDouble = 1 << 6,
};
// A scoped enum has no built-in |; the operators declared here make ssShift | ssLeft a TShiftState
// holding 9.
Q_DECLARE_FLAGS(TShiftState, ShiftKey)
Q_DECLARE_OPERATORS_FOR_FLAGS(TShiftState)

inline constexpr ShiftKey ssShift = ShiftKey::ssShift;
inline constexpr ShiftKey ssAlt = ShiftKey::ssAlt;
inline constexpr ShiftKey ssCtrl = ShiftKey::ssCtrl;
inline constexpr ShiftKey ssLeft = ShiftKey::ssLeft;
inline constexpr ShiftKey ssRight = ShiftKey::ssRight;
inline constexpr ShiftKey ssMiddle = ShiftKey::ssMiddle;
inline constexpr ShiftKey ssDouble = ShiftKey::ssDouble;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

} // namespace twolink

// Must stay outside the namespace, since the macro specialises a Qt template.
Q_DECLARE_METATYPE(twolink::TPoint)
Q_DECLARE_METATYPE(twolink::TShiftState)
