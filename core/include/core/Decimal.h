#pragma once

#include <array>

namespace twolink {

// A value rounded to 18 significant decimal digits: (-1)^negative * d.ddd... * 10^exponent,
// digits[0] being the leading digit. Zero has all digits 0 and exponent 0.
struct TDecimal
{
    bool negative = false;
    std::array<int, 18> digits {};
    int exponent = 0;

    friend bool operator==(const TDecimal&, const TDecimal&) = default;
};

} // namespace twolink
