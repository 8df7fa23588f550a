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

// The rounded word, or its nearest value where it is in doubt: then still within 2^-48 units of
// the correct rounding. The program never meets such a case (tests/reference/check_rounding).
long double Nearest(TExtendedWord w)
{
    const std::optional<long double> rounded = doubleword::Rounded(w);
    return rounded ? *rounded : w.Hi;
}

// The tracers ask for the cosine and then the sine of the same angle: both come from one word
// computation, kept for the next call.
const std::optional<doubleword::TSineCosine<long double>>& SineAndCosine(long double x)
{
    thread_local long double last = 0;
    thread_local std::optional<doubleword::TSineCosine<long double>> both;
    if (x != last || !both) {
        last = x;
        both = doubleword::SinCos(TExtendedWord { x, 0 });
    }
    return both;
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
    if (const auto& both = SineAndCosine(x))
        return Nearest(both->Sin);
    return std::sin(x);
}

long double Cos(long double x)
{
    if (std::fabs(x) < 0x1p-8000L)
        return 1;
    if (const auto& both = SineAndCosine(x))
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
