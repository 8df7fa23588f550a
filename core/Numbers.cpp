/*
 * Turns extended values and integers into text, and text into 32-bit integers. An angle goes
 * through Decimal18, is rounded in place from 18 digits to 15, and is written without an exponent,
 * using the caller's separator. Reading answers nothing unless the whole text is one number in
 * range.
 */
#include "core/Numbers.h"

#include <cassert>
#include <charconv>

namespace twolink {

std::string AngleText(Extended value, std::string_view separator)
{
    // Negative zero compares equal too, so it is written without a sign.
    if (value == 0)
        return "0";
    TDecimal decimal = Decimal18(value);
    auto& digits = decimal.Digits;
    int exponent = decimal.Exponent;
    assert(exponent < 15);

    // Down to 15 digits, half up on the 16th.
    bool carry = digits[15] >= 5;
    for (int i = 14; i >= 0 && carry; --i) {
        digits[i] += 1;
        carry = digits[i] == 10;
        if (carry)
            digits[i] = 0;
    }
    // All 15 digits were 9 and are now 0: 9.999999999999996 becomes digit 1 with exponent 1,
    // written as 10.
    if (carry) {
        for (int i = 14; i > 0; --i)
            digits[i] = digits[i - 1];
        digits[0] = 1;
        ++exponent;
    }
    int significant = 15;
    while (significant > 1 && digits[significant - 1] == 0)
        --significant;

    std::string text;
    text.reserve(24);
    if (decimal.Negative)
        text += '-';
    if (exponent < 0) {
        text += '0';
        text += separator;
        for (int i = -1; i > exponent; --i)
            text += '0';
        for (int i = 0; i < significant; ++i)
            text += static_cast<char>('0' + digits[i]);
        return text;
    }
    for (int i = 0; i <= exponent; ++i)
        text += static_cast<char>('0' + (i < significant ? digits[i] : 0));
    if (significant > exponent + 1) {
        text += separator;
        for (int i = exponent + 1; i < significant; ++i)
            text += static_cast<char>('0' + digits[i]);
    }
    return text;
}

std::string IntText(long long value)
{
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    return std::string(buf, end);
}

std::optional<std::int32_t> TextToInt(std::string_view text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes a minus but no plus, so the plus is skipped here, and "+-5" is refused
    // before it could read as -5.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-')
            return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc {} || ptr != last || first == last)
        return std::nullopt;
    return value;
}

} // namespace twolink
