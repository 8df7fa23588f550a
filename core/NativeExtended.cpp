#include "core/NativeExtended.h"

#include <cassert>
#include <cfloat>
#include <charconv>
#include <cstdlib>

#if LDBL_MANT_DIG == 64
#include "WordArithmetic.h"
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

using doubleword::TDoubleWord;
using doubleword::TExtendedWord;

// x exactly as a double word, for x from 2^-400 to 2^400 in size: its nearest double and the
// rest, which has at most 11 bits.
std::optional<TDoubleWord> DoubleWordOf(long double x)
{
    const long double size = std::fabs(x);
    if (!(size >= 0x1p-400L && size <= 0x1p400L))
        return std::nullopt;
    const double hi = static_cast<double>(x);
    return TDoubleWord { hi, static_cast<double>(x - hi) };
}

// A double-word result rounded in x87 (the sum of its two parts, exactly as a word), where its
// relative error, below 2^bound, cannot change the rounding.
std::optional<long double> Rounded(TDoubleWord w, int bound)
{
    return doubleword::Rounded(doubleword::TwoSum<long double>(w.Hi, w.Lo), bound);
}

// The first stage that settles the rounding answers: double words (fast), then x87 words (within
// 2^-112). Where neither does, the x87 word's nearest value (within 2^-48 units of the correct
// rounding), or the C library's where the words do not reach; the program's own arguments never
// come to that (tests/reference/check_rounding).
struct TOutcome
{
    long double Value = 0;
    bool Settled = false;
};

TOutcome Settle(std::optional<long double> fast, const std::optional<TExtendedWord>& wide, long double library)
{
    if (fast)
        return { *fast, true };
    if (!wide)
        return { library, false };
    if (const std::optional<long double> rounded = doubleword::Rounded(*wide))
        return { *rounded, true };
    return { wide->Hi, false };
}

TOutcome Atan2Outcome(long double y, long double x)
{
    constexpr long double pi = ExtendedPi();
    if (y == 0 && !std::isnan(x))
        return { std::signbit(x) ? std::copysign(pi, y) : y, true };
    if (x == 0 && !std::isnan(y))
        return { std::copysign(pi / 2, y), true };
    std::optional<long double> fast;
    if (const auto wy = DoubleWordOf(y))
        if (const auto wx = DoubleWordOf(x))
            fast = Rounded(doubleword::Atan2(*wy, *wx), -79);
    if (fast)
        return { *fast, true };
    return Settle(fast, doubleword::Atan2(TExtendedWord { y, 0 }, TExtendedWord { x, 0 }), std::atan2(y, x));
}

struct TSineCosineOutcome
{
    TOutcome Sin;
    TOutcome Cos;
};

TSineCosineOutcome SineCosineOutcome(long double x)
{
    if (std::fabs(x) < 0x1p-8000L) // sin x is x and cos x is 1 to far more than 64 bits
        return { { x, true }, { 1, true } };
    std::optional<long double> sine;
    std::optional<long double> cosine;
    if (const auto w = DoubleWordOf(x))
        if (const auto both = doubleword::SinCos(*w)) {
            sine = Rounded(both->Sin, -89);
            cosine = Rounded(both->Cos, -89);
        }
    if (sine && cosine)
        return { { *sine, true }, { *cosine, true } };
    const auto wide = doubleword::SinCos(TExtendedWord { x, 0 });
    return { Settle(sine, wide ? std::optional(wide->Sin) : std::nullopt, std::sin(x)),
        Settle(cosine, wide ? std::optional(wide->Cos) : std::nullopt, std::cos(x)) };
}

// The tracers ask for the cosine and then the sine of the same angle: both come from one
// computation, kept for the next call.
const TSineCosineOutcome& SineAndCosine(long double x)
{
    thread_local long double last = 0;
    thread_local TSineCosineOutcome both = SineCosineOutcome(0);
    if (!(x == last && std::signbit(x) == std::signbit(last))) {
        last = x;
        both = SineCosineOutcome(x);
    }
    return both;
}

std::optional<long double> IfSettled(const TOutcome& outcome)
{
    return outcome.Settled ? std::optional(outcome.Value) : std::nullopt;
}

} // namespace

long double Atan2(long double y, long double x)
{
    return Atan2Outcome(y, x).Value;
}

long double Sin(long double x)
{
    return SineAndCosine(x).Sin.Value;
}

long double Cos(long double x)
{
    return SineAndCosine(x).Cos.Value;
}

std::optional<long double> SettledAtan2(long double y, long double x)
{
    return IfSettled(Atan2Outcome(y, x));
}

std::optional<long double> SettledSin(long double x)
{
    return IfSettled(SineAndCosine(x).Sin);
}

std::optional<long double> SettledCos(long double x)
{
    return IfSettled(SineAndCosine(x).Cos);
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
