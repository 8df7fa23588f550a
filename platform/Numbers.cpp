/*
 * Turns angles and integers into text and text into integers. AngleText has to_chars write 18
 * digits, rounds them to 15 in a digit array, and builds the text from that array and the decimal
 * exponent. TextToInt reports malformed or out-of-range input as an empty optional.
 */
#include "platform/Numbers.h"

#include <QLocale>
#include <array>
#include <charconv>
#include <cstdlib>

namespace twolink {

QChar DecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

QString AngleText(long double value, QChar separator)
{
    // Catches negative zero too, which would otherwise come out with a minus sign.
    if (value == 0)
        return QStringLiteral("0");
    // 18 significant digits, correctly rounded, as d.ddddddddddddddddde±x.
    std::array<char, 64> buf {};
    const auto [end, ec]
        = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific, 17);
    if (ec != std::errc {})
        return {};
    const char* p = buf.data();
    const bool negative = *p == '-';
    if (negative)
        ++p;
    std::array<int, 19> digits {};
    int count = 0;
    for (; p < end && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits[count++] = *p - '0';
    // to_chars writes no terminator; the zero-filled buffer supplies the one atoi stops at.
    int exponent = std::atoi(p + 1);

    // Down to 15 digits, half up on the 16th.
    bool carry = digits[15] >= 5;
    for (int i = 14; i >= 0 && carry; --i) {
        digits[i] += 1;
        carry = digits[i] == 10;
        if (carry)
            digits[i] = 0;
    }
    // A carry left over means all 15 digits were 9 and are now 0: 9.999999999999999 becomes 1 with
    // the exponent one higher, so 10.
    if (carry) {
        for (int i = 14; i > 0; --i)
            digits[i] = digits[i - 1];
        digits[0] = 1;
        ++exponent;
    }
    int significant = 15;
    while (significant > 1 && digits[significant - 1] == 0)
        --significant;

    QString text;
    text.reserve(24);
    if (negative)
        text += u'-';
    if (exponent < 0) {
        text += u'0';
        text += separator;
        // Exponent -1 needs no zero here, -2 needs one: 1.2e-2 gives 0.012.
        for (int i = -1; i > exponent; --i)
            text += u'0';
        for (int i = 0; i < significant; ++i)
            text += QChar(u'0' + digits[i]);
        return text;
    }
    for (int i = 0; i <= exponent; ++i)
        text += QChar(u'0' + (i < significant ? digits[i] : 0));
    if (significant > exponent + 1) {
        text += separator;
        for (int i = exponent + 1; i < significant; ++i)
            text += QChar(u'0' + digits[i]);
    }
    return text;
}

QString IntText(long long value)
{
    return QString::number(value);
}

std::optional<int> TextToInt(QStringView text)
{
    const QByteArray latin = text.toLatin1();
    const char* first = latin.constData();
    const char* last = first + latin.size();
    // from_chars takes a minus but no plus, so the plus is skipped by hand, and +-5 has to be
    // refused before it parses as -5.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-')
            return std::nullopt;
    }
    int value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc {} || ptr != last || first == last)
        return std::nullopt;
    return value;
}

} // namespace twolink
