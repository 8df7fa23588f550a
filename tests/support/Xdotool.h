#pragma once

// Input and window queries sent to the X server through xdotool.

#include "support/Polling.h"

#include <QDebug>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace twolink::testing {

// Runs xdotool with args and returns what it printed, trimmed.
inline QString Xdotool(const QStringList& args)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), args);
    if (!xdotool.waitForFinished(kPatience))
        qWarning() << "xdotool" << args << "did not finish";
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

} // namespace twolink::testing
