#pragma once

// Helpers shared by the reliability tests: pointer events delivered to the real drawing area,
// and the shape of the texts the program writes.

#include "i18n/DecimalSeparator.h"
#include "support/Waits.h"
#include "ui/Unit1.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QString>
#include <QStringList>
#include <optional>

namespace twolink::reliability {

using testing::TZeroWait;

// One pointer event on the drawing area with its buttons and modifiers set explicitly, as the
// window system delivers it (a held left button sends them wherever the pointer is).
inline void SendPointer(TForm1& form, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
    Qt::KeyboardModifiers keys, int x, int y)
{
    const QPointF local(x, y);
    QMouseEvent event(type, local, form.PaintBox1->mapToGlobal(local), button, held, keys);
    QCoreApplication::sendEvent(form.PaintBox1, &event);
}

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

// A point-log line: two decimal integers joined by ",", nothing else.
inline std::optional<TPoint> LogPoint(const QString& line)
{
    const qsizetype comma = line.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    const auto field = [](QStringView s) -> std::optional<int> {
        const QStringView digits = s.startsWith(u'-') ? s.mid(1) : s;
        if (digits.isEmpty() || digits.size() > 10)
            return std::nullopt;
        for (QChar c : digits)
            if (c < u'0' || c > u'9')
                return std::nullopt;
        bool ok = false;
        const int value = s.toInt(&ok);
        return ok ? std::optional<int>(value) : std::nullopt;
    };
    const auto x = field(QStringView(line).left(comma));
    const auto y = field(QStringView(line).mid(comma + 1));
    if (!x || !y)
        return std::nullopt;
    return TPoint { *x, *y };
}

// All rows of a panel.
inline QStringList Lines(const TMemo& memo)
{
    QStringList lines;
    const int n = memo.LineCount();
    for (int i = 0; i < n; ++i)
        lines << memo.Line(i);
    return lines;
}

} // namespace twolink::reliability
