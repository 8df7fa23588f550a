#include "pause/Pause.h"
#include "pause/InputHold.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <deque>
#include <memory>
#include <thread>
#include <utility>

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

bool IsDrop(QEvent::Type type)
{
    return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
}

// Holds back pointer and key input that reaches a window while a pause runs, and the requests
// handed to WhenIdle meanwhile, and delivers them in their order once no pause runs any more.
// Qt's own ExcludeUserInputEvents cannot be used: on X11 it holds back the window manager's close
// request too. A drop cannot be held, since its data belongs to the drag that offers it: it is
// refused, and the drag's source keeps its data.
class TInputHold final : public QObject
{
public:
    static TInputHold& Instance()
    {
        // Parented to the application, so it goes when the application does.
        static QPointer<TInputHold> hold;
        if (!hold)
            hold = new TInputHold(QCoreApplication::instance());
        return *hold;
    }

    bool Pausing() const { return depth_ > 0; }
    bool Idle() const { return depth_ == 0 && held_.empty(); }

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
            ScheduleRelease();
    }
    void Hold(QObject* context, std::function<void()> action)
    {
        held_.push_back({ context, nullptr, std::move(action) });
    }
    void Discard() { held_.clear(); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (depth_ > 0 && IsDrop(type)) {
            event->ignore();
            return true;
        }
        // Windows receive input first and hand it on to their widgets; holding it there keeps
        // the widgets' own bookkeeping (grabs, double clicks) intact when it is let through. An
        // input method's text goes straight to the focused widget, so it is held there.
        const bool input = (IsUserInput(type) && receiver->isWindowType()) || type == QEvent::InputMethod;
        if (!input || event == releasing_ || Idle())
            return false;
        held_.push_back({ receiver, std::unique_ptr<QEvent>(event->clone()), {} });
        return true;
    }

private:
    using QObject::QObject;

    void ScheduleRelease()
    {
        if (releaseScheduled_)
            return;
        releaseScheduled_ = true;
        QTimer::singleShot(0, this, [this] {
            releaseScheduled_ = false;
            Release();
        });
    }

    void Release()
    {
        // What arrives meanwhile queues up behind what is held; a command started by something
        // released holds the rest again until it ends.
        while (depth_ == 0 && !held_.empty()) {
            THeld next = std::move(held_.front());
            held_.pop_front();
            if (!next.receiver)
                continue;
            // What is released may wait in an event loop of its own: a shortcut's file dialog.
            // The rest must go on from there, or, still held, it would hold back every input to
            // the dialog for as long as the dialog waits for one. Qt keeps what was meant for a
            // window behind the dialog from reaching it, as it would have live.
            if (!held_.empty())
                ScheduleRelease();
            if (next.action) {
                next.action();
                continue;
            }
            // A delivery may run a nested event loop that releases the rest: the outer one is restored.
            QEvent* const outer = std::exchange(releasing_, next.event.get());
            QCoreApplication::sendEvent(next.receiver, next.event.get());
            releasing_ = outer;
        }
    }

    struct THeld
    {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
        std::function<void()> action;
    };
    std::deque<THeld> held_;
    QEvent* releasing_ = nullptr;
    int depth_ = 0;
    bool installed_ = false;
    bool releaseScheduled_ = false;
};

} // namespace

bool TWait::Sleep(int ms)
{
    if (stopping_)
        return false;
    return Pause(ms) && !stopping_;
}

void TWait::Stop()
{
    if (!running_)
        return;
    stopping_ = true;
    Interrupt();
}

TWait::TCommand::TCommand(TWait& wait)
    : wait_(wait)
    , wasRunning_(std::exchange(wait.running_, true))
{
    wait_.stopping_ = false;
}

TWait::TCommand::~TCommand()
{
    wait_.running_ = wasRunning_;
    wait_.stopping_ = false;
}

TEventLoopWait::TEventLoopWait(int speedUp)
    : speedUp_(speedUp < 1 ? 1 : speedUp)
{
}

bool TEventLoopWait::Pause(int ms)
{
    if (QCoreApplication::closingDown())
        return false;
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + microseconds(1000LL * ms / speedUp_);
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
    TInputHold& hold = TInputHold::Instance();
    hold.Enter();
    // Once the application is quitting, exec() returns at once and nothing fires.
    loop.exec();
    hold.Leave();
    loop_ = nullptr;
    return elapsed;
}

void TEventLoopWait::Interrupt()
{
    if (loop_)
        loop_->quit();
}

bool CommandRunning()
{
    return QCoreApplication::instance() && TInputHold::Instance().Pausing();
}

void WhenIdle(QObject* context, std::function<void()> action)
{
    if (!QCoreApplication::instance() || TInputHold::Instance().Idle()) {
        action();
        return;
    }
    TInputHold::Instance().Hold(context, std::move(action));
}

bool InputHeld()
{
    return QCoreApplication::instance() && !TInputHold::Instance().Idle();
}

void DiscardHeld()
{
    if (QCoreApplication::instance())
        TInputHold::Instance().Discard();
}

} // namespace twolink
