#pragma once

#include "extended/Decimal.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>

// The extended-precision routines on the compiler's long double. They give the x87 results only
// where long double is the x87 format (LDBL_MANT_DIG == 64); extended/Extended.h decides.
namespace twolink::native {

inline long double Sqrt(long double x)
{
    return std::sqrt(x);
}

#if LDBL_MANT_DIG == 64
// Correctly rounded for every argument the program forms (and all but a few in 2^47 of the others,
// which are within 2^-48 units of the correct rounding): computed in double words, then where
// their rounding is in doubt in x87 words (extended/DoubleWord.h), with no C library function at all,
// since their results differ between libraries (MinGW's sinl near multiples of pi is a unit or
// more from glibc's, its fma not correctly rounded). Only where long double is the x87 format.
// The quick phase rounds the double word from its bits where it lies more than 2^-9 units of the
// last place (atan2, whose words are within 2^-74, measured 2^-75.1 by tst_extended) or 2^-25
// units (sin and cos, within 2^-90, measured 2^-102.8) from a midpoint; the others, about one in
// 250 for atan2 and one in 2^24 for sin and cos, go on to the x87 words.
long double Atan2(long double y, long double x);
long double Sin(long double x);
long double Cos(long double x);

// The same results where the word arithmetic settles their rounding, nothing where it stays in
// doubt (tests/reference/check_rounding).
std::optional<long double> SettledAtan2(long double y, long double x);
std::optional<long double> SettledSin(long double x);
std::optional<long double> SettledCos(long double x);
#endif

// Ties to even under the default rounding mode, which the program never changes. One store in
// that mode: rounding and then converting would switch the x87 control word twice a call, a slow
// instruction, and a band move rounds for every pixel.
inline long long RoundToEven(long double x)
{
    return std::llrint(x);
}

inline long long Truncate(long double x)
{
    return static_cast<long long>(x);
}

// x correctly rounded to 18 significant digits (ties to even).
TDecimal Decimal18(long double x);

// pi rounded to a 64-bit significand, as the x87 FLDPI instruction loads it:
// 0xC90FDAA22168C235 * 2^-62 = 3.14159265358979323851...
constexpr long double ExtendedPi()
{
    return 0x1.921FB54442D1846Ap+1L;
}

// +-significand * 2^exponent, exactly (where long double has 64 significand bits).
constexpr long double FromBits(bool negative, std::uint64_t significand, int exponent)
{
    long double value = static_cast<long double>(significand);
    for (; exponent > 0; --exponent)
        value *= 2;
    for (; exponent < 0; ++exponent)
        value /= 2;
    return negative ? -value : value;
}

} // namespace twolink::native
