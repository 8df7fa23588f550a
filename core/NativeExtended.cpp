#include "core/NativeExtended.h"

#include <cassert>
#include <cfloat>
#include <charconv>
#include <cstdlib>

#if LDBL_MANT_DIG == 64
#include "core/DoubleWord.h"

#include <optional>
#endif

namespace twolink::native {

TDecimal Decimal18(long double x)
{
    // d.ddddddddddddddddde+XXXXX
    char buf[40];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 17);
    assert(ec == std::errc {});
    TDecimal result;
    const char* p = buf;
    result.Negative = *p == '-';
    if (result.Negative)
        ++p;
    int count = 0;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.')
            result.Digits[count++] = *p - '0';
    assert(count == 18 && p < end);
    std::from_chars(p + (p[1] == '+' ? 2 : 1), end, result.Exponent);
    return result;
}

#if LDBL_MANT_DIG == 64

namespace {

using doubleword::TExtendedWord;

// The word w rounded to nearest, when an error of 2^-112 of it could not change the rounding;
// nothing otherwise. w.Hi is already w rounded to nearest, but for a tie, and for a power of two
// with w.Lo of the other sign, where the next number towards zero is only half a unit away.
std::optional<long double> Rounded(TExtendedWord w)
{
    if (w.Lo == 0)
        return w.Hi;
    const int exponent = std::ilogb(w.Hi);
    long double half = std::ldexp(1.0L, exponent - 64);
    const bool below = std::fabs(w.Hi) == std::ldexp(1.0L, exponent) && std::signbit(w.Lo) != std::signbit(w.Hi);
    if (below)
        half /= 2;
    const long double beyond = std::fabs(w.Lo) - half;
    if (std::fabs(beyond) < std::ldexp(std::fabs(w.Hi), -112))
        return std::nullopt;
    if (beyond < 0)
        return w.Hi;
    return w.Hi + std::copysign(2 * half, w.Lo);
}

// The rounded word, or its nearest value where it is in doubt: then still within 2^-48 units of
// the correct rounding. The program never meets such a case (tests/reference/prove_rounding).
long double Nearest(TExtendedWord w)
{
    const std::optional<long double> rounded = Rounded(w);
    return rounded ? *rounded : w.Hi;
}

} // namespace

long double Atan2(long double y, long double x)
{
    constexpr long double pi = ExtendedPi();
    if (y == 0 && !std::isnan(x))
        return std::signbit(x) ? std::copysign(pi, y) : y;
    if (x == 0 && !std::isnan(y))
        return std::copysign(pi / 2, y);
    if (const std::optional<TExtendedWord> angle = doubleword::Atan2(TExtendedWord { y, 0 }, TExtendedWord { x, 0 }))
        return Nearest(*angle);
    return std::atan2(y, x);
}

long double Sin(long double x)
{
    if (x == 0)
        return x;
    if (std::fabs(x) < 0x1p-8000L) // sin x is x to far more than 64 bits
        return x;
    if (const auto both = doubleword::SinCos(TExtendedWord { x, 0 }))
        return Nearest(both->Sin);
    return std::sin(x);
}

long double Cos(long double x)
{
    if (std::fabs(x) < 0x1p-8000L)
        return 1;
    if (const auto both = doubleword::SinCos(TExtendedWord { x, 0 }))
        return Nearest(both->Cos);
    return std::cos(x);
}

#else

// Not the x87 results here; tests and tools still compare against them where they are.
long double Atan2(long double y, long double x)
{
    return std::atan2(y, x);
}

long double Sin(long double x)
{
    return std::sin(x);
}

long double Cos(long double x)
{
    return std::cos(x);
}

#endif

} // namespace twolink::native
