#include "core/SoftExtended.h"

#include "core/DoubleWord.h"

#include <bit>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstring>

#if defined(TWOLINK_HAVE_QUADMATH) && LDBL_MANT_DIG != 113
#include <quadmath.h>
#endif

namespace twolink {

SoftExtended SoftExtended::FromLongDouble(long double value) noexcept
{
    SoftExtended result;
    TView out(result);
    mpfr_set_ld(out, value, MPFR_RNDN);
    result.Keep(out);
    return result;
}

long double SoftExtended::ToLongDouble() const noexcept
{
    return mpfr_get_ld(TView(*this), MPFR_RNDN);
}

namespace detail {

std::optional<SoftExtended> RoundedQuad(std::uint64_t high, std::uint64_t low) noexcept
{
    const bool negative = (high >> 63) != 0;
    const int biased = static_cast<int>((high >> 48) & 0x7FFF);
    if (biased == 0x7FFF)
        return std::nullopt;
    if (biased == 0) {
        if ((high << 16) == 0 && low == 0)
            return negative ? -SoftExtended(0) : SoftExtended(0);
        return std::nullopt;
    }
    // 1.f with 112 fraction bits: the leading 64 bits, then the 49 that are rounded away.
    std::uint64_t leading
        = std::uint64_t(1) << 63 | (high & ((std::uint64_t(1) << 48) - 1)) << 15 | low >> 49;
    const std::uint64_t rest = low & ((std::uint64_t(1) << 49) - 1);
    constexpr std::uint64_t half = std::uint64_t(1) << 48;
    constexpr std::uint64_t doubt = std::uint64_t(1) << 12;
    if (rest > half - doubt && rest < half + doubt)
        return std::nullopt;
    int exponent = biased - 16383 - 63;
    if (rest > half) {
        if (leading == ~std::uint64_t(0)) {
            leading = std::uint64_t(1) << 63;
            ++exponent;
        } else {
            ++leading;
        }
    }
    return SoftExtended::FromBits(negative, leading, exponent);
}

std::optional<SoftExtended> RoundedDoubleWord(double hi, double lo) noexcept
{
    if (!std::isnormal(hi) || !std::isfinite(lo))
        return std::nullopt;
    const bool negative = hi < 0;
    if (negative) {
        hi = -hi;
        lo = -lo;
    }
    int exponent = std::ilogb(hi); // hi is in [2^exponent, 2^(exponent + 1))
    if (exponent < -960 || exponent > 63)
        return std::nullopt;
    // Scaled up by the same power of two, both exactly: hi to a whole number in [2^63, 2^64) and a
    // multiple of 2^11, lo to at most 2^10 either way.
    const auto leading = static_cast<std::uint64_t>(std::ldexp(hi, 63 - exponent));
    const double rest = std::ldexp(lo, 63 - exponent);
    if (!(std::fabs(rest) <= 1024))
        return std::nullopt;
    double whole = std::floor(rest);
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
        const double bit = std::floor(twice);
        significand = 2 * significand + static_cast<std::uint64_t>(bit);
        fraction = twice - bit;
        --exponent;
    }
    constexpr double doubt = 0x1p-12;
    if (std::fabs(fraction - 0.5) < doubt)
        return std::nullopt;
    if (fraction > 0.5 && ++significand == 0) {
        significand = top;
        ++exponent;
    }
    return SoftExtended::FromBits(negative, significand, exponent - 63);
}

} // namespace detail

namespace {

// Exact, for values from 2^-400 to 2^400 in size; nothing for others.
std::optional<doubleword::TDoubleWord> DoubleWord(const SoftExtended& x)
{
    if (!x.IsFinite())
        return std::nullopt;
    const SoftExtended::TBits bits = x.Bits();
    if (bits.significand == 0 || bits.exponent < -463 || bits.exponent > 336)
        return std::nullopt;
    return doubleword::FromSignificand(bits.negative, bits.significand, bits.exponent);
}

#if LDBL_MANT_DIG == 113
#define TWOLINK_QUAD_FUNCTIONS 1
using TQuad = long double;
TQuad QuadAtan2(TQuad y, TQuad x)
{
    return std::atan2(y, x);
}
TQuad QuadSin(TQuad x)
{
    return std::sin(x);
}
TQuad QuadCos(TQuad x)
{
    return std::cos(x);
}
TQuad QuadScaled(TQuad x, int exponent)
{
    return std::ldexp(x, exponent);
}
#elif defined(TWOLINK_HAVE_QUADMATH)
#define TWOLINK_QUAD_FUNCTIONS 1
using TQuad = __float128;
TQuad QuadAtan2(TQuad y, TQuad x)
{
    return atan2q(y, x);
}
TQuad QuadSin(TQuad x)
{
    return sinq(x);
}
TQuad QuadCos(TQuad x)
{
    return cosq(x);
}
TQuad QuadScaled(TQuad x, int exponent)
{
    return ldexpq(x, exponent);
}
#endif

#ifdef TWOLINK_QUAD_FUNCTIONS
static_assert(sizeof(TQuad) == 16 && std::endian::native == std::endian::little);

// Exact: 64 significand bits fit in 113. ASSUMPTION: x is finite.
TQuad Quad(const SoftExtended& x)
{
    const SoftExtended::TBits bits = x.Bits();
    const TQuad magnitude = QuadScaled(static_cast<TQuad>(bits.significand), bits.exponent);
    return bits.negative ? -magnitude : magnitude;
}

// The functions' binary128 results are within a few units of the last place (glibc's and
// libquadmath's measured bounds are 1 to 3), far inside RoundedQuad's 2^12.
std::optional<SoftExtended> Rounded(TQuad q)
{
    std::uint64_t words[2];
    std::memcpy(words, &q, sizeof words);
    return detail::RoundedQuad(words[1], words[0]);
}

// Far from both ends of binary128's exponent range, where the conversion could not be exact.
bool QuadRange(const SoftExtended& x)
{
    const int exponent = x.Bits().exponent;
    return x.IsFinite() && exponent > -16000 && exponent < 16000;
}
#endif

} // namespace

SoftExtended Atan2(const SoftExtended& y, const SoftExtended& x) noexcept
{
    // Double words are the fastest way there (the arm takes two angles a move); the quad library
    // and then MPFR answer what they leave in doubt.
    if (const auto wy = DoubleWord(y))
        if (const auto wx = DoubleWord(x)) {
            const doubleword::TDoubleWord angle = doubleword::Atan2(*wy, *wx);
            if (const std::optional<SoftExtended> result = detail::RoundedDoubleWord(angle.Hi, angle.Lo))
                return *result;
        }
#ifdef TWOLINK_QUAD_FUNCTIONS
    if (QuadRange(y) && QuadRange(x))
        if (const std::optional<SoftExtended> result = Rounded(QuadAtan2(Quad(y), Quad(x))))
            return *result;
#endif
    return SoftExtended::Compute<mpfr_atan2>(y, x);
}

SoftExtended Sin(const SoftExtended& x) noexcept
{
#ifdef TWOLINK_QUAD_FUNCTIONS
    if (QuadRange(x))
        if (const std::optional<SoftExtended> result = Rounded(QuadSin(Quad(x))))
            return *result;
#endif
    return SoftExtended::Compute<mpfr_sin>(x);
}

SoftExtended Cos(const SoftExtended& x) noexcept
{
#ifdef TWOLINK_QUAD_FUNCTIONS
    if (QuadRange(x))
        if (const std::optional<SoftExtended> result = Rounded(QuadCos(Quad(x))))
            return *result;
#endif
    return SoftExtended::Compute<mpfr_cos>(x);
}

namespace detail {

std::optional<TDecimal> ShortDecimal18(const SoftExtended& x) noexcept
{
#ifdef __SIZEOF_INT128__
    const SoftExtended::TBits bits = x.Bits();
    // Whole numbers from 2^63 need 10^k with k < 0; below 2^-127 the shift leaves 128 bits.
    if (bits.significand == 0 || bits.exponent >= 0 || bits.exponent < -127)
        return std::nullopt;
    __extension__ typedef unsigned __int128 TWide;
    constexpr std::uint64_t low = 100000000000000000u; // 10^17
    constexpr std::uint64_t high = 1000000000000000000u; // 10^18
    const int shift = -bits.exponent;
    // floor(log10(value)), or one below it: value is in [2^(e+63), 2^(e+64)).
    int decimal = static_cast<int>(std::floor((bits.exponent + 63) * 0.30102999566398120));
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int k = 17 - decimal;
        if (k < 0 || k > 19) // 10^19 * 2^64 < 2^128
            return std::nullopt;
        TWide scale = 1;
        for (int i = 0; i < k; ++i)
            scale *= 10;
        const TWide product = scale * bits.significand;
        const TWide whole = product >> shift;
        if (whole >= high) {
            ++decimal;
            continue;
        }
        if (whole < low) {
            --decimal;
            continue;
        }
        // Exact: the remainder is compared with one half at full width, ties to even.
        const TWide rest = product & ((TWide(1) << shift) - 1);
        const TWide half = TWide(1) << (shift - 1);
        std::uint64_t digits = static_cast<std::uint64_t>(whole);
        if (rest > half || (rest == half && (digits & 1) != 0))
            ++digits;
        if (digits == high) {
            digits = low;
            ++decimal;
        }
        TDecimal result;
        result.Negative = bits.negative;
        result.Exponent = decimal;
        for (std::size_t i = result.Digits.size(); i-- > 0;) {
            result.Digits[i] = static_cast<int>(digits % 10);
            digits /= 10;
        }
        return result;
    }
#else
    (void)x;
#endif
    return std::nullopt;
}

} // namespace detail

TDecimal Decimal18(const SoftExtended& x) noexcept
{
    if (const std::optional<TDecimal> fast = detail::ShortDecimal18(x))
        return *fast;
    TDecimal result;
    result.Negative = x.IsNegative();
    const SoftExtended::TView view(x);
    if (mpfr_zero_p(static_cast<mpfr_srcptr>(view)))
        return result;
    char buf[18 + 2];
    mpfr_exp_t exponent = 0;
    [[maybe_unused]] const char* text = mpfr_get_str(buf, &exponent, 10, 18, view, MPFR_RNDN);
    assert(text != nullptr && mpfr_regular_p(static_cast<mpfr_srcptr>(view)));
    // "-ddd...", meaning 0.ddd... * 10^exponent.
    const char* p = buf + (result.Negative ? 1 : 0);
    for (std::size_t i = 0; i < result.Digits.size(); ++i)
        result.Digits[i] = p[i] - '0';
    result.Exponent = static_cast<int>(exponent - 1);
    return result;
}

} // namespace twolink
