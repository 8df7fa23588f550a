#pragma once

#include <array>
#include <cstdint>

namespace twolink::doubleword {

// A number held as the unevaluated sum Hi + Lo of two doubles, with Hi = Lo + Hi rounded to
// nearest: about 106 significant bits at the cost of a few double operations each.
struct TDoubleWord
{
    double Hi = 0;
    double Lo = 0;
};

// +-significand * 2^exponent, exactly. ASSUMPTION: the value and its last bit are normal doubles.
TDoubleWord FromSignificand(bool negative, std::uint64_t significand, int exponent) noexcept;

// atan2(y, x) with a relative error below 2^-80 (DoubleWord.cpp has the reckoning), for finite,
// nonzero y and x from 2^-400 to 2^400 in size. The soft extended type rounds it to 64 bits where
// that error cannot change the rounding, and asks an exact library otherwise.
TDoubleWord Atan2(TDoubleWord y, TDoubleWord x) noexcept;

// atan(i / 128) for i = 0..128, each as the nearest double and the nearest double to the rest.
using TArcTangentTable = std::array<TDoubleWord, 129>;
extern const TArcTangentTable ArcTangentTable;

} // namespace twolink::doubleword
