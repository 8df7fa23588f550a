/*
 * Asks the default QLocale afresh on each call, caching nothing.
 */
#include "i18n/DecimalSeparator.h"

#include <QLocale>
#include <QString>

namespace twolink {

QChar DecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    // front() needs a non-empty string; further characters are dropped.
    return point.isEmpty() ? QChar(u'.') : point.front();
}

std::string DecimalSeparatorText()
{
    return QString(DecimalSeparator()).toStdString();
}

} // namespace twolink
