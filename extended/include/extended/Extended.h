#pragma once

// The 80-bit extended arithmetic the program's numbers are defined in: a 64-bit significand,
// every operation rounded to nearest even. Everything that computes an angle, an elbow or a traced
// pixel goes through this type and these functions, and through nothing else.
//
// Where the compiler's long double is the x87 format (x86 with GCC or Clang, MinGW), Extended is
// long double, at no cost. Elsewhere (MSVC, AArch64, 32-bit ARM), or when TWOLINK_SOFT_EXTENDED is
// defined, it is SoftExtended, which gives the same values bit for bit in software.

#include "extended/Decimal.h"

#include <cfloat>
#include <cstdint>

#if LDBL_MANT_DIG == 64 && !defined(TWOLINK_SOFT_EXTENDED)
#define TWOLINK_EXTENDED_IS_NATIVE 1
#include "extended/NativeExtended.h"
#else
#define TWOLINK_EXTENDED_IS_NATIVE 0
#include "extended/SoftExtended.h"
#endif

// Doubles (the line tracer's slope, the words of extended/DoubleWord.h) are rounded to 64 bits at
// every operation, and nothing is kept wider than its type: on 32-bit x86 that takes SSE2.
static_assert(FLT_EVAL_METHOD == 0, "doubles must be evaluated as doubles (-msse2 -mfpmath=sse on x86)");

namespace twolink {

#if TWOLINK_EXTENDED_IS_NATIVE

using Extended = long double;

// Extended Sqrt(Extended), Atan2(Extended y, Extended x), Sin(Extended), Cos(Extended);
// long long RoundToEven(Extended) (ties to even: 275.5 gives 276, 124.5 gives 124);
// long long Truncate(Extended) (towards zero); TDecimal Decimal18(Extended).
using native::Atan2;
using native::Cos;
using native::Decimal18;
using native::RoundToEven;
using native::Sin;
using native::Sqrt;
using native::Truncate;

// pi held to the full 64-bit significand: 3.14159265358979323851...
constexpr Extended ExtendedPi() noexcept
{
    return native::ExtendedPi();
}

// +-significand * 2^exponent, exactly: for constants given by their bits.
constexpr Extended ExtendedFromBits(bool negative, std::uint64_t significand, int exponent) noexcept
{
    return native::FromBits(negative, significand, exponent);
}

// Conversions for tests and tools that hold values as long double: exact both ways on x86.
constexpr Extended ToExtended(long double value) noexcept
{
    return value;
}
constexpr long double ToLongDouble(Extended value) noexcept
{
    return value;
}

#else

using Extended = SoftExtended;

// The same functions are SoftExtended's: Sqrt, Atan2, Sin, Cos, RoundToEven, Truncate, Decimal18.

constexpr Extended ExtendedPi() noexcept
{
    return SoftExtendedPi();
}

constexpr Extended ExtendedFromBits(bool negative, std::uint64_t significand, int exponent) noexcept
{
    return SoftExtended::FromBits(negative, significand, exponent);
}

inline Extended ToExtended(long double value) noexcept
{
    return SoftExtended::FromLongDouble(value);
}
inline long double ToLongDouble(const Extended& value) noexcept
{
    return value.ToLongDouble();
}

#endif

} // namespace twolink
