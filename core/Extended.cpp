#include "core/Extended.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace twolink {

Extended Sqrt(Extended v)
{
    return std::sqrt(v);
}

Extended Atan2(Extended y, Extended x)
{
    return std::atan2(y, x);
}

Extended Sin(Extended v)
{
    return std::sin(v);
}

Extended Cos(Extended v)
{
    return std::cos(v);
}

long long RoundToEven(Extended v)
{
    // rint rounds in the current mode, which the program never changes from to-nearest-even.
    return static_cast<long long>(std::rint(v));
}

long long Truncate(Extended v)
{
    return static_cast<long long>(v);
}

Extended ExtendedPi()
{
    return 3.14159265358979323846264338327950288L;
}

TDecimal Decimal18(Extended v)
{
    TDecimal result;
    if (v == 0)
        return result;
    // d.ddddddddddddddddde±x; to_chars rounds correctly and ignores the C library's locale.
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 17);
    if (ec != std::errc {})
        return result;
    const char* p = buf;
    result.Negative = *p == '-';
    if (result.Negative)
        ++p;
    int count = 0;
    for (; p < end && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9' && count < 18)
            result.Digits[count++] = *p - '0';
    if (p < end)
        std::from_chars(p[1] == '+' ? p + 2 : p + 1, end, result.Exponent);
    return result;
}

} // namespace twolink
