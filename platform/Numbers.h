#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <optional>

namespace twolink {

// The user's decimal separator, from the locale the program runs under.
QChar DecimalSeparator();

// Fixed-point text of at most 15 significant digits: the value is rounded to 18 significant
// digits, those to 15 with the 15th rounded half up, and trailing zeros and a trailing
// separator are dropped (45, 19.983106544734, 0). Independent of the C library's locale.
// ASSUMPTION: |value| < 1e15, so no exponent form is needed.
QString AngleText(long double value, QChar separator);
inline QString AngleText(long double value)
{
    return AngleText(value, DecimalSeparator());
}

QString IntText(long long value);

// Decimal integer with an optional sign and nothing else; no value when the text is not one or
// does not fit 32 bits.
std::optional<int> TextToInt(QStringView text);

} // namespace twolink
