#include "extended/NativeExtended.h"

#include <cassert>
#include <cfloat>
#include <charconv>
#include <cstdlib>

#if LDBL_MANT_DIG == 64
#include "FloatBits.h"
#include "WordArithmetic.h"

#include <limits>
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

// x exactly as a double word, for x from 2^-400 to 2^400 in size (read from its bits): its nearest
// double and the rest, which has at most 11 bits.
std::optional<TDoubleWord> DoubleWordOf(long double x)
{
    const floatbits::TX87 bits = floatbits::X87Of(x);
    const int exponent = (bits.SignExponent & 0x7fff) - 16383;
    if (!(exponent >= -400 && exponent < 400))
        return std::nullopt;
    return doubleword::FromSignificand((bits.SignExponent & 0x8000) != 0, bits.Significand, exponent - 63);
}

// A double-word result rounded to 64 bits from its bits, where its relative error, if at most
// 2^-(64 + doubt) (so below 2^-doubt units of the 64th bit), cannot change the rounding.
std::optional<long double> Rounded(TDoubleWord w, int doubt)
{
    const std::optional<doubleword::TBits64> bits
        = doubleword::RoundedTo64Bits(w.Hi, w.Lo, floatbits::PowerOfTwo(-doubt));
    if (!bits)
        return std::nullopt;
    const auto signExponent
        = static_cast<std::uint16_t>((bits->Negative ? 0x8000 : 0) | (bits->Exponent + 63 + 16383));
    return floatbits::FromX87({ bits->Significand, signExponent });
}

// The first stage that settles the rounding answers: double words (fast), then x87 words (within
// 2^-112). Where neither does, the x87 word's nearest value (within 2^-48 units of the correct
// rounding); the program's own arguments never come to that (tests/reference/check_rounding).
struct TOutcome
{
    long double Value = 0;
    bool Settled = false;
};

TOutcome Settle(std::optional<long double> fast, const std::optional<TExtendedWord>& wide)
{
    if (fast)
        return { *fast, true };
    if (!wide) // not for a finite argument: the words reach every one
        return { std::numeric_limits<long double>::quiet_NaN(), false };
    if (const std::optional<long double> rounded = doubleword::Rounded(*wide))
        return { *rounded, true };
    return { wide->Hi, false };
}

// v times 2^-exponent, exactly where the result is normal, in two steps, each a power of two the
// format holds.
long double Scaled(long double v, int exponent)
{
    const int half = exponent / 2;
    return v * floatbits::PowerOfTwoX87(-half) * floatbits::PowerOfTwoX87(half - exponent);
}

// atan2 where the words do not reach: infinities, NaNs, and values beyond 2^-8000 to 2^8000 in
// size, which are scaled by a common power of two into that range, unless one is below 2^-7900 of
// the other. Then the angle is y / x, +-pi or +-pi/2 to far more than 64 bits, and y / x or that
// constant rounded is the correct rounding: y / x, a quotient of 64-bit numbers, is never a
// midpoint nor within 2^-130 of one, and pi and pi/2 are more than a quarter unit from one.
TOutcome OutsideAtan2(long double y, long double x)
{
    constexpr long double pi = ExtendedPi();
    constexpr long double threeQuarterPi = 0x96CBE3F9990E91A8p-62L;
    if (std::isnan(y) || std::isnan(x))
        return { y + x, true };
    if (std::isinf(y)) {
        const long double angle = std::isinf(x) ? (x > 0 ? pi / 4 : threeQuarterPi) : pi / 2;
        return { std::copysign(angle, y), true };
    }
    if (std::isinf(x))
        return { x > 0 ? std::copysign(0.0L, y) : std::copysign(pi, y), true };
    const long double sizeY = std::fabs(y);
    const long double sizeX = std::fabs(x);
    const long double larger = sizeY > sizeX ? sizeY : sizeX;
    const long double smaller = sizeY > sizeX ? sizeX : sizeY;
    if (smaller * 0x1p7900L < larger) {
        if (sizeY < sizeX)
            return { x > 0 ? y / x : std::copysign(pi, y), true };
        return { std::copysign(pi / 2, y), true };
    }
    // The larger, made normal if it is not, then scaled into [1, 2).
    const long double lift = larger < 0x1p-16000L ? 0x1p16000L : 1.0L;
    const int exponent = floatbits::Exponent(larger * lift);
    const long double sy = Scaled(y * lift, exponent);
    const long double sx = Scaled(x * lift, exponent);
    return Settle(std::nullopt, doubleword::Atan2(TExtendedWord { sy, 0 }, TExtendedWord { sx, 0 }));
}

TOutcome Atan2Outcome(long double y, long double x)
{
    constexpr long double pi = ExtendedPi();
    if (y == 0 && !std::isnan(x))
        return { std::signbit(x) ? std::copysign(pi, y) : y, true };
    if (x == 0 && !std::isnan(y))
        return { std::copysign(pi / 2, y), true };
    if (const auto wy = DoubleWordOf(y))
        if (const auto wx = DoubleWordOf(x))
            if (const std::optional<long double> fast = Rounded(doubleword::Atan2(*wy, *wx), 9))
                return { *fast, true };
    const auto wide = doubleword::Atan2(TExtendedWord { y, 0 }, TExtendedWord { x, 0 });
    return wide ? Settle(std::nullopt, wide) : OutsideAtan2(y, x);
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
    if (!std::isfinite(x))
        return { { x - x, true }, { x - x, true } };
    std::optional<long double> sine;
    std::optional<long double> cosine;
    if (const auto w = DoubleWordOf(x))
        if (const auto both = doubleword::SinCos(*w)) {
            sine = Rounded(both->Sin, 25);
            cosine = Rounded(both->Cos, 25);
        }
    if (sine && cosine)
        return { { *sine, true }, { *cosine, true } };
    const auto wide = doubleword::SinCos(TExtendedWord { x, 0 });
    return { Settle(sine, wide ? std::optional(wide->Sin) : std::nullopt),
        Settle(cosine, wide ? std::optional(wide->Cos) : std::nullopt) };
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

#endif

} // namespace twolink::native
