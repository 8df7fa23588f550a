#include "platform/Wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace twolink {

bool TEventLoopWait::Sleep(int ms)
{
    if (aborted_ || QCoreApplication::closingDown())
        return false;
    const QDeadlineTimer deadline(ms, Qt::PreciseTimer);
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    bool elapsed = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        // A timer may fire a little early; never end the pause before its time.
        const qint64 left = deadline.remainingTime();
        if (left > 0) {
            timer.start(static_cast<int>(left));
            return;
        }
        elapsed = true;
        loop.quit();
    });
    timer.start(ms);
    loop_ = &loop;
    // Once the application is quitting, exec() returns at once without the timer firing.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    loop_ = nullptr;
    return elapsed && !aborted_;
}

void TEventLoopWait::Abort()
{
    aborted_ = true;
    if (loop_)
        loop_->quit();
}

} // namespace twolink
