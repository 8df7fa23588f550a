#include "platform/Wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <deque>
#include <thread>

namespace twolink {

namespace {

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}

} // namespace

// Holds back pointer and key input that reaches a window while a pause runs, and delivers it
// in its order once no pause runs any more. Qt's own ExcludeUserInputEvents cannot be used: on
// X11 it holds back the window manager's close request too.
class TInputHold final : public QObject
{
public:
    void Enter()
    {
        if (depth_++ == 0 && !installed_) {
            QCoreApplication::instance()->installEventFilter(this);
            installed_ = true;
        }
    }
    void Leave()
    {
        if (--depth_ == 0 && !held_.empty())
            QTimer::singleShot(0, this, [this] { Release(); });
    }
    void Discard() { held_.clear(); }
    ~TInputHold() override
    {
        if (installed_ && QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // Windows receive input first and hand it on to their widgets; holding it there keeps
        // the widgets' own bookkeeping (grabs, double clicks) intact when it is let through.
        if (!receiver->isWindowType() || event == releasing_ || !IsUserInput(event->type()))
            return false;
        if (depth_ == 0 && held_.empty())
            return false;
        held_.push_back({ receiver, std::unique_ptr<QEvent>(event->clone()) });
        return true;
    }

private:
    void Release()
    {
        // Input that arrives meanwhile queues up behind what is held; a command started by a
        // released click holds the rest again until it ends.
        while (depth_ == 0 && !held_.empty()) {
            THeld next = std::move(held_.front());
            held_.pop_front();
            if (!next.receiver)
                continue;
            releasing_ = next.event.get();
            QCoreApplication::sendEvent(next.receiver, next.event.get());
            releasing_ = nullptr;
        }
    }

    struct THeld
    {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    std::deque<THeld> held_;
    QEvent* releasing_ = nullptr;
    int depth_ = 0;
    bool installed_ = false;
};

TEventLoopWait::TEventLoopWait()
    : hold_(std::make_unique<TInputHold>())
{
}

TEventLoopWait::~TEventLoopWait() = default;

bool TEventLoopWait::Sleep(int ms)
{
    if (aborted_ || QCoreApplication::closingDown())
        return false;
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds(ms);
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    bool elapsed = false;
    // The event loop's timers have a resolution of a millisecond and tend to fire late: aim a
    // millisecond early, then sleep out the rest.
    const auto aim = [&] {
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()) - milliseconds(1);
        if (left > milliseconds(0)) {
            timer.start(static_cast<int>(left.count()));
            return;
        }
        std::this_thread::sleep_until(deadline);
        elapsed = true;
        loop.quit();
    };
    QObject::connect(&timer, &QTimer::timeout, &loop, aim);
    QTimer::singleShot(0, &loop, aim);
    loop_ = &loop;
    hold_->Enter();
    // Once the application is quitting, exec() returns at once and nothing fires.
    loop.exec();
    hold_->Leave();
    loop_ = nullptr;
    return elapsed && !aborted_;
}

void TEventLoopWait::Abort()
{
    aborted_ = true;
    // What the user did during the command is moot once the window closes.
    hold_->Discard();
    if (loop_)
        loop_->quit();
}

} // namespace twolink
