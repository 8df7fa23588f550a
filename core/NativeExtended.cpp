#include "core/NativeExtended.h"

#include <cassert>
#include <charconv>
#include <cstdlib>

namespace twolink::native {

TDecimal Decimal18(long double x)
{
    // d.ddddddddddddddddde+XXXXX
    char buf[40];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 17);
    assert(ec == std::errc {});
    TDecimal result;
    const char* p = buf;
    result.Negative = *p == '-';
    if (result.Negative)
        ++p;
    int count = 0;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.')
            result.Digits[count++] = *p - '0';
    assert(count == 18 && p < end);
    std::from_chars(p + (p[1] == '+' ? 2 : 1), end, result.Exponent);
    return result;
}

} // namespace twolink::native
