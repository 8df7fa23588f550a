#pragma once

// The shape of the texts the program writes, each checked by a model of its own rather than by
// the program's parsers.

#include "core/Types.h"

#include <QRegularExpression>
#include <QString>
#include <limits>
#include <optional>

namespace twolink::testing {

// Why text is not an angle as the program writes it: fixed point, digits with at most one
// separator, no leading or trailing zeros, at most 15 significant digits, in [0, 360).
// Empty when it is one.
inline QString AngleTextFault(const QString& text, QChar separator)
{
    const qsizetype sep = text.indexOf(separator);
    const QString whole = sep < 0 ? text : text.left(sep);
    const QString fraction = sep < 0 ? QString() : text.mid(sep + 1);
    const auto digitsOnly = [](const QString& s) {
        for (QChar c : s)
            if (c < u'0' || c > u'9')
                return false;
        return true;
    };
    if (whole.isEmpty() || !digitsOnly(whole) || !digitsOnly(fraction))
        return QStringLiteral("not digits with one separator '%1'").arg(separator);
    if (whole.size() > 1 && whole.front() == u'0')
        return QStringLiteral("leading zero");
    if (sep >= 0 && (fraction.isEmpty() || fraction.back() == u'0'))
        return QStringLiteral("trailing zero or separator");
    if (whole.size() > 3 || whole.toInt() >= 360)
        return QStringLiteral("not below 360");
    qsizetype significant = whole == u"0" ? 0 : whole.size();
    for (qsizetype i = 0; i < fraction.size(); ++i)
        if (significant > 0 || fraction[i] != u'0')
            ++significant;
    if (significant > 15)
        return QStringLiteral("%1 significant digits").arg(significant);
    return {};
}

// A model of a point-log line as the program writes it: "x,y", each a 32-bit decimal integer
// with no plus sign, leading zero or "-0". No value for anything else.
inline std::optional<TPoint> ModelLogPoint(const QString& line)
{
    static const QRegularExpression pattern(QStringLiteral("^(0|-?[1-9][0-9]{0,9}),(0|-?[1-9][0-9]{0,9})$"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    const qlonglong x = match.captured(1).toLongLong();
    const qlonglong y = match.captured(2).toLongLong();
    constexpr qlonglong low = std::numeric_limits<std::int32_t>::min();
    constexpr qlonglong high = std::numeric_limits<std::int32_t>::max();
    if (x < low || x > high || y < low || y > high)
        return std::nullopt;
    return TPoint { std::int32_t(x), std::int32_t(y) };
}

} // namespace twolink::testing
