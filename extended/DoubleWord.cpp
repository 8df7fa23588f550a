#include "extended/DoubleWord.h"

#include "FloatBits.h"
#include "WordArithmetic.h"

#include <cmath>

namespace twolink::doubleword {

#include "DoubleWordTables.inc"

template <> struct TConstants<double>
{
    static constexpr TDoubleWord HalfPi { 0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54 };
    static constexpr TDoubleWord Pi { 2 * HalfPi.Hi, 2 * HalfPi.Lo };
    static constexpr std::array<double, 5> HalfPiParts { 0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54,
        -0x1.f1976b7ed8fbcp-110, 0x1.4cf98e804177dp-164, 0x1.31d89cd9128a5p-218 };
    static constexpr double TwoOverPi = 0x1.45f306dc9c883p-1;
    static constexpr double SmallestReduced = 0x1p-130;
    static constexpr std::array<TDoubleWord, 6> SineSeries { {
        { -0x1.5555555555555p-3, -0x1.5555555555555p-57 },
        { 0x1.1111111111111p-7, 0x1.1111111111111p-63 },
        { -0x1.a01a01a01a01ap-13, -0x1.a01a01a01a01ap-73 },
        { 0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73 },
        { -0x1.ae64567f544e4p-26, 0x1.c062e06d1f209p-80 },
        { 0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87 },
    } };
    static constexpr std::array<TDoubleWord, 7> CosineSeries { {
        { -0x1.0000000000000p-1, 0x0p+0 },
        { 0x1.5555555555555p-5, 0x1.5555555555555p-59 },
        { -0x1.6c16c16c16c17p-10, 0x1.f49f49f49f49fp-65 },
        { 0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76 },
        { -0x1.27e4fb7789f5cp-22, -0x1.cbbc05b4fa99ap-76 },
        { 0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83 },
        { -0x1.93974a8c07c9dp-37, -0x1.05d6f8a2efd1fp-92 },
    } };
    // The series' further coefficients, 1/7! on and 1/6! on, as doubles: at most 2^-54 of the
    // result, they need no more than 53 bits (SineCosineReduced).
    static constexpr std::array<double, 3> SineTail { -1.0 / 5040, 1.0 / 362880, -1.0 / 39916800 };
    static constexpr std::array<double, 4> CosineTail { -1.0 / 720, 1.0 / 40320, -1.0 / 3628800,
        1.0 / 479001600 };
    static constexpr const TSineTable& SineTable = twolink::doubleword::SineTable;
    static constexpr const TSineTable& CosineTable = twolink::doubleword::CosineTable;
};

namespace {

// Multiply(x, c) for c = i / 1024 (i <= 1024): the same bits, but the factor, with at most 26 bits, is
// its own half in Dekker's splitting, so that only x.Hi is split.
TDoubleWord MultiplyByStep(TDoubleWord x, double c)
{
    const double p = x.Hi * c;
    constexpr double factor = 134217729.0; // 2^27 + 1
    const double t = factor * x.Hi;
    const double high = t - (t - x.Hi);
    const double low = x.Hi - high;
    return FastTwoSum(p, x.Lo * c + ((high * c - p) + low * c));
}

// atan(t) for t = n / m in [0, 1]: atan(c) from the table for the c = i / 1024 nearest n.Hi / m.Hi,
// plus atan(d) for d = (t - c) / (1 + t c) = (n - c m) / (m + c n), |d| <= 2^-11 (and 2^-50): one
// quotient in words, and the series after d in doubles.
//
// The error, relative to atan(t), with u = 2^-53: c m and c n are within 5u^2 of their sizes. The
// denominator has no cancellation (8u^2); the numerator is within 3u^2 of itself and 5u^2 c m in
// size, the quotient adds 19u^2, so d is within 30u^2 of itself and 5u^2 c of its value. For
// c >= 1/1024, atan(c) >= 2 |atan(d)| and atan(t) >= c/3, so that is 30u^2 + 15u^2 of atan(t), and
// |atan(d)| <= atan(t). The tail -d^3/3 + d^5/5 - d^7/7, at most 2^-23.58 of d, is summed in
// doubles from d.Hi and d.Lo to within 5u of it (d.Hi^2, d.Hi^3, the third, the sum, and d.Lo's
// share), so 2^-74.26 of d; the series stops before d^9/9, below 2^-91 of d. The sum with d adds
// 2u^2 and with atan(c) (within u^2) 3u^2: below 2^-74.2 in all. Where t is so small that d^3
// underflows, what is lost is below 2^-1074, far below that of t.
TDoubleWord ArcTangent(TDoubleWord n, TDoubleWord m)
{
    const double scaled = n.Hi / m.Hi * 1024;
    int i = static_cast<int>(scaled);
    if (scaled - i >= 0.5)
        ++i;
    TDoubleWord d;
    if (i == 0) {
        d = Divide(n, m);
    } else {
        const double c = i / 1024.0;
        d = Divide(Add(n, Negated(MultiplyByStep(m, c))), Add(m, MultiplyByStep(n, c)));
    }
    const double s = d.Hi * d.Hi;
    const double cube = d.Hi * s;
    const double tail = (cube * (s * (1.0 / 5 - s * (1.0 / 7))) - cube / 3) - s * d.Lo;
    const TDoubleWord series = Add(d, tail);
    return i == 0 ? series : Add(ArcTangentTable[static_cast<std::size_t>(i)], series);
}

} // namespace

TDoubleWord FromSignificand(bool negative, std::uint64_t significand, int exponent) noexcept
{
    // The top 53 bits and the last 11, each exact as a double (converted as signed numbers, which
    // x86-64 does in one instruction), then renormalised exactly.
    constexpr int lowBits = 11;
    const auto high = static_cast<double>(static_cast<std::int64_t>(significand >> lowBits));
    const auto low = static_cast<double>(static_cast<std::int64_t>(significand & ((1u << lowBits) - 1)));
    const TDoubleWord word
        = FastTwoSum(high * floatbits::PowerOfTwo(exponent + lowBits), low * floatbits::PowerOfTwo(exponent));
    return negative ? Negated(word) : word;
}

std::optional<TBits64> RoundedTo64Bits(double hi, double lo, double doubt) noexcept
{
    if (!std::isnormal(hi) || !std::isfinite(lo))
        return std::nullopt;
    const bool negative = hi < 0;
    if (negative) {
        hi = -hi;
        lo = -lo;
    }
    int exponent = floatbits::Exponent(hi); // hi is in [2^exponent, 2^(exponent + 1))
    if (exponent < -960 || exponent > 63)
        return std::nullopt;
    // Scaled up by the same power of two, both exactly: hi to a whole number in [2^63, 2^64) and a
    // multiple of 2^11 (its bits), lo to at most 2^10 either way.
    const std::uint64_t leading = floatbits::Significand(hi) << 11;
    const double rest = lo * floatbits::PowerOfTwo(63 - exponent);
    if (!(std::fabs(rest) <= 1024))
        return std::nullopt;
    double whole = static_cast<double>(static_cast<long long>(rest)); // towards zero, then down
    if (whole > rest)
        whole -= 1;
    // Exact, in [0, 1), except that a rest just below zero, smaller than 2^-53, rounds it to 1: the
    // value then lies that hair below the whole number above, which is what it rounds to.
    double fraction = rest - whole;
    if (fraction == 1) {
        whole += 1;
        fraction = 0;
    }
    std::uint64_t significand = leading + static_cast<std::uint64_t>(static_cast<std::int64_t>(whole));
    constexpr std::uint64_t top = std::uint64_t(1) << 63;
    if (significand < top) {
        // hi was a power of two and lo negative: the value lies in the binade below.
        const double twice = 2 * fraction;
        const double bit = twice >= 1 ? 1 : 0;
        significand = 2 * significand + static_cast<std::uint64_t>(bit);
        fraction = twice - bit;
        --exponent;
    }
    if (std::fabs(fraction - 0.5) < doubt)
        return std::nullopt;
    if (fraction > 0.5 && ++significand == 0) {
        significand = top;
        ++exponent;
    }
    return TBits64 { negative, significand, exponent - 63 };
}

TDoubleWord Atan2(TDoubleWord y, TDoubleWord x) noexcept
{
    return ReflectedAtan2(y, x, [](TDoubleWord n, TDoubleWord m) { return ArcTangent(n, m); });
}

std::optional<TSineCosine<double>> SinCos(TDoubleWord x) noexcept
{
    return SineCosine(x);
}

} // namespace twolink::doubleword
