#include "extended/SoftExtended.h"

#include "extended/DoubleWord.h"

#include <cassert>
#include <cmath>

namespace twolink {

SoftExtended SoftExtended::FromLongDouble(long double value) noexcept
{
    SoftExtended result;
    TView out(result);
    mpfr_set_ld(out, value, MPFR_RNDN);
    result.ReadBack(out);
    return result;
}

long double SoftExtended::ToLongDouble() const noexcept
{
    return mpfr_get_ld(TView(*this), MPFR_RNDN);
}

namespace detail {

std::optional<SoftExtended> RoundedDoubleWord(double hi, double lo, double doubt) noexcept
{
    if (const auto bits = doubleword::RoundedTo64Bits(hi, lo, doubt))
        return SoftExtended::FromBits(bits->Negative, bits->Significand, bits->Exponent);
    return std::nullopt;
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

} // namespace

SoftExtended Atan2(const SoftExtended& y, const SoftExtended& x) noexcept
{
    // Double words are the fastest way there (the arm takes two angles a move); MPFR answers what
    // they leave in doubt.
    if (const auto wy = DoubleWord(y))
        if (const auto wx = DoubleWord(x)) {
            const doubleword::TDoubleWord angle = doubleword::Atan2(*wy, *wx);
            if (const std::optional<SoftExtended> result
                = detail::RoundedDoubleWord(angle.Hi, angle.Lo, 0x1p-9))
                return *result;
        }
    return SoftExtended::Compute<mpfr_atan2>(y, x);
}

namespace {

// sin or cos in double words, where they reach and their rounding is not in doubt.
std::optional<SoftExtended> SineOrCosine(const SoftExtended& x, bool sine)
{
    if (const auto word = DoubleWord(x))
        if (const auto both = doubleword::SinCos(*word)) {
            const doubleword::TDoubleWord w = sine ? both->Sin : both->Cos;
            // A low word below 2^-40 units of the last place (sin and cos of whole multiples of
            // 90 degrees) leaves the high one, which has 64 bits to spare, as the rounding.
            if (std::fabs(w.Lo) <= std::fabs(w.Hi) * 0x1p-104)
                return SoftExtended(w.Hi);
            return detail::RoundedDoubleWord(w.Hi, w.Lo);
        }
    return std::nullopt;
}

} // namespace

SoftExtended Sin(const SoftExtended& x) noexcept
{
    if (const std::optional<SoftExtended> result = SineOrCosine(x, true))
        return *result;
    return SoftExtended::Compute<mpfr_sin>(x);
}

SoftExtended Cos(const SoftExtended& x) noexcept
{
    if (const std::optional<SoftExtended> result = SineOrCosine(x, false))
        return *result;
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
    const double log10 = (bits.exponent + 63) * 0.30102999566398120;
    int decimal = static_cast<int>(log10); // towards zero, then down
    if (decimal > log10)
        --decimal;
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
