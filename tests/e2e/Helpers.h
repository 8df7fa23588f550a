#pragma once

// What the end-to-end tests share: xdotool, and waiting for a process or a condition.

#include <QDeadlineTimer>
#include <QDebug>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

namespace twolink::e2e {

// Only a fault makes a step wait this long; a sanitizer build is slow to start.
constexpr int kPatience = 15000;

inline QString Xdotool(const QStringList& args)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), args);
    if (!xdotool.waitForFinished(kPatience))
        qWarning() << "xdotool" << args << "did not finish";
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

// True once the process has ended of itself with status 0.
inline bool Finished(QProcess& process)
{
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished(kPatience);
    return process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

// Polls until done() holds, handling events in between; false when the time is up.
template <typename Done> bool PollFor(Done done, int timeoutMs = kPatience, int intervalMs = 10)
{
    const QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(intervalMs);
    }
    return true;
}

} // namespace twolink::e2e
