#pragma once

#include <array>
#include <cfloat>
#include <cstdint>
#include <optional>

namespace twolink::doubleword {

// A number held as the unevaluated sum Hi + Lo of two floating-point numbers, with Hi = Lo + Hi
// rounded to nearest: twice the precision of T at the cost of a few operations each. In doubles
// about 106 significant bits; in the x87 format (where long double is that) about 128.
template <typename T> struct TWord
{
    T Hi = 0;
    T Lo = 0;
};
using TDoubleWord = TWord<double>;

template <typename T> struct TSineCosine
{
    TWord<T> Sin;
    TWord<T> Cos;
};

// +-significand * 2^exponent, exactly. ASSUMPTION: the value and its last bit are normal doubles.
TDoubleWord FromSignificand(bool negative, std::uint64_t significand, int exponent) noexcept;

// +-Significand * 2^Exponent, with the significand's top bit set.
struct TBits64
{
    bool Negative = false;
    std::uint64_t Significand = 0;
    int Exponent = 0;
};

// The double word hi + lo rounded to nearest even at 64 bits, read from the bits, when it lies more
// than `doubt` units of that last place from a midpoint, so that an error that small could not
// change the rounding; nothing otherwise, and nothing unless hi is from 2^-960 to 2^64 in size and
// lo within half a unit of hi's last place.
std::optional<TBits64> RoundedTo64Bits(double hi, double lo, double doubt) noexcept;

// atan2(y, x) with a relative error below 2^-74 (DoubleWord.cpp has the reckoning), for finite,
// nonzero y and x from 2^-400 to 2^400 in size. The soft extended type rounds it to 64 bits where
// that error cannot change the rounding, and asks an exact library otherwise.
TDoubleWord Atan2(TDoubleWord y, TDoubleWord x) noexcept;

// sin(x) and cos(x) with a relative error below 2^-90 each (WordArithmetic.h has the reckoning),
// for x from 2^-400 to 2^32 in size; nothing for larger x, and for the rare x so close to a
// multiple of pi/2 that the reduction could not keep that bound.
std::optional<TSineCosine<double>> SinCos(TDoubleWord x) noexcept;

// atan(i / 1024) for i = 0..1024, each as the nearest double and the nearest double to the rest.
using TArcTangentTable = std::array<TDoubleWord, 1025>;
extern const TArcTangentTable ArcTangentTable;
// sin(i / 64) and cos(i / 64) for i = 0..51, the same way.
using TSineTable = std::array<TDoubleWord, 52>;
extern const TSineTable SineTable;
extern const TSineTable CosineTable;

#if LDBL_MANT_DIG == 64
// The same in words of the x87 format, for the native extended type: relative errors below 2^-112.
// Nothing for y or x beyond 2^-8000 to 2^8000 in size, or x beyond 2^32 for SinCos.
using TExtendedWord = TWord<long double>;
std::optional<TExtendedWord> Atan2(TExtendedWord y, TExtendedWord x) noexcept;
std::optional<TSineCosine<long double>> SinCos(TExtendedWord x) noexcept;
// w rounded to nearest (a 64-bit significand), when an error of 2^bound of it could not change
// the rounding; nothing otherwise. w.Hi is already w rounded to nearest, but for a tie, and for a power
// of two with w.Lo of the other sign, where the next number towards zero is only half a unit away.
std::optional<long double> Rounded(TExtendedWord w, int bound = -112) noexcept;
using TExtendedArcTangentTable = std::array<TExtendedWord, 129>;
extern const TExtendedArcTangentTable ExtendedArcTangentTable;
using TExtendedSineTable = std::array<TExtendedWord, 52>;
extern const TExtendedSineTable ExtendedSineTable;
extern const TExtendedSineTable ExtendedCosineTable;
#endif

} // namespace twolink::doubleword
