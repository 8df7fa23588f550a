#pragma once

// The 80-bit extended arithmetic the program's numbers are defined in: a 64-bit significand,
// every operation rounded to nearest even. Everything that computes an angle, an elbow or a traced
// pixel goes through this type and these functions, and through nothing else.

#include <array>
#include <cfloat>

namespace twolink {

static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 extended format");
using Extended = long double;

Extended Sqrt(Extended v);
Extended Atan2(Extended y, Extended x);
Extended Sin(Extended v);
Extended Cos(Extended v);

// Nearest integer, ties to even (275.5 gives 276, 124.5 gives 124).
long long RoundToEven(Extended v);
// Towards zero.
long long Truncate(Extended v);

// pi held to the full 64-bit significand: 3.14159265358979323851...
Extended ExtendedPi();

// A value correctly rounded to 18 significant decimal digits: Digits[0].Digits[1]... x 10^Exponent.
// Zero has all digits 0 and exponent 0.
struct TDecimal
{
    bool Negative = false;
    std::array<int, 18> Digits {};
    int Exponent = 0;
};
TDecimal Decimal18(Extended v);

} // namespace twolink
