// The software extended type against the x87 80-bit format, on seeded streams of operands of the
// kinds the program computes with: + - * / and square root bit for bit, atan2, sin and cos within
// one unit in the last place, the 18-digit decimal conversion digit for digit, rounding to
// integers exactly. Where long double is the x87 format (x86) the native results are the
// reference. Everywhere, each stream's soft results are also hashed and compared with the digest
// that the x86 build gives, so that a build on another processor is held to the same values.
//
// A plain program rather than a Qt Test, so that it also runs where Qt is not built (a cross build
// run under emulation). Usage: tst_extended [--print-digests]
#include "extended/DoubleWord.h"
#include "extended/NativeExtended.h"
#include "extended/SoftExtended.h"
#include "support/MpfrValue.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace twolink;
using TBits = SoftExtended::TBits;

constexpr bool HaveX87 = LDBL_MANT_DIG == 64;
// A cross build runs under an emulator, many times slower: there the loops that run longer with
// x87 keep their portable length (the native x86-64 build runs them in full).
#ifdef TWOLINK_EMULATED
constexpr bool Emulated = true;
#else
constexpr bool Emulated = false;
#endif
bool printDigests = false;

// The native type's functions, compared only where there is x87 (HaveX87).
#if LDBL_MANT_DIG == 64
long double NativeAtan2(long double y, long double x)
{
    return native::Atan2(y, x);
}
long double NativeSin(long double x)
{
    return native::Sin(x);
}
long double NativeCos(long double x)
{
    return native::Cos(x);
}
#else
long double NativeAtan2(long double, long double)
{
    return 0;
}
long double NativeSin(long double)
{
    return 0;
}
long double NativeCos(long double)
{
    return 0;
}
#endif

// Raw 64-bit draws only: std::mt19937_64 is the same sequence everywhere, the distributions are
// not. Draws are never two in one expression, whose evaluation order differs between compilers.
class TRandom
{
public:
    explicit TRandom(std::uint64_t seed)
        : engine_(seed)
    {
    }
    std::uint64_t Bits() { return engine_(); }
    // In [lo, hi]; the modulo bias is irrelevant here and the mapping is portable.
    long long Int(long long lo, long long hi)
    {
        return lo + static_cast<long long>(Bits() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    bool Coin() { return (Bits() & 1) != 0; }

private:
    std::mt19937_64 engine_;
};

std::string Text(const TBits& b)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s0x%016llxp%+d", b.negative ? "-" : "",
        static_cast<unsigned long long>(b.significand), b.exponent);
    return buf;
}

std::string Text(const TDecimal& d)
{
    std::string s = d.Negative ? "-" : "";
    for (std::size_t i = 0; i < d.Digits.size(); ++i) {
        s += static_cast<char>('0' + d.Digits[i]);
        if (i == 0)
            s += '.';
    }
    return s + "e" + std::to_string(d.Exponent);
}

TBits BitsOf(long double x)
{
    if (x == 0)
        return { std::signbit(x), 0, 0 };
    int exponent = 0;
    const long double fraction = std::frexp(std::fabs(x), &exponent);
    return { std::signbit(x), static_cast<std::uint64_t>(std::ldexp(fraction, 64)), exponent - 64 };
}

// An operand in both types, made from its bits or from an integer, never through long double: where
// long double is narrower (32-bit ARM), the soft operand still has all 64 bits. Native is the
// same value where long double is the x87 format, and only compared with there.
struct TValue
{
    TValue(long long n)
        : Soft(n)
        , Native(static_cast<long double>(n))
    {
    }
    TValue(bool negative, std::uint64_t significand, int exponent)
        : Soft(SoftExtended::FromBits(negative, significand, exponent))
        , Native(std::ldexp(static_cast<long double>(significand), exponent) * (negative ? -1 : 1))
    {
    }
    explicit TValue(const SoftExtended& x)
        : Soft(x)
        , Native(x.ToLongDouble())
    {
    }
    TValue Magnitude() const { return Soft < 0 ? TValue(-Soft) : *this; }
    SoftExtended Soft;
    long double Native;
};

// The operands of a comparison, written out only when it fails.
struct TArgs
{
    template <typename... V>
    TArgs(const V&... v)
        : values { Of(v)... }
        , count(sizeof...(V))
    {
    }
    static SoftExtended Of(const TValue& v) { return v.Soft; }
    static SoftExtended Of(const SoftExtended& v) { return v; }
    static SoftExtended Of(double v) { return SoftExtended(v); }
    template <std::integral I> static SoftExtended Of(I v) { return SoftExtended(v); }
    std::array<SoftExtended, 3> values;
    int count;
};

std::string Text(const TArgs& args)
{
    std::string s;
    for (int i = 0; i < args.count; ++i)
        s += (i ? ", " : "") + Text(args.values[static_cast<std::size_t>(i)].Bits());
    return s;
}

// One stream: its soft results are hashed, its mismatches against the native type counted.
class TCheck
{
public:
    explicit TCheck(const char* name)
        : name_(name)
    {
    }

    // Loop condition of a seeded loop: `full` iterations where the x87 results are there to
    // compare with, `portable` elsewhere; the digest covers the first `portable` in both.
    bool Continue(long long i, long long full, long long portable)
    {
        hashing_ = i < portable;
        const bool more = i < (HaveX87 && !Emulated ? full : portable);
        if (!more)
            hashing_ = true;
        return more;
    }

    void Hash(std::uint64_t v)
    {
        if (!hashing_)
            return;
        for (int i = 0; i < 8; ++i) {
            digest_ ^= (v >> (8 * i)) & 0xFF;
            digest_ *= 0x100000001B3u;
        }
    }
    void Hash(const SoftExtended& x)
    {
        const TBits b = x.Bits();
        Hash(b.significand);
        Hash(static_cast<std::uint64_t>(static_cast<std::int64_t>(b.exponent) * 2 + b.negative));
    }
    void Hash(const TDecimal& d)
    {
        std::uint64_t v = d.Negative;
        for (int digit : d.Digits)
            v = v * 10 + static_cast<std::uint64_t>(digit);
        Hash(v);
        Hash(static_cast<std::uint64_t>(static_cast<std::int64_t>(d.Exponent)));
    }

    void Fail(const std::string& message)
    {
        if (++failures_ <= 8)
            std::printf("  FAIL %s: %s\n", name_, message.c_str());
    }
    void Count() { ++comparisons_; }

    // The soft result is hashed; where the native type is the x87 format it must agree bit for bit.
    void Same(const char* what, const SoftExtended& soft, long double native, const TArgs& operands)
    {
        Hash(soft);
        if (!HaveX87)
            return;
        Count();
        if (!(soft.Bits() == BitsOf(native)))
            Fail(std::string(what) + "(" + Text(operands) + "): soft " + Text(soft.Bits()) + ", x87 "
                + Text(BitsOf(native)));
    }
    void SameInt(const char* what, long long soft, long long native, const TArgs& operands)
    {
        Hash(static_cast<std::uint64_t>(soft));
        if (!HaveX87)
            return;
        Count();
        if (soft != native)
            Fail(std::string(what) + "(" + Text(operands) + "): soft " + std::to_string(soft) + ", x87 "
                + std::to_string(native));
    }
    // The decimal digits of the soft value against the C library's of the same value.
    void SameDecimal(const SoftExtended& x)
    {
        const TDecimal soft = Decimal18(x);
        Hash(soft);
        if (!HaveX87)
            return;
        Count();
        const TDecimal native = native::Decimal18(x.ToLongDouble());
        if (!(soft == native))
            Fail("Decimal18(" + Text(x.Bits()) + "): soft " + Text(soft) + ", C library " + Text(native));
    }

    // Ends the stream: no mismatch, and the digest the x86 build gives.
    bool Finish(std::uint64_t expected)
    {
        if (printDigests)
            std::printf("  digest %s 0x%016llxu\n", name_, static_cast<unsigned long long>(digest_));
        if (digest_ != expected) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "digest 0x%016llx, the x86 build gives 0x%016llx",
                static_cast<unsigned long long>(digest_), static_cast<unsigned long long>(expected));
            Fail(buf);
        }
        std::printf("%s %s: %lld comparisons%s, %lld mismatches", failures_ ? "FAIL" : "PASS", name_,
            comparisons_, HaveX87 ? "" : " (none with x87 here: long double is not that format)", failures_);
        std::printf("\n");
        return failures_ == 0;
    }

private:
    const char* name_;
    std::uint64_t digest_ = 0xCBF29CE484222325u;
    long long comparisons_ = 0;
    long long failures_ = 0;
    bool hashing_ = true;
};

// + - * / of two operands and the square root of the first one's magnitude, with the decimal
// digits of each result, and the results rounded to integers where they fit.
void Arithmetic(TCheck& check, const TValue& va, const TValue& vb)
{
    const SoftExtended& sa = va.Soft;
    const SoftExtended& sb = vb.Soft;
    const long double a = va.Native;
    const long double b = vb.Native;
    const TArgs operands(sa, sb);
    const SoftExtended sum = sa + sb;
    check.Same("+", sum, a + b, operands);
    check.Same("-", sa - sb, a - b, operands);
    check.Same("*", sa * sb, a * b, operands);
    if (b != 0)
        check.Same("/", sa / sb, a / b, operands);
    check.Same("Sqrt", Sqrt(sa < 0 ? -sa : sa), native::Sqrt(std::fabs(a)), operands);
    check.SameDecimal(sum);
    check.SameDecimal(sa * sb);
    if (sum < SoftExtended(1LL << 62) && sum > -SoftExtended(1LL << 62)) {
        check.SameInt("RoundToEven", RoundToEven(sum), native::RoundToEven(a + b), operands);
        check.SameInt("Truncate", Truncate(sum), native::Truncate(a + b), operands);
    }
}

// The elbow solver's formulas, with integers on either side of the operators as the solver has
// them, generic over the number type; every intermediate value is returned.
template <typename T, typename Root> std::vector<T> SolverValues(long long ta, long long tb, Root root)
{
    const T a = ta;
    const T b = tb;
    const T k = ((a * a + b * b) + 10000 - 4900) / 2;
    const T disc = b * b * k * k - (a * a + b * b) * (k * k - a * 10000 * a);
    const T y1 = (root(disc) + b * k) / (a * a + b * b);
    const T y2 = (b * k - root(disc)) / (a * a + b * b);
    const T x1 = (k - b * y1) / a;
    const T x2 = (k - b * y2) / a;
    const T side = root(10000 - y1 * y1);
    const T level = k / a;
    const T mixed = 360 - (7 - a) * 3 / b + 200;
    return { k, disc, y1, y2, x1, x2, side, level, y1 + 200, x2 + 200, mixed };
}

bool SmallIntegers()
{
    TCheck check("integers up to 500");
    TRandom random(1);
    for (long long i = 0; check.Continue(i, 100000, 20000); ++i) {
        const long long a = random.Int(-500, 500);
        const long long b = random.Int(-500, 500);
        Arithmetic(check, a, b);
    }
    return check.Finish(0x91c965a9faa46e15u);
}

bool WideIntegers()
{
    TCheck check("32- and 64-bit integers");
    TRandom random(2);
    for (long long i = 0; check.Continue(i, 100000, 10000); ++i) {
        const long long lo = -(1LL << 31);
        const long long hi = (1LL << 31) - 1;
        const long long a = random.Int(lo, hi);
        const long long b = random.Int(lo, hi);
        Arithmetic(check, a, b);
        // Beyond 2^53 the conversion from long long itself must be exact.
        long long wide = static_cast<long long>(random.Bits() >> 1);
        if (random.Coin())
            wide = -wide;
        const long long other = random.Int(-(1LL << 40), 1LL << 40);
        Arithmetic(check, wide, other);
        check.Same("long long", SoftExtended(wide), static_cast<long double>(wide), TArgs(wide));
        check.Same(
            "long long *", SoftExtended(wide) * other, static_cast<long double>(wide) * other, TArgs(wide));
    }
    return check.Finish(0x6627462da86e9671u);
}

// The line tracer's product: a step count times a double slope, rounded to an integer.
bool LineProducts()
{
    TCheck check("step times double slope");
    TRandom random(3);
    for (long long i = 0; check.Continue(i, 1000000, 50000); ++i) {
        long long dx = random.Int(-8000, 8000);
        if (dx == 0)
            dx = 1;
        const long long dy = random.Int(-std::llabs(dx), std::llabs(dx));
        const double slope = static_cast<double>(dy) / static_cast<double>(dx);
        const long long steps = random.Int(-4000, 4000);
        const SoftExtended soft = SoftExtended(steps) * SoftExtended(slope);
        const long double native = static_cast<long double>(steps) * static_cast<long double>(slope);
        const TArgs operands(steps, slope);
        check.Same("step*slope", soft, native, operands);
        check.SameInt("RoundToEven", RoundToEven(soft), native::RoundToEven(native), operands);
        check.Same(
            "int*double", steps * SoftExtended(slope), steps * static_cast<long double>(slope), operands);
    }
    return check.Finish(0xcc5e20a2d905f802u);
}

TValue RandomRegular(TRandom& random, int minExponent, int maxExponent)
{
    const std::uint64_t significand = random.Bits() | (std::uint64_t(1) << 63);
    const int exponent = static_cast<int>(random.Int(minExponent, maxExponent)) - 63;
    return TValue(random.Coin(), significand, exponent);
}

// a scaled by a small power of two, plus a little: formed in soft arithmetic so that it is the
// same on every processor.
TValue NearlyEqual(TRandom& random, const TValue& a)
{
    const SoftExtended scaled
        = a.Soft * SoftExtended::FromBits(false, 1, static_cast<int>(random.Int(-2, 2)));
    return TValue(scaled + RandomRegular(random, -130, -64).Soft);
}

bool RandomSignificands()
{
    TCheck check("random 64-bit significands");
    TRandom random(4);
    for (long long i = 0; check.Continue(i, 200000, 20000); ++i) {
        const TValue a = RandomRegular(random, -70, 70);
        // Close exponents too, where subtraction cancels; formed in soft arithmetic so that the
        // operands are the same on every processor.
        const TValue b = random.Coin() ? RandomRegular(random, -70, 70) : NearlyEqual(random, a);
        Arithmetic(check, a, b);
    }
    return check.Finish(0x1a9fa31c67e434fcu);
}

// Exact ties and their neighbours: a sum whose exact value lies half a unit from two neighbours,
// and products of two odd 33-bit numbers, which need 65 or 66 bits.
bool Ties()
{
    TCheck check("sums and products at and beside ties");
    TRandom random(5);
    for (long long i = 0; check.Continue(i, 200000, 20000); ++i) {
        const TValue a = RandomRegular(random, 0, 0);
        const int exponent = a.Soft.Bits().exponent + 63;
        const TValue half(false, 1, exponent - 64);
        const long long steps = random.Int(-3, 3);
        const TValue unit(false, 1, exponent - 64 - 63);
        const bool up = random.Coin();
        TValue b((up ? half.Soft : -half.Soft) + steps * unit.Soft);
        b.Native = (up ? half.Native : -half.Native) + steps * unit.Native;
        Arithmetic(check, a, b);

        const auto odd
            = [&random] { return static_cast<long long>((random.Bits() >> 31) | 1 | (1ULL << 32)); };
        const long long p = odd();
        const long long q = odd();
        check.Same("odd*odd", SoftExtended(p) * q, static_cast<long double>(p) * q, TArgs(p, q));
        check.Same("x.5", SoftExtended(p) + 0.5, p + 0.5L, TArgs(p));
        check.SameInt(
            "RoundToEven", RoundToEven(SoftExtended(p) / 2), native::RoundToEven(p / 2.0L), TArgs(p));
        check.SameInt("RoundToEven", RoundToEven(SoftExtended(p + 1) / 2 - 0.5),
            native::RoundToEven((p + 1) / 2.0L - 0.5L), TArgs(p));
    }
    return check.Finish(0x4d118aa568f8f401u);
}

bool SquareRoots()
{
    TCheck check("square roots");
    TRandom random(6);
    for (long long i = 0; check.Continue(i, 300000, 20000); ++i) {
        const long long n = random.Int(1, 1LL << 31);
        for (long long m : { n * n - 1, n * n, n * n + 1 })
            check.Same("Sqrt", Sqrt(SoftExtended(m)), native::Sqrt(static_cast<long double>(m)), TArgs(m));
        const TValue x = RandomRegular(random, -100, 100).Magnitude();
        check.Same("Sqrt", Sqrt(x.Soft), native::Sqrt(x.Native), TArgs(x));
    }
    return check.Finish(0xfcf7bf3ff475f5e7u);
}

// Every reachable target of the arm, through the solver's own formulas.
bool SolverFormulas()
{
    TCheck check("solver formulas, every reachable target");
    const auto softRoot = [](const SoftExtended& x) { return Sqrt(x < 0 ? -x : x); };
    const auto nativeRoot = [](long double x) { return native::Sqrt(std::fabs(x)); };
    for (int a = -170; a <= 170; ++a)
        for (int b = -170; b <= 170; ++b) {
            if (a == 0 || b == 0 || a * a + b * b <= 900 || a * a + b * b >= 28900)
                continue;
            const std::vector<SoftExtended> soft = SolverValues<SoftExtended>(a, b, softRoot);
            const std::vector<long double> native = SolverValues<long double>(a, b, nativeRoot);
            for (std::size_t i = 0; i < soft.size(); ++i)
                check.Same("solver value #3 of target", soft[i], native[i], TArgs(a, b, static_cast<int>(i)));
            check.SameInt("RoundToEven", RoundToEven(soft[8]), native::RoundToEven(native[8]), TArgs(a, b));
        }
    return check.Finish(0x34c9e4071b9fd6fdu);
}

using testing::TMpfr;

SoftExtended MpfrAtan2(const SoftExtended& y, const SoftExtended& x)
{
    TMpfr a(y);
    TMpfr b(x);
    mpfr_atan2(a.get(), a.get(), b.get(), MPFR_RNDN);
    return TMpfr::Soft(a.get());
}

SoftExtended MpfrSin(const SoftExtended& x)
{
    TMpfr a(x);
    mpfr_sin(a.get(), a.get(), MPFR_RNDN);
    return TMpfr::Soft(a.get());
}

SoftExtended MpfrCos(const SoftExtended& x)
{
    TMpfr a(x);
    mpfr_cos(a.get(), a.get(), MPFR_RNDN);
    return TMpfr::Soft(a.get());
}

// The soft result is MPFR's (on every processor), and so is the native one where there is x87:
// both are correctly rounded.
void Near(TCheck& check, const char* what, const SoftExtended& soft, const SoftExtended& mpfr,
    long double native, const TArgs& operands)
{
    check.Hash(soft);
    check.SameDecimal(soft);
    if (!(soft.Bits() == mpfr.Bits()))
        check.Fail(std::string(what) + "(" + Text(operands) + "): soft " + Text(soft.Bits()) + ", MPFR "
            + Text(mpfr.Bits()));
    if (!HaveX87)
        return;
    check.Count();
    if (!(BitsOf(native) == mpfr.Bits()))
        check.Fail(std::string(what) + "(" + Text(operands) + "): native " + Text(BitsOf(native)) + ", MPFR "
            + Text(mpfr.Bits()));
}

bool ArcTangents()
{
    TCheck check("atan2 correctly rounded");
    for (int y = -100; y <= 100; ++y)
        for (int x = -100; x <= 100; ++x)
            if (x != 0 || y != 0)
                Near(check, "Atan2", Atan2(SoftExtended(y), SoftExtended(x)),
                    MpfrAtan2(SoftExtended(y), SoftExtended(x)), NativeAtan2(y, x), TArgs(y, x));
    TRandom random(7);
    for (long long i = 0; check.Continue(i, 100000, 5000); ++i) {
        const TValue y = RandomRegular(random, -20, 40);
        const TValue x = RandomRegular(random, -20, 40);
        Near(check, "Atan2", Atan2(y.Soft, x.Soft), MpfrAtan2(y.Soft, x.Soft),
            NativeAtan2(y.Native, x.Native), TArgs(y, x));
    }
    return check.Finish(0xbfc622e9d9b1ef35u);
}

// The arc tracer's angles a * pi / 180 for whole degrees, and random arguments.
bool SinesAndCosines()
{
    TCheck check("sin and cos correctly rounded");
    const SoftExtended softPi = SoftExtendedPi();
    const long double nativePi = native::ExtendedPi();
    TRandom random(8);
    for (long long i = 0; check.Continue(i, 100000, 5000); ++i) {
        // Every whole degree the arc command can step through, then far ones.
        const long long degrees = i < 2000 ? i - 1000 : random.Int(-2000000000, 2000000000);
        const SoftExtended soft = degrees * softPi / 180;
        const long double native = degrees * nativePi / 180;
        const TArgs operands(degrees);
        check.Same("rad", soft, native, operands);
        Near(check, "Sin", Sin(soft), MpfrSin(soft), NativeSin(native), operands);
        Near(check, "Cos", Cos(soft), MpfrCos(soft), NativeCos(native), operands);
        check.SameInt("Truncate", Truncate(Cos(soft) * 60 + 300),
            native::Truncate(NativeCos(native) * 60 + 300), operands);
    }
    // Each seeded loop draws from its own generator: the loops run longer where there is x87.
    TRandom arguments(12);
    for (long long i = 0; check.Continue(i, 50000, 5000); ++i) {
        const TValue x = RandomRegular(arguments, -30, 10);
        Near(check, "Sin", Sin(x.Soft), MpfrSin(x.Soft), NativeSin(x.Native), TArgs(x));
        Near(check, "Cos", Cos(x.Soft), MpfrCos(x.Soft), NativeCos(x.Native), TArgs(x));
    }
    return check.Finish(0x46a4d7f2b2e6ae69u);
}

// Values exactly halfway between two 18-digit decimals, and their binary neighbours. A value
// M * 2^-k with M odd has as many significant digits as M * 5^k, and ends in 5; with 19 of them it
// is a tie at 18.
bool DecimalTies()
{
    TCheck check("18-digit conversion at and beside ties");
    TRandom random(9);
    for (long long i = 0; check.Continue(i, 100000, 10000); ++i) {
        const int k = static_cast<int>(random.Int(0, 27));
        std::uint64_t five = 1;
        for (int j = 0; j < k; ++j)
            five *= 5;
        const std::uint64_t lo = (1'000'000'000'000'000'000u + five - 1) / five;
        const std::uint64_t hi = 10'000'000'000'000'000'000u / five - (k == 0 ? 10 : 1);
        // M odd (k > 0) or N = 10m + 5 (k = 0), so that the 19th digit is a 5 with nothing after it.
        std::uint64_t m = lo + random.Bits() % (hi - lo);
        if (k == 0)
            m = m / 10 * 10 + 5;
        else
            m |= 1;
        const SoftExtended exact = SoftExtended::FromBits(!random.Coin(), m, -k);
        const SoftExtended unit = SoftExtended::FromBits(false, 1, exact.Bits().exponent);
        for (const SoftExtended& x : { exact - unit, exact, exact + unit })
            check.SameDecimal(x);
    }
    // Small and large magnitudes, and the angles' range.
    TRandom magnitudes(13);
    for (long long i = 0; check.Continue(i, 100000, 10000); ++i) {
        check.SameDecimal(RandomRegular(magnitudes, -200, 200).Soft);
        check.SameDecimal(RandomRegular(magnitudes, 0, 0).Soft * SoftExtended::FromBits(false, 1, -55) + 360);
    }
    return check.Finish(0xf3ba66324cbf2aa0u);
}

// The 18-digit conversion against MPFR's own, which computes it apart from the 128-bit integer
// path: every exponent on both sides of that path's range, random significands, significands
// with few bits set (decimal ties and near ties), and the ends of each binade.
bool DecimalAgainstMpfr()
{
    TCheck check("18-digit conversion against MPFR");
    TRandom random(15);
    mpfr_t value;
    mpfr_init2(value, SoftExtended::Digits);
    for (long long i = 0; check.Continue(i, 3000000, 300000); ++i) {
        std::uint64_t significand = random.Bits() | std::uint64_t(1) << 63;
        switch (i % 4) {
        case 1: // few significant bits
            significand &= ~std::uint64_t(0) << random.Int(1, 63);
            break;
        case 2: // a binade's ends
            significand = random.Coin() ? std::uint64_t(1) << 63 : ~std::uint64_t(0);
            break;
        default:
            break;
        }
        const int exponent = static_cast<int>(random.Int(-140, 10));
        const SoftExtended x = SoftExtended::FromBits(random.Coin(), significand, exponent);
        const TDecimal soft = Decimal18(x);
        check.Hash(soft);
        check.Count();
        mpfr_set_ui_2exp(value, 0, 0, MPFR_RNDN);
        mpfr_set_uj_2exp(value, significand, exponent, MPFR_RNDN);
        if (x.IsNegative())
            mpfr_neg(value, value, MPFR_RNDN);
        char buf[18 + 2];
        mpfr_exp_t decimal = 0;
        mpfr_get_str(buf, &decimal, 10, 18, value, MPFR_RNDN);
        TDecimal reference;
        reference.Negative = x.IsNegative();
        for (std::size_t d = 0; d < reference.Digits.size(); ++d)
            reference.Digits[d] = buf[d + (reference.Negative ? 1 : 0)] - '0';
        reference.Exponent = static_cast<int>(decimal - 1);
        if (!(soft == reference))
            check.Fail("Decimal18(" + Text(x.Bits()) + "): soft " + Text(soft) + ", MPFR " + Text(reference));
    }
    mpfr_clear(value);
    return check.Finish(0xa7be60f130a019f0u);
}

// The table Atan2's double words start from, against MPFR; then Atan2 itself, which promises a
// relative error below 2^-74 (RoundedDoubleWord's doubt for it relies on that). The arguments are drawn
// where the reckoning is tightest: beside the table's midpoints (|d| near 2^-11), near its first
// steps (the smallest atan(c)), near 1 and the diagonal (the reflections), and tiny ratios; and
// the arm's own whole-number vectors.
bool DoubleWordArcTangents()
{
    using doubleword::TDoubleWord;
    TCheck check("atan2 in double words");
    mpfr_t exact;
    mpfr_t a;
    mpfr_t b;
    mpfr_inits2(300, exact, a, b, static_cast<mpfr_ptr>(nullptr));
    const auto setWord = [](mpfr_t to, TDoubleWord w) {
        mpfr_set_d(to, w.Hi, MPFR_RNDN);
        mpfr_add_d(to, to, w.Lo, MPFR_RNDN);
    };
    for (std::size_t i = 0; i < doubleword::ArcTangentTable.size(); ++i) {
        mpfr_set_ui(exact, static_cast<unsigned long>(i), MPFR_RNDN);
        mpfr_div_ui(exact, exact, doubleword::ArcTangentTable.size() - 1, MPFR_RNDN);
        mpfr_atan(exact, exact, MPFR_RNDN);
        const double hi = mpfr_get_d(exact, MPFR_RNDN);
        mpfr_sub_d(a, exact, hi, MPFR_RNDN);
        const double lo = mpfr_get_d(a, MPFR_RNDN);
        const TDoubleWord entry = doubleword::ArcTangentTable[i];
        check.Count();
        if (entry.Hi != hi || entry.Lo != lo) {
            char buf[128];
            std::snprintf(buf, sizeof buf, "table entry %zu is { %a, %a }, MPFR gives { %a, %a }", i,
                entry.Hi, entry.Lo, hi, lo);
            check.Fail(buf);
        }
    }
    // A random double word near `value`: its 106 bits are all in play.
    TRandom random(15);
    const auto word = [&random](double value) {
        const double hi = value * (1 + std::ldexp(static_cast<double>(random.Bits() >> 12), -60));
        const double lo = std::ldexp(hi, -54) * (static_cast<double>(random.Bits() >> 11) * 0x1p-53 * 2 - 1);
        const double sum = hi + lo;
        return TDoubleWord { sum, lo - (sum - hi) };
    };
    double worst = 0;
    const auto measure = [&](TDoubleWord y, TDoubleWord x) {
        const TDoubleWord angle = doubleword::Atan2(y, x);
        check.Hash(std::bit_cast<std::uint64_t>(angle.Hi));
        check.Hash(std::bit_cast<std::uint64_t>(angle.Lo));
        check.Count();
        setWord(a, y);
        setWord(b, x);
        mpfr_atan2(exact, a, b, MPFR_RNDN);
        setWord(a, angle);
        mpfr_sub(a, a, exact, MPFR_RNDN);
        mpfr_div(a, a, exact, MPFR_RNDN);
        const double error = std::fabs(mpfr_get_d(a, MPFR_RNDN));
        worst = std::max(worst, error);
        if (!(error < 0x1p-74) || !(std::fabs(angle.Lo) <= std::ldexp(std::fabs(angle.Hi), -53))) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "Atan2({ %a, %a }, { %a, %a }) = { %a, %a }, relative error %g",
                y.Hi, y.Lo, x.Hi, x.Lo, angle.Hi, angle.Lo, error);
            check.Fail(buf);
        }
    };
    for (int y = -60; y <= 60; ++y)
        for (int x = -60; x <= 60; ++x)
            if (x != 0 && y != 0)
                measure({ double(y), 0 }, { double(x), 0 });
    for (long long i = 0; i < 200000; ++i) {
        double ratio = 0;
        switch (i % 5) {
        case 0: // beside a midpoint between table steps
            ratio = (static_cast<double>(random.Int(0, 1023)) + 0.5) / 1024;
            ratio += std::ldexp(static_cast<double>(random.Int(-1000, 1000)), -70);
            break;
        case 1: // the first steps
            ratio = std::ldexp(static_cast<double>(random.Bits() >> 11), -53) * 3 / 1024;
            break;
        case 2: { // near the diagonal
            const auto scale = static_cast<int>(random.Int(-110, -53));
            ratio = 1 - std::ldexp(static_cast<double>(random.Bits() >> 11), scale);
            break;
        }
        case 3: { // tiny
            const auto scale = static_cast<int>(random.Int(-300, -8));
            ratio = std::ldexp(1 + static_cast<double>(random.Bits() >> 11) * 0x1p-53, scale);
            break;
        }
        default:
            ratio = static_cast<double>(random.Bits() >> 11) * 0x1p-53;
            break;
        }
        const auto scale = static_cast<int>(random.Int(-90, 90));
        const double x = std::ldexp(1 + static_cast<double>(random.Bits() >> 11) * 0x1p-53, scale);
        TDoubleWord wy = word(std::fmax(ratio, 0x1p-400) * x);
        TDoubleWord wx = word(x);
        if (random.Coin())
            std::swap(wy, wx);
        if (random.Coin())
            wy = { -wy.Hi, -wy.Lo };
        if (random.Coin())
            wx = { -wx.Hi, -wx.Lo };
        measure(wy, wx);
    }
    mpfr_clears(exact, a, b, static_cast<mpfr_ptr>(nullptr));
    std::printf("  largest relative error of atan2 in double words: 2^%.1f\n", std::log2(worst));
    return check.Finish(0xe6cb2a32e7addb94u);
}

// The sine and cosine tables of the word arithmetic, and where there is x87 its tables in x87
// words, against MPFR; then sin and cos in words, which promise relative errors below 2^-90
// (double) and 2^-112 (x87), and atan2 in x87 words (2^-112): the roundings rely on them. The
// arguments are drawn where the reckoning is tightest: the arc's angles, beside multiples of pi/2
// (the reduction cancels), beside the tables' midpoints, tiny and large; for atan2 as for double
// words.
bool WordSinesAndCosines()
{
    using doubleword::TDoubleWord;
    TCheck check("sin, cos and atan2 in words");
    mpfr_t exact;
    mpfr_t a;
    mpfr_t b;
    mpfr_inits2(300, exact, a, b, static_cast<mpfr_ptr>(nullptr));
    const auto entry = [&](const char* table, std::size_t i, long double hi, long double lo, int digits,
                           int (*function)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), unsigned long denominator) {
        mpfr_set_ui(exact, static_cast<unsigned long>(i), MPFR_RNDN);
        mpfr_div_ui(exact, exact, denominator, MPFR_RNDN);
        function(exact, exact, MPFR_RNDN);
        mpfr_t part;
        mpfr_init2(part, digits);
        mpfr_set(part, exact, MPFR_RNDN);
        const bool highOk = mpfr_cmp_ld(part, hi) == 0;
        mpfr_sub(a, exact, part, MPFR_RNDN);
        mpfr_set(part, a, MPFR_RNDN);
        const bool lowOk = lo == 0 ? mpfr_zero_p(part) != 0 : mpfr_cmp_ld(part, lo) == 0;
        mpfr_clear(part);
        check.Count();
        if (!highOk || !lowOk)
            check.Fail(std::string(table) + " entry " + std::to_string(i) + " is not MPFR's");
    };
    for (std::size_t i = 0; i < doubleword::SineTable.size(); ++i) {
        entry("sine", i, doubleword::SineTable[i].Hi, doubleword::SineTable[i].Lo, 53, mpfr_sin, 64);
        entry("cosine", i, doubleword::CosineTable[i].Hi, doubleword::CosineTable[i].Lo, 53, mpfr_cos, 64);
    }
#if LDBL_MANT_DIG == 64
    for (std::size_t i = 0; i < doubleword::ExtendedSineTable.size(); ++i) {
        entry("x87 sine", i, doubleword::ExtendedSineTable[i].Hi, doubleword::ExtendedSineTable[i].Lo, 64,
            mpfr_sin, 64);
        entry("x87 cosine", i, doubleword::ExtendedCosineTable[i].Hi, doubleword::ExtendedCosineTable[i].Lo,
            64, mpfr_cos, 64);
    }
    for (std::size_t i = 0; i < doubleword::ExtendedArcTangentTable.size(); ++i)
        entry("x87 arc tangent", i, doubleword::ExtendedArcTangentTable[i].Hi,
            doubleword::ExtendedArcTangentTable[i].Lo, 64, mpfr_atan, 128);
#endif
    double worst[3] = { 0, 0, 0 }; // double words, x87 words, x87 atan2
    // |word - exact| / |exact|, where exact is in `exact`.
    const auto error = [&](long double hi, long double lo) {
        mpfr_set_ld(a, hi, MPFR_RNDN);
        mpfr_add_d(a, a, 0, MPFR_RNDN);
        mpfr_set_ld(b, lo, MPFR_RNDN);
        mpfr_add(a, a, b, MPFR_RNDN);
        mpfr_sub(a, a, exact, MPFR_RNDN);
        mpfr_div(a, a, exact, MPFR_RNDN);
        return std::fabs(mpfr_get_d(a, MPFR_RNDN));
    };
    const auto judge = [&](const char* what, const SoftExtended& x, double e, double bound, double& largest) {
        largest = std::max(largest, e);
        if (!(e < bound))
            check.Fail(std::string(what) + "(" + Text(x.Bits()) + "): relative error "
                + std::to_string(std::log2(e)));
    };
    const auto measure = [&](const SoftExtended& x) {
        const TBits bits = x.Bits();
        mpfr_set_uj_2exp(b, bits.significand, bits.exponent, MPFR_RNDN);
        if (bits.negative)
            mpfr_neg(b, b, MPFR_RNDN);
        mpfr_t argument;
        mpfr_init2(argument, 64);
        mpfr_set(argument, b, MPFR_RNDN);
        const auto both
            = doubleword::SinCos(doubleword::FromSignificand(bits.negative, bits.significand, bits.exponent));
        check.Count();
        if (!both) {
            check.Fail("SinCos in double words gives nothing for " + Text(bits));
        } else {
            check.Hash(std::bit_cast<std::uint64_t>(both->Sin.Hi));
            check.Hash(std::bit_cast<std::uint64_t>(both->Cos.Lo));
            mpfr_sin(exact, argument, MPFR_RNDN);
            judge("Sin in double words", x, error(both->Sin.Hi, both->Sin.Lo), 0x1p-90, worst[0]);
            mpfr_cos(exact, argument, MPFR_RNDN);
            judge("Cos in double words", x, error(both->Cos.Hi, both->Cos.Lo), 0x1p-90, worst[0]);
        }
#if LDBL_MANT_DIG == 64
        const auto wide = doubleword::SinCos(doubleword::TExtendedWord { x.ToLongDouble(), 0 });
        if (!wide) {
            check.Fail("SinCos in x87 words gives nothing for " + Text(bits));
        } else {
            mpfr_sin(exact, argument, MPFR_RNDN);
            judge("Sin in x87 words", x, error(wide->Sin.Hi, wide->Sin.Lo), 0x1p-112, worst[1]);
            mpfr_cos(exact, argument, MPFR_RNDN);
            judge("Cos in x87 words", x, error(wide->Cos.Hi, wide->Cos.Lo), 0x1p-112, worst[1]);
        }
#endif
        mpfr_clear(argument);
    };
    const SoftExtended pi = SoftExtendedPi();
    for (long long degrees = -1080; degrees <= 1080; ++degrees)
        if (degrees != 0)
            measure(degrees * pi / 180);
    TRandom random(17);
    const SoftExtended halfPi = SoftExtended::FromBits(false, 0xC90FDAA22168C235u, -63);
    // A random 64-bit value of either sign with its last bit at 2^lo..2^hi.
    const auto any = [&random](int lo, int hi) {
        const bool negative = random.Coin();
        const std::uint64_t significand = random.Bits() | 1;
        return SoftExtended::FromBits(negative, significand, static_cast<int>(random.Int(lo, hi)));
    };
    for (long long i = 0; check.Continue(i, 60000, 20000); ++i) {
        SoftExtended x;
        switch (i % 5) {
        case 0: // any whole degree the arc command takes
            x = random.Int(-(1LL << 31), (1LL << 31) - 1) * pi / 180;
            break;
        case 1: { // beside a multiple of pi/2, up to 2^32
            const long long k = random.Int(1, 1LL << static_cast<int>(random.Int(1, 31)));
            x = k * halfPi + any(-130, -70);
            break;
        }
        case 2: { // beside a midpoint between table steps
            const SoftExtended midpoint = SoftExtended(static_cast<double>(random.Int(-51, 51)) + 0.5) / 64;
            x = midpoint + any(-140, -75);
            break;
        }
        case 3: // tiny
            x = any(-390, -70);
            break;
        default: // anywhere up to 2^32
            x = any(-70, -32);
            break;
        }
        if (x == 0)
            continue;
        measure(x);
    }
#if LDBL_MANT_DIG == 64
    // atan2 in x87 words: the arm's whole-number vectors and random ratios, as for double words.
    const auto angle = [&](long double y, long double x) {
        const std::optional<doubleword::TExtendedWord> w
            = doubleword::Atan2(doubleword::TExtendedWord { y, 0 }, doubleword::TExtendedWord { x, 0 });
        check.Count();
        if (!w) {
            check.Fail("Atan2 in x87 words gives nothing");
            return;
        }
        mpfr_set_ld(a, y, MPFR_RNDN);
        mpfr_set_ld(b, x, MPFR_RNDN);
        mpfr_atan2(exact, a, b, MPFR_RNDN);
        judge("Atan2 in x87 words", SoftExtended::FromLongDouble(y / x), error(w->Hi, w->Lo), 0x1p-112,
            worst[2]);
    };
    for (int y = -200; y <= 200; ++y)
        for (int x = -200; x <= 200; ++x)
            if (x != 0 && y != 0)
                angle(y, x);
    for (long long i = 0; i < (Emulated ? 20000 : 100000); ++i) {
        const TValue y = RandomRegular(random, -60, 60);
        TValue x = RandomRegular(random, -60, 60);
        if (i % 3 == 0) { // near the diagonal and the tables' midpoints
            const long long step = random.Int(0, 127) * 2 + 1;
            x = TValue(y.Soft * 256 / step + RandomRegular(random, -130, -100).Soft);
        }
        angle(y.Native, x.Native);
    }
#endif
    mpfr_clears(exact, a, b, static_cast<mpfr_ptr>(nullptr));
    std::printf("  largest relative errors: sin and cos in double words 2^%.1f", std::log2(worst[0]));
    if (HaveX87)
        std::printf(
            ", in x87 words 2^%.1f, atan2 in x87 words 2^%.1f", std::log2(worst[1]), std::log2(worst[2]));
    std::printf("\n");
    return check.Finish(0x7deb1f2208c4ccd8u);
}

// Double words rounded to 64 bits: MPFR's rounding wherever there is an answer, and no answer
// exactly within 2^-12 units of a midpoint. Drawn around midpoints, at powers of two with the low
// word negative (the binade below), where rounding up carries, and anywhere.
bool DoubleWordRounding()
{
    TCheck check("double words rounded to 64 bits");
    TRandom random(16);
    mpfr_t exact;
    mpfr_t down;
    mpfr_t up;
    mpfr_t distance;
    mpfr_init2(exact, 200);
    mpfr_init2(down, 64);
    mpfr_init2(up, 64);
    mpfr_init2(distance, 200);
    for (long long i = 0; i < 300000; ++i) {
        const int exponent = static_cast<int>(random.Int(-200, 60));
        double hi = std::ldexp(1 + static_cast<double>(random.Bits() >> 12) * 0x1p-52, exponent);
        // lo in units of 2^(exponent - 63), the last place of 64 bits: at most 2^10 of them.
        double units = static_cast<double>(random.Int(-1024, 1023));
        units += static_cast<double>(random.Bits() >> 11) * 0x1p-53;
        switch (i % 4) {
        case 0:
            units = std::floor(units) + 0.5 + std::ldexp(static_cast<double>(random.Int(-64, 64)), -16);
            break;
        case 1:
            hi = std::ldexp(1.0, exponent);
            units = -std::fabs(units) / 2;
            break;
        case 2:
            hi = std::ldexp(2 - 0x1p-52, exponent);
            units = 1023 + static_cast<double>(random.Bits() >> 11) * 0x1p-53;
            break;
        default:
            break;
        }
        double lo = std::ldexp(units, exponent - 63);
        if (random.Coin()) {
            hi = -hi;
            lo = -lo;
        }
        const std::optional<SoftExtended> result = detail::RoundedDoubleWord(hi, lo);
        check.Hash(result ? result->Bits().significand : 0);
        check.Count();
        mpfr_set_d(exact, hi, MPFR_RNDN);
        mpfr_add_d(exact, exact, lo, MPFR_RNDN);
        mpfr_set(down, exact, MPFR_RNDZ);
        mpfr_set(up, exact, MPFR_RNDA);
        bool inDoubt = false;
        if (!mpfr_equal_p(down, up)) {
            // |exact - midpoint| in units of the last place.
            mpfr_add(distance, down, up, MPFR_RNDN);
            mpfr_div_2ui(distance, distance, 1, MPFR_RNDN);
            mpfr_sub(distance, exact, distance, MPFR_RNDN);
            mpfr_abs(distance, distance, MPFR_RNDN);
            mpfr_sub(up, up, down, MPFR_RNDN);
            mpfr_abs(up, up, MPFR_RNDN);
            mpfr_div(distance, distance, up, MPFR_RNDN);
            inDoubt = mpfr_cmp_d(distance, 0x1p-12) < 0;
        }
        if (inDoubt != !result) {
            char buf[128];
            std::snprintf(buf, sizeof buf, "RoundedDoubleWord(%a, %a) answers %s the doubt", hi, lo,
                result ? "inside" : "outside");
            check.Fail(buf);
            continue;
        }
        if (!result)
            continue;
        mpfr_set(down, exact, MPFR_RNDN);
        const SoftExtended expected = TMpfr::Soft(down);
        if (!(result->Bits() == expected.Bits())) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "RoundedDoubleWord(%a, %a): %s, MPFR %s", hi, lo,
                Text(result->Bits()).c_str(), Text(expected.Bits()).c_str());
            check.Fail(buf);
        }
    }
    mpfr_clears(exact, down, up, distance, static_cast<mpfr_ptr>(nullptr));
    // Nothing for zeros, subnormals, infinities, NaNs, a low word too big, or sizes out of range.
    for (const auto& [hi, lo] : { std::pair { 0.0, 0.0 }, { 0x1p-1074, 0.0 }, { INFINITY, 0.0 }, { 1.0, NAN },
             { 1.0, 0x1p-52 }, { 0x1p64, 0.0 }, { 0x1p-961, 0.0 } })
        if (detail::RoundedDoubleWord(hi, lo))
            check.Fail("RoundedDoubleWord answers for " + std::to_string(hi) + " + " + std::to_string(lo));
    return check.Finish(0xfab7e11cd213ccfcu);
}

// Conversions in and out, and the constants.
bool Conversions()
{
    TCheck check("conversions and constants");
    TRandom random(10);
    for (long long i = 0; check.Continue(i, 200000, 20000); ++i) {
        const auto significand = static_cast<double>(random.Bits() >> 11);
        const double d = std::ldexp(significand, static_cast<int>(random.Int(-1100, 960)));
        const double signedD = random.Coin() ? d : -d;
        check.Same("double", SoftExtended(signedD), signedD, TArgs(signedD));
        const int n = static_cast<int>(random.Bits());
        check.Same("int", SoftExtended(n), n, TArgs(n));
        const unsigned long long u = random.Bits();
        check.Same("unsigned long long", SoftExtended(u), static_cast<long double>(u), TArgs(u));
        const TValue x = RandomRegular(random, -60, 60);
        // Exact both ways where long double holds 64 bits (x87, binary128).
        if (LDBL_MANT_DIG >= 64 && !(SoftExtended::FromLongDouble(x.Soft.ToLongDouble()) == x.Soft))
            check.Fail("FromLongDouble/ToLongDouble of " + Text(TArgs(x)));
        const TBits bits = x.Soft.Bits();
        if (!(SoftExtended::FromBits(bits.negative, bits.significand, bits.exponent).Bits() == bits))
            check.Fail("FromBits of " + Text(TArgs(x)));
    }
    check.Same("pi", SoftExtendedPi(), native::ExtendedPi(), 0);
    check.Same("pi", SoftExtendedPi(), 3.14159265358979323846264338327950288L, 0);
    check.Same("180/3.14159265", 180 / SoftExtended::FromBits(false, 0xC90FDA9E46A7843Eu, -62),
        180.0L / 3.14159265L, 0);
    check.Same("-0", -SoftExtended(0), -0.0L, 0);
    check.Same("-0.0", SoftExtended(-0.0), -0.0L, 0);
    check.SameDecimal(SoftExtended(0));
    check.SameDecimal(SoftExtended(-0.0));
    return check.Finish(0x97ea2c674c11b07cu);
}

// Comparisons, with integers on either side.
bool Comparisons()
{
    TCheck check("comparisons");
    TRandom random(11);
    for (long long i = 0; check.Continue(i, 300000, 30000); ++i) {
        const long long a = random.Int(-5, 5);
        const TValue vb = random.Coin() ? TValue(random.Int(-5, 5)) : RandomRegular(random, -3, 3);
        const SoftExtended sa(a);
        const SoftExtended& sb = vb.Soft;
        const long double b = vb.Native;
        const int soft = (sa < sb) | (sa <= sb) << 1 | (sa == sb) << 2 | (sa != sb) << 3 | (sa >= sb) << 4
            | (sa > sb) << 5 | (sb < a) << 6 | (a < sb) << 7 | (sb == a) << 8 | (a != sb) << 9
            | (sb >= a) << 10 | (sb > 0) << 11;
        const int native = (a < b) | (a <= b) << 1 | (a == b) << 2 | (a != b) << 3 | (a >= b) << 4
            | (a > b) << 5 | (b < a) << 6 | (a < b) << 7 | (b == a) << 8 | (a != b) << 9 | (b >= a) << 10
            | (b > 0) << 11;
        check.SameInt("comparisons", soft, HaveX87 ? native : soft, TArgs(a, b));
    }
    return check.Finish(0x41a0c652e39882f5u);
}

// Where the type's shortcuts meet the ends of their ranges: arc tangents of y/x = +-2^-k, whose
// double-word result lies a hair below a power of two, and the sign of a zero from an integer operand,
// which x87 converts to +0 before it adds, subtracts, multiplies or divides.
bool Edges()
{
    TCheck check("powers of two and signed zeros");
    for (int k = 1; k <= 400; ++k)
        for (const int scale : { 0, -200, 7, 300 })
            for (const bool negative : { false, true }) {
                const SoftExtended y
                    = SoftExtended::FromBits(negative, std::uint64_t(1) << 63, scale - k - 63);
                const SoftExtended x = SoftExtended::FromBits(k % 3 == 0, std::uint64_t(1) << 63, scale - 63);
                Near(check, "Atan2", Atan2(y, x), MpfrAtan2(y, x),
                    NativeAtan2(y.ToLongDouble(), x.ToLongDouble()),
                    TArgs(y.ToLongDouble(), x.ToLongDouble()));
                Near(check, "Atan2", Atan2(x, y), MpfrAtan2(x, y),
                    NativeAtan2(x.ToLongDouble(), y.ToLongDouble()),
                    TArgs(x.ToLongDouble(), y.ToLongDouble()));
            }
    const SoftExtended zero(0);
    const SoftExtended minusZero = -zero;
    for (long long i : { 0LL, 1LL, -1LL, 3LL, -3LL, 1LL << 40, -(1LL << 62), 2147483647LL })
        for (const bool negativeZero : { false, true }) {
            const SoftExtended s(i);
            const long double n = static_cast<long double>(i);
            const SoftExtended z = negativeZero ? minusZero : zero;
            const long double nz = negativeZero ? -0.0L : 0.0L;
            check.Same("i - x", i - s, i - n, TArgs(n));
            check.Same("x - i", s - i, n - i, TArgs(n));
            check.Same("-i + x", -i + s, -i + n, TArgs(n));
            check.Same("x + -i", s + -i, n + -i, TArgs(n));
            check.Same("int - x", static_cast<int>(i % 1000) - SoftExtended(i % 1000),
                static_cast<int>(i % 1000) - static_cast<long double>(i % 1000), TArgs(n));
            check.Same("0 - z", 0 - z, 0 - nz, TArgs(nz));
            check.Same("z + 0", z + 0, nz + 0, TArgs(nz));
            check.Same("0 + z", 0 + z, 0 + nz, TArgs(nz));
            check.Same("z - 0", z - 0, nz - 0, TArgs(nz));
            check.Same("z * i", z * i, nz * i, TArgs(nz, n));
            check.Same("i * z", i * z, i * nz, TArgs(n, nz));
            if (i != 0) {
                check.Same("z / i", z / i, nz / i, TArgs(nz, n));
                check.Same("0 / x", 0 / (negativeZero ? -s : s), 0 / (negativeZero ? -n : n), TArgs(n));
            }
        }
    return check.Finish(0x4e9d52353f996355u);
}

// Where double words do not reach. sin and cos from 2^32 to the largest numbers, reduced by the
// bits of 2/pi, among them the numerators of pi/2's convergents: whole numbers within about 2^-64
// of a multiple of pi/2, where the reduction cancels most. atan2 with both operands beyond 2^-8000
// to 2^8000 (scaled into it), one far below the other, and where there is x87 infinities and NaNs.
bool BeyondTheWords()
{
    TCheck check("beyond the double words");
    TRandom random(21);
    const auto sineAndCosine = [&](const TValue& x) {
        Near(check, "Sin", Sin(x.Soft), MpfrSin(x.Soft), NativeSin(x.Native), TArgs(x));
        Near(check, "Cos", Cos(x.Soft), MpfrCos(x.Soft), NativeCos(x.Native), TArgs(x));
    };
    for (long long i = 0; check.Continue(i, 20000, 2000); ++i)
        sineAndCosine(RandomRegular(random, 32, i % 2 == 0 ? 100 : 16383));
    mpfr_t rest;
    mpfr_init2(rest, 600);
    mpfr_const_pi(rest, MPFR_RNDN);
    mpfr_div_2ui(rest, rest, 1, MPFR_RNDN);
    // p(n) = a(n) p(n-1) + p(n-2), the continued fraction's terms a(n) from the rest's reciprocals.
    std::uint64_t previous = 1;
    std::uint64_t numerator = 0;
    for (int n = 0; n < 60; ++n) {
        const auto term = static_cast<std::uint64_t>(mpfr_get_ui(rest, MPFR_RNDZ));
        mpfr_sub_ui(rest, rest, term, MPFR_RNDN);
        mpfr_ui_div(rest, 1, rest, MPFR_RNDN);
        if (numerator != 0 && term > (~std::uint64_t(0) - previous) / numerator)
            break; // the next numerator needs more than 64 bits
        const std::uint64_t next = term * numerator + previous;
        previous = numerator;
        numerator = next;
        if (numerator >= std::uint64_t(1) << 32)
            for (const bool negative : { false, true })
                sineAndCosine(TValue(negative, numerator, 0));
    }
    mpfr_clear(rest);
    // Each seeded loop draws from its own generator: the loops run longer where there is x87.
    TRandom pairs(22);
    for (long long i = 0; check.Continue(i, 20000, 2000); ++i) {
        TValue y(0);
        TValue x(0);
        switch (i % 3) {
        case 0: { // both large or both small, up to 2^200 apart
            const int exponent = static_cast<int>(pairs.Int(8000, 16100)) * (pairs.Coin() ? 1 : -1);
            y = RandomRegular(pairs, exponent, exponent);
            x = RandomRegular(pairs, exponent - 200, exponent);
            break;
        }
        case 1: // one below 2^-7900 of the other
            y = RandomRegular(pairs, -8200, -7900);
            x = RandomRegular(pairs, 0, 8000);
            break;
        default: // the same, beside the threshold, within the words' reach
            y = RandomRegular(pairs, -4000, -3900);
            x = RandomRegular(pairs, 3900, 4000);
            break;
        }
        if (pairs.Coin())
            std::swap(y, x);
        Near(check, "Atan2", Atan2(y.Soft, x.Soft), MpfrAtan2(y.Soft, x.Soft),
            NativeAtan2(y.Native, x.Native), TArgs(y, x));
    }
#if LDBL_MANT_DIG == 64
    constexpr long double infinity = std::numeric_limits<long double>::infinity();
    constexpr long double nan = std::numeric_limits<long double>::quiet_NaN();
    mpfr_t a;
    mpfr_t b;
    mpfr_inits2(64, a, b, static_cast<mpfr_ptr>(nullptr));
    for (const long double y : { infinity, -infinity, 1.5L, -0x1p9000L, nan })
        for (const long double x : { infinity, -infinity, 3.0L, -0x1p-9000L, nan }) {
            mpfr_set_ld(a, y, MPFR_RNDN);
            mpfr_set_ld(b, x, MPFR_RNDN);
            mpfr_atan2(a, a, b, MPFR_RNDN);
            const long double expected = mpfr_get_ld(a, MPFR_RNDN);
            const long double angle = native::Atan2(y, x);
            check.Count();
            if (std::isnan(expected) ? !std::isnan(angle) : !(BitsOf(angle) == BitsOf(expected)))
                check.Fail(
                    "Atan2(" + std::to_string(y) + ", " + std::to_string(x) + ") = " + std::to_string(angle));
        }
    for (const long double x : { infinity, -infinity, nan }) {
        check.Count();
        if (!std::isnan(native::Sin(x)) || !std::isnan(native::Cos(x)))
            check.Fail("sin or cos of " + std::to_string(x) + " is a number");
    }
    mpfr_clears(a, b, static_cast<mpfr_ptr>(nullptr));
#endif
    return check.Finish(0x96e08a2d1da4e6f1u);
}

} // namespace

int main(int argc, char** argv)
{
    printDigests = argc > 1 && std::strcmp(argv[1], "--print-digests") == 0;
    int passed = 0;
    int failed = 0;
    for (bool (*stream)() :
        { Conversions, Comparisons, SmallIntegers, WideIntegers, LineProducts, RandomSignificands, Ties,
            SquareRoots, SolverFormulas, ArcTangents, SinesAndCosines, DecimalTies, DecimalAgainstMpfr,
            DoubleWordArcTangents, DoubleWordRounding, WordSinesAndCosines, Edges, BeyondTheWords })
        (stream() ? passed : failed) += 1;
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
