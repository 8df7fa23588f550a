#pragma once

#include <array>

namespace twolink {

// A value correctly rounded to 18 significant decimal digits: Digits[0].Digits[1]... x 10^Exponent.
// Zero has all digits 0 and exponent 0.
struct TDecimal
{
    bool Negative = false;
    std::array<int, 18> Digits {};
    int Exponent = 0;

    friend bool operator==(const TDecimal&, const TDecimal&) = default;
};

} // namespace twolink
