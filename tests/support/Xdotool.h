#pragma once

// Input and window queries sent to the X server through xdotool.

#include "support/Polling.h"

#include <QDebug>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

namespace twolink::testing {

// Runs xdotool with args and returns what it printed, trimmed.
inline QString Xdotool(const QStringList& args)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), args);
    if (!xdotool.waitForFinished(kPatience)) {
        qWarning() << "xdotool" << args << "did not finish";
        xdotool.kill();
    }
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

// Starts xdotool and returns at once, for a caller that runs its event loop while xdotool acts
// (xdotool takes tens of milliseconds to start and to end) and then waits for the process.
inline std::unique_ptr<QProcess> StartXdotool(const QStringList& args)
{
    auto xdotool = std::make_unique<QProcess>();
    xdotool->start(QStringLiteral("xdotool"), args);
    return xdotool;
}

} // namespace twolink::testing
