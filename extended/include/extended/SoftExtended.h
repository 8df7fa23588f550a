#pragma once

#include "extended/Decimal.h"

#include <array>
#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

#define MPFR_USE_INTMAX_T
#include <mpfr.h>

namespace twolink {

// A binary floating-point number with a 64-bit significand, every operation rounded to nearest
// with ties to even: the values and results of the x87 80-bit extended format, on any processor.
// The arithmetic is GNU MPFR's at 64-bit precision. MPFR's exponent range is far wider than
// x87's; the program's values stay well inside both, and never become subnormal.
//
// A value is a small trivially copyable object holding MPFR's representation (kind, exponent,
// significand limbs) by value, so that nothing is allocated; each operation lends MPFR a view
// of it. Conversions from integers and doubles are exact; long double must go through
// FromLongDouble, so that a leftover long double cannot slip into soft arithmetic unnoticed.
class SoftExtended
{
public:
    static constexpr int Digits = 64;

    constexpr SoftExtended() noexcept = default; // +0

    template <std::integral I>
    requires(!std::same_as<I, bool>) constexpr SoftExtended(I value) noexcept
    {
        if (value == 0)
            return;
        const bool negative = value < 0;
        // Modulo 2^64, so that the negation also holds for the most negative value.
        const auto bits = static_cast<std::uint64_t>(value);
        SetRegular(negative, negative ? 0 - bits : bits, 0);
    }

    constexpr SoftExtended(double value) noexcept
    {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        const bool negative = (bits >> 63) != 0;
        const int biased = static_cast<int>((bits >> 52) & 0x7FF);
        const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
        if (biased == 0x7FF) {
            kind_ = fraction != 0 ? MPFR_NAN_KIND : negative ? -MPFR_INF_KIND : MPFR_INF_KIND;
        } else if (biased == 0) {
            if (fraction == 0)
                kind_ = negative ? -MPFR_ZERO_KIND : MPFR_ZERO_KIND;
            else
                SetRegular(negative, fraction, -1074);
        } else {
            SetRegular(negative, fraction | (std::uint64_t(1) << 52), biased - 1075);
        }
    }

    SoftExtended(long double) = delete;

    // +-significand * 2^exponent, exact. ASSUMPTION: significand != 0.
    static constexpr SoftExtended FromBits(bool negative, std::uint64_t significand, int exponent) noexcept
    {
        SoftExtended result;
        result.SetRegular(negative, significand, exponent);
        return result;
    }

    // Rounded to nearest (exact when long double has at most 64 significand bits).
    static SoftExtended FromLongDouble(long double value) noexcept;
    // Exact where long double has at least 64 significand bits (x86, AArch64 Linux).
    long double ToLongDouble() const noexcept;

    constexpr bool IsNegative() const noexcept { return kind_ < 0; }
    constexpr bool IsFinite() const noexcept
    {
        return kind_ == MPFR_ZERO_KIND || kind_ == -MPFR_ZERO_KIND || kind_ == MPFR_REGULAR_KIND
            || kind_ == -MPFR_REGULAR_KIND;
    }

    // The exact value as +-significand * 2^exponent with the significand's top bit set, or a
    // significand of 0 for zero. ASSUMPTION: the value is finite.
    struct TBits
    {
        bool negative = false;
        std::uint64_t significand = 0;
        int exponent = 0;
        friend bool operator==(const TBits&, const TBits&) = default;
    };
    constexpr TBits Bits() const noexcept
    {
        if (kind_ != MPFR_REGULAR_KIND && kind_ != -MPFR_REGULAR_KIND)
            return { IsNegative(), 0, 0 };
        std::uint64_t significand = 0;
        for (int i = 0; i < Limbs; ++i)
            significand |= static_cast<std::uint64_t>(limbs_[static_cast<std::size_t>(i)])
                << (i * GMP_NUMB_BITS);
        return { IsNegative(), significand, static_cast<int>(exp_ - 64) };
    }

    friend constexpr SoftExtended operator-(SoftExtended x) noexcept
    {
        x.kind_ = -x.kind_;
        return x;
    }

    friend SoftExtended operator+(const SoftExtended& a, const SoftExtended& b) noexcept
    {
        return Compute<mpfr_add>(a, b);
    }
    friend SoftExtended operator-(const SoftExtended& a, const SoftExtended& b) noexcept
    {
        return Compute<mpfr_sub>(a, b);
    }
    friend SoftExtended operator*(const SoftExtended& a, const SoftExtended& b) noexcept
    {
        return Compute<mpfr_mul>(a, b);
    }
    friend SoftExtended operator/(const SoftExtended& a, const SoftExtended& b) noexcept
    {
        return Compute<mpfr_div>(a, b);
    }

    // An integer operand is converted first, exactly, as x87's integer instructions do: MPFR's own
    // integer forms take an integer zero as unsigned and give -0 where x87 gives +0 (0 - +0, -3 - -3).
    template <std::integral I> friend SoftExtended operator+(const SoftExtended& a, I b) noexcept
    {
        return a + SoftExtended(b);
    }
    template <std::integral I> friend SoftExtended operator+(I a, const SoftExtended& b) noexcept
    {
        return SoftExtended(a) + b;
    }
    template <std::integral I> friend SoftExtended operator-(const SoftExtended& a, I b) noexcept
    {
        return a - SoftExtended(b);
    }
    template <std::integral I> friend SoftExtended operator-(I a, const SoftExtended& b) noexcept
    {
        return SoftExtended(a) - b;
    }
    template <std::integral I> friend SoftExtended operator*(const SoftExtended& a, I b) noexcept
    {
        return a * SoftExtended(b);
    }
    template <std::integral I> friend SoftExtended operator*(I a, const SoftExtended& b) noexcept
    {
        return SoftExtended(a) * b;
    }
    template <std::integral I> friend SoftExtended operator/(const SoftExtended& a, I b) noexcept
    {
        return a / SoftExtended(b);
    }
    template <std::integral I> friend SoftExtended operator/(I a, const SoftExtended& b) noexcept
    {
        return SoftExtended(a) / b;
    }

    template <typename T> SoftExtended& operator+=(const T& b) noexcept { return *this = *this + b; }
    template <typename T> SoftExtended& operator-=(const T& b) noexcept { return *this = *this - b; }
    template <typename T> SoftExtended& operator*=(const T& b) noexcept { return *this = *this * b; }
    template <typename T> SoftExtended& operator/=(const T& b) noexcept { return *this = *this / b; }

    friend bool operator==(const SoftExtended& a, const SoftExtended& b) noexcept
    {
        return mpfr_equal_p(TView(a), TView(b)) != 0;
    }
    friend std::partial_ordering operator<=>(const SoftExtended& a, const SoftExtended& b) noexcept
    {
        const TView x(a);
        const TView y(b);
        if (mpfr_unordered_p(x, y))
            return std::partial_ordering::unordered;
        return mpfr_cmp(x, y) <=> 0;
    }
    template <std::integral I> friend bool operator==(const SoftExtended& a, I b) noexcept
    {
        return (a <=> b) == 0;
    }
    template <std::integral I> friend std::partial_ordering operator<=>(const SoftExtended& a, I b) noexcept
    {
        if constexpr (FitsLong<I>) {
            const TView x(a);
            if (mpfr_nan_p(static_cast<mpfr_srcptr>(x)))
                return std::partial_ordering::unordered;
            return mpfr_cmp_si(x, static_cast<long>(b)) <=> 0;
        } else {
            return a <=> SoftExtended(b);
        }
    }

    friend SoftExtended Sqrt(const SoftExtended& x) noexcept { return Compute<mpfr_sqrt>(x); }
    // The functions below are correctly rounded: within half a unit of the 64-bit significand.
    // They are first computed in double words (extended/DoubleWord.h), the same algorithms the native
    // type computes in x87 words, and MPFR decides only the rare results too close to call: so no
    // C library's functions are in them.
    friend SoftExtended Atan2(const SoftExtended& y, const SoftExtended& x) noexcept;
    friend SoftExtended Sin(const SoftExtended& x) noexcept;
    friend SoftExtended Cos(const SoftExtended& x) noexcept;
    // Nearest integer, ties to even. ASSUMPTION: the value is finite and the result fits long long.
    friend constexpr long long RoundToEven(const SoftExtended& x) noexcept { return x.ToInteger(true); }
    // Towards zero. ASSUMPTION: the value is finite and the result fits long long.
    friend constexpr long long Truncate(const SoftExtended& x) noexcept { return x.ToInteger(false); }
    // x correctly rounded to 18 significant digits (ties to even).
    friend TDecimal Decimal18(const SoftExtended& x) noexcept;

private:
    static constexpr int Limbs = (Digits + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS;
    static_assert(Limbs * GMP_NUMB_BITS == Digits, "the significand fills whole limbs");

    template <typename I>
    static constexpr bool FitsLong = std::numeric_limits<I>::min() >= std::numeric_limits<long>::min()
        && std::numeric_limits<I>::max() <= std::numeric_limits<long>::max();

    // A view of a value as an MPFR number; MPFR writes a result straight into the value's limbs,
    // and ReadBack copies back what lives outside them.
    class TView
    {
    public:
        explicit TView(const SoftExtended& x) noexcept
        {
            mpfr_custom_init_set(&view_, x.kind_, x.exp_, Digits, const_cast<mp_limb_t*>(x.limbs_.data()));
        }
        operator mpfr_ptr() noexcept { return &view_; }
        operator mpfr_srcptr() const noexcept { return &view_; }

    private:
        __mpfr_struct view_;
    };

    void ReadBack(const TView& view) noexcept
    {
        kind_ = mpfr_custom_get_kind(static_cast<mpfr_srcptr>(view));
        exp_ = mpfr_custom_get_exp(static_cast<mpfr_srcptr>(view));
    }

    template <typename T> static decltype(auto) Operand(const T& x) noexcept
    {
        if constexpr (std::same_as<T, SoftExtended>)
            return TView(x);
        else
            return x;
    }

    template <auto Function, typename... Args> static SoftExtended Compute(const Args&... args) noexcept
    {
        SoftExtended result;
        TView out(result);
        Function(out, Operand(args)..., MPFR_RNDN);
        result.ReadBack(out);
        return result;
    }

    // Read off the significand: MPFR's own conversion allocates a scratch number on every call, and
    // the line tracer rounds once per pixel.
    constexpr long long ToInteger(bool nearest) const noexcept
    {
        const TBits bits = Bits();
        std::uint64_t whole = 0;
        if (bits.significand == 0 || bits.exponent < -64) {
            whole = 0; // below one half
        } else if (bits.exponent >= 0) {
            whole = bits.significand << bits.exponent;
        } else {
            const int shift = -bits.exponent; // 1 to 64 fraction bits
            whole = shift == 64 ? 0 : bits.significand >> shift;
            if (nearest) {
                const std::uint64_t fraction
                    = shift == 64 ? bits.significand : bits.significand & ((std::uint64_t(1) << shift) - 1);
                const std::uint64_t half = std::uint64_t(1) << (shift - 1);
                if (fraction > half || (fraction == half && (whole & 1) != 0))
                    ++whole;
            }
        }
        return static_cast<long long>(bits.negative ? 0 - whole : whole);
    }

    // +-significand * 2^exponent, normalised as MPFR keeps it: the value is 0.limbs * 2^exp_ with
    // the top bit set, the most significant limb last.
    constexpr void SetRegular(bool negative, std::uint64_t significand, int exponent) noexcept
    {
        const int shift = std::countl_zero(significand);
        const std::uint64_t normalised = significand << shift;
        for (int i = 0; i < Limbs; ++i)
            limbs_[static_cast<std::size_t>(i)] = static_cast<mp_limb_t>(normalised >> (i * GMP_NUMB_BITS));
        kind_ = negative ? -MPFR_REGULAR_KIND : MPFR_REGULAR_KIND;
        exp_ = exponent + 64 - shift;
    }

    int kind_ = MPFR_ZERO_KIND; // the custom interface's kind: its sign is the value's sign
    mpfr_exp_t exp_ = 0; // meaningful for regular values only
    std::array<mp_limb_t, Limbs> limbs_ {};
};

// Also found by ordinary lookup, for arguments that only convert to SoftExtended.
SoftExtended Sqrt(const SoftExtended& x) noexcept;
SoftExtended Atan2(const SoftExtended& y, const SoftExtended& x) noexcept;
SoftExtended Sin(const SoftExtended& x) noexcept;
SoftExtended Cos(const SoftExtended& x) noexcept;
constexpr long long RoundToEven(const SoftExtended& x) noexcept;
constexpr long long Truncate(const SoftExtended& x) noexcept;
TDecimal Decimal18(const SoftExtended& x) noexcept;

namespace detail {

// The double word hi + lo rounded to nearest even at 64 bits, when an error of up to `doubt` units
// in that last place could not change the rounding; nothing otherwise, and nothing unless hi is
// from 2^-960 to 2^64 in size and lo within half a unit of hi's last place. Atan2 (2^-9), Sin and
// Cos take their double-word results this way (extended/DoubleWord.h).
std::optional<SoftExtended> RoundedDoubleWord(double hi, double lo, double doubt = 0x1p-12) noexcept;

// Decimal18 for values from about 0.01 to 10^18 (angles, coordinates), computed exactly in 128-bit integers:
// the significand times a power of ten, split at the binary point. Nothing outside that range, or without a
// 128-bit integer type; Decimal18 then asks MPFR.
std::optional<TDecimal> ShortDecimal18(const SoftExtended& x) noexcept;

} // namespace detail

// pi rounded to a 64-bit significand, as the x87 FLDPI instruction loads it.
constexpr SoftExtended SoftExtendedPi() noexcept
{
    return SoftExtended::FromBits(false, 0xC90FDAA22168C235u, -62);
}

} // namespace twolink
