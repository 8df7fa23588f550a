// The word arithmetic in the x87 format, for the native extended type's atan2, sin and cos: the
// same algorithms as in double words (WordArithmetic.h), with about 128 bits.
#include "extended/DoubleWord.h"

#if LDBL_MANT_DIG == 64

#include "FloatBits.h"
#include "WordArithmetic.h"

namespace twolink::doubleword {

#include "ExtendedWordTables.inc"

template <> struct TConstants<long double>
{
    static constexpr TExtendedWord HalfPi { 0xC90FDAA22168C235p-63L, -0xECE675D1FC8F8CBBp-129L };
    static constexpr TExtendedWord Pi { 0xC90FDAA22168C235p-62L, -0xECE675D1FC8F8CBBp-128L };
    static constexpr std::array<long double, 5> HalfPiParts { 0xC90FDAA22168C235p-63L,
        -0xECE675D1FC8F8CBBp-129L, -0xB7ED8FBBACC19C60p-194L, 0x82EFA98EC4E6C894p-261L,
        0xA5043CC71A026EF8p-326L };
    static constexpr long double TwoOverPi = 0xA2F9836E4E44152Ap-64L;
    static constexpr long double SmallestReduced = 0x1p-160L;
    static constexpr std::array<TExtendedWord, 6> SineSeries { {
        { -0xAAAAAAAAAAAAAAABp-66L, 0xAAAAAAAAAAAAAAABp-131L },
        { 0x8888888888888889p-70L, -0xEEEEEEEEEEEEEEEFp-135L },
        { -0xD00D00D00D00D00Dp-76L, -0xD00D00D00D00D00Dp-148L },
        { 0xB8EF1D2AB6399C7Dp-82L, 0xAC1C88E500171DE4p-147L },
        { -0xD7322B3FAA271C7Fp-89L, -0xE8FC9706FB8E3C40p-155L },
        { 0xB092309D43684BE5p-96L, 0xE0CC748EBDA134EDp-163L },
    } };
    static constexpr std::array<TExtendedWord, 7> CosineSeries { {
        { -0x8000000000000000p-64L, 0.0L },
        { 0xAAAAAAAAAAAAAAABp-68L, -0xAAAAAAAAAAAAAAABp-133L },
        { -0xB60B60B60B60B60Bp-73L, -0xC16C16C16C16C16Cp-138L },
        { 0xD00D00D00D00D00Dp-79L, 0xD00D00D00D00D00Dp-151L },
        { -0x93F27DBBC4FAE397p-85L, -0xF016D3EA6678E4B6p-150L },
        { 0x8F76C77FC6C4BDAAp-92L, 0x9B530F59FD097D80p-158L },
        { -0xC9CBA54603E4E906p-100L, 0xA41D7440B8362AE6p-166L },
    } };
    static constexpr std::array<TExtendedWord, 7> ArcTangentSeries { {
        { -0xAAAAAAAAAAAAAAABp-65L, 0xAAAAAAAAAAAAAAABp-130L },
        { 0xCCCCCCCCCCCCCCCDp-66L, -0xCCCCCCCCCCCCCCCDp-132L },
        { -0x9249249249249249p-66L, -0x9249249249249249p-132L },
        { 0xE38E38E38E38E38Ep-67L, 0xE38E38E38E38E38Ep-133L },
        { -0xBA2E8BA2E8BA2E8Cp-67L, 0xBA2E8BA2E8BA2E8Cp-132L },
        { 0x9D89D89D89D89D8Ap-67L, -0x9D89D89D89D89D8Ap-133L },
        { -0x8888888888888889p-67L, 0xEEEEEEEEEEEEEEEFp-132L },
    } };
    static constexpr const TExtendedSineTable& SineTable = ExtendedSineTable;
    static constexpr const TExtendedSineTable& CosineTable = ExtendedCosineTable;
};

namespace {

// atan(t) for t in [0, 1]: atan(c) from the table for the nearest c = i / 128, plus atan(d) for
// d = (t - c) / (1 + t c), |d| <= 1/256, by its series, all in words (Horner's rule on d^2).
//
// The error, relative to atan(t): t - c is exact, the quotient d within 24u^2 (16u^2, and the
// product and sum it divides by). The series stops before d^17/17, below 2^-132 of d; each step
// adds at most 8u^2, scaled down by d^2 <= 2^-16 after the first, so atan(d) is within 45u^2. For
// c >= 1/128, atan(c) >= 2 |atan(d)|, so adding atan(c) (within u^2) keeps that below 3 * 46u^2
// + 3u^2 of the sum. The reflections add 6u^2: below 2^-119 in all.
TExtendedWord ArcTangent(TExtendedWord t)
{
    using C = TConstants<long double>;
    const int i = static_cast<int>(NearestInteger(t.Hi * 128));
    TExtendedWord d = t;
    if (i != 0) {
        const long double c = static_cast<long double>(i) / 128;
        const TExtendedWord numerator = TwoSum(t.Hi - c, t.Lo);
        d = Divide(numerator, Add(Multiply(t, c), 1.0L));
    }
    const TExtendedWord z = Multiply(d, d);
    TExtendedWord series = C::ArcTangentSeries.back();
    for (std::size_t k = C::ArcTangentSeries.size() - 1; k-- > 0;)
        series = Add(C::ArcTangentSeries[k], Multiply(z, series));
    series = Add(d, Multiply(Multiply(d, z), series));
    return i == 0 ? series : Add(ExtendedArcTangentTable[static_cast<std::size_t>(i)], series);
}

bool InRange(long double x)
{
    const long double size = std::fabs(x);
    return size >= 0x1p-8000L && size <= 0x1p8000L;
}

#include "TwoOverPiBits.inc"

// sin and cos of x for 2^32 <= |x| < 2^16384 (Payne and Hanek's reduction): x = m 2^k with m the
// 64-bit significand, and x 2/pi mod 4 from m times the 14 words of 2/pi that reach below the
// point (the words before give multiples of 4), in integers, with F >= 415 bits after the point.
// The tail of 2/pi left out adds less than 2^(64 - F), so where the fraction's leading bit is
// 2^(lead - F), its relative error is below 2^(64 - lead), and its 128 bits taken add 2^-127: for
// lead >= 200, that is a fraction above 2^-246, the reduced argument is within 2^-126 of itself
// and the results within 2^-112. Nothing for a fraction below that, which the nearest cases
// tst_extended tries (near 2^-64) are far from.
std::optional<TSineCosine<long double>> LargeSineCosine(long double x)
{
    constexpr std::size_t words = 14;
    constexpr std::size_t limbs = words + 2; // the product, least significant limb first
    const int k = floatbits::Exponent(x) - 63;
    const std::size_t first = k >= 2 ? static_cast<std::size_t>((k - 2) / 32) : 0;
    const int fraction = 32 * static_cast<int>(first + words) - k; // bits after the point
    const std::uint64_t significand = floatbits::X87Of(x).Significand;
    const std::array<std::uint64_t, 2> m { significand & 0xffffffffu, significand >> 32 };
    std::array<std::uint32_t, limbs> product {};
    for (std::size_t a = 0; a < m.size(); ++a) {
        std::uint64_t carry = 0;
        for (std::size_t b = 0; b < words; ++b) {
            // At most (2^32 - 1)^2 + 2 (2^32 - 1) = 2^64 - 1.
            const std::uint64_t t = m[a] * TwoOverPiBits[first + words - 1 - b] + product[a + b] + carry;
            product[a + b] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        product[a + words] = static_cast<std::uint32_t>(carry);
    }
    const auto bit = [](const std::array<std::uint32_t, limbs>& p, int b) {
        return static_cast<int>(p[static_cast<std::size_t>(b / 32)] >> (b % 32) & 1);
    };
    int quadrant = bit(product, fraction + 1) * 2 + bit(product, fraction);
    // A fraction of a half or more is taken as its difference from the next whole number: its
    // lower bits are then those of the product's negation.
    const bool upper = bit(product, fraction - 1) != 0;
    std::array<std::uint32_t, limbs> rest = product;
    if (upper) {
        ++quadrant;
        std::uint64_t carry = 1;
        for (std::uint32_t& limb : rest) {
            const std::uint64_t v = static_cast<std::uint64_t>(static_cast<std::uint32_t>(~limb)) + carry;
            limb = static_cast<std::uint32_t>(v);
            carry = v >> 32;
        }
    }
    int lead = fraction - 1;
    while (lead >= 0 && bit(rest, lead) == 0)
        --lead;
    if (lead < 200)
        return std::nullopt;
    std::uint64_t top = 0;
    std::uint64_t next = 0;
    for (int b = lead; b > lead - 64; --b)
        top = top << 1 | static_cast<std::uint64_t>(bit(rest, b));
    for (int b = lead - 64; b > lead - 128; --b)
        next = next << 1 | static_cast<std::uint64_t>(bit(rest, b));
    // The fraction's size: top 2^(lead - 63 - fraction) + next 2^(lead - 127 - fraction).
    TExtendedWord f
        = FastTwoSum(static_cast<long double>(top) * floatbits::PowerOfTwoX87(lead - 63 - fraction),
            static_cast<long double>(next) * floatbits::PowerOfTwoX87(lead - 127 - fraction));
    if (upper)
        f = Negated(f);
    const TSineCosine<long double> s = SineCosineReduced(Multiply(f, TConstants<long double>::HalfPi));
    TSineCosine<long double> turned;
    switch (quadrant & 3) {
    case 0:
        turned = s;
        break;
    case 1:
        turned = { s.Cos, Negated(s.Sin) };
        break;
    case 2:
        turned = { Negated(s.Sin), Negated(s.Cos) };
        break;
    default:
        turned = { Negated(s.Cos), s.Sin };
        break;
    }
    if (x < 0)
        turned.Sin = Negated(turned.Sin);
    return turned;
}

} // namespace

std::optional<TExtendedWord> Atan2(TExtendedWord y, TExtendedWord x) noexcept
{
    if (!InRange(y.Hi) || !InRange(x.Hi))
        return std::nullopt;
    return ReflectedAtan2(y, x, [](TExtendedWord n, TExtendedWord m) { return ArcTangent(Divide(n, m)); });
}

std::optional<TSineCosine<long double>> SinCos(TExtendedWord x) noexcept
{
    const long double size = std::fabs(x.Hi);
    if (size >= 0x1p32L && size <= LDBL_MAX && x.Lo == 0)
        return LargeSineCosine(x.Hi);
    if (!InRange(x.Hi))
        return std::nullopt;
    return SineCosine(x);
}

std::optional<long double> Rounded(TExtendedWord w, int bound) noexcept
{
    if (w.Lo == 0)
        return w.Hi;
    // Read from the bits: half a unit of w.Hi's last place, or a quarter where w.Hi is a power of
    // two and w.Lo takes w below it, where the units are half as large.
    const int exponent = floatbits::Exponent(w.Hi);
    long double half = floatbits::PowerOfTwoX87(exponent - 64);
    const bool powerOfTwo = floatbits::X87Of(w.Hi).Significand == std::uint64_t(1) << 63;
    const bool negativeHi = w.Hi < 0;
    const bool negativeLo = w.Lo < 0;
    if (powerOfTwo && negativeHi != negativeLo)
        half /= 2;
    const long double beyond = std::fabs(w.Lo) - half;
    if (std::fabs(beyond) < std::fabs(w.Hi) * floatbits::PowerOfTwoX87(bound))
        return std::nullopt;
    if (beyond < 0)
        return w.Hi;
    return w.Hi + (negativeLo ? -2 * half : 2 * half);
}

} // namespace twolink::doubleword

#endif
