#pragma once

// Waiting for another process or a condition, as the tests that start the program or a display
// server do.

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

namespace twolink::testing {

// Only a fault makes a step wait this long; a sanitizer build is slow to start.
constexpr int kPatience = 15000;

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

} // namespace twolink::testing
