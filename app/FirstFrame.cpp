/*
 * Tells when painting has stopped by watching the application's events: each paint pass restarts a
 * short timer, and when that runs out the last pass's time is written and the program quits. The
 * free functions share one pointer, which stays null unless the variable holds a number of zero or
 * more.
 */
#include "FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <chrono>

namespace twolink {

namespace {

class TFirstFrameReport;
TFirstFrameReport* report = nullptr;

class TFirstFrameReport final : public QObject
{
public:
    explicit TFirstFrameReport(int fd)
        : QObject(QCoreApplication::instance())
        , fd_(fd)
    {
        // Starting a running timer begins its 100 ms again: with nothing held, passes ending at 0,
        // 60 and 120 ms give one report at 220 ms, carrying the time of the third.
        quiet_.setSingleShot(true);
        quiet_.setInterval(100);
        connect(&quiet_, &QTimer::timeout, this, &TFirstFrameReport::Report);
        QCoreApplication::instance()->installEventFilter(this);
    }

    void Hold() { ++holds_; }
    void Release()
    {
        // Work that changed nothing on screen still ends the wait.
        if (--holds_ == 0)
            quiet_.start();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A pass paints every dirty widget, then flushes the frame, then returns to the event loop,
        // where a call posted from its first paint runs.
        if (event->type() == QEvent::Paint && !passOpen_) {
            passOpen_ = true;
            QMetaObject::invokeMethod(this, &TFirstFrameReport::PassEnded, Qt::QueuedConnection);
        }
        // False lets the event go on to its receiver.
        return false;
    }

private:
    void PassEnded()
    {
        passOpen_ = false;
        lastPassEnd_ = std::chrono::steady_clock::now().time_since_epoch();
        quiet_.start();
    }

    void Report()
    {
        // A timeout during a hold is dropped, since the last Release starts the timer again.
        if (holds_ > 0)
            return;
        QFile out;
        if (out.open(fd_, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
            out.write(QByteArray::number(qint64(std::chrono::nanoseconds(lastPassEnd_).count())) + '\n');
        QCoreApplication::quit();
    }

    int fd_;
    QTimer quiet_;
    bool passOpen_ = false;
    int holds_ = 0;
    std::chrono::steady_clock::duration lastPassEnd_ {};
};

} // namespace

void ReportFirstFrameWhenAsked()
{
    bool isNumber = false;
    const int fd = qEnvironmentVariableIntValue("TWOLINK_FIRST_FRAME_FD", &isNumber);
    if (isNumber && fd >= 0)
        report = new TFirstFrameReport(fd);
}

void HoldFirstFrameReport()
{
    if (report)
        report->Hold();
}

void ReleaseFirstFrameReport()
{
    if (report)
        report->Release();
}

} // namespace twolink
