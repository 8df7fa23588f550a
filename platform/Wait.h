#pragma once

#include <memory>

class QEventLoop;

namespace twolink {

// The pause between the steps of a replay or an animation. The UI thread stays in the pause,
// so the handler that asked for it does not return in between.
class TWait
{
public:
    virtual ~TWait() = default;
    // Returns false when the program is closing: the caller must stop at once.
    virtual bool Sleep(int ms) = 0;
};

class TInputHold;

// Waits in a nested event loop that holds back the user's pointer and key input (it is
// delivered, in order, once the command that waits has ended) but still paints and answers the
// window system, a close request included, so what was drawn shows at once and the window never
// looks hung. Each pause is timed against a steady clock to well under a millisecond.
class TEventLoopWait final : public TWait
{
public:
    TEventLoopWait();
    ~TEventLoopWait() override;
    bool Sleep(int ms) override;
    // Ends the pause under way and every later one: used when the window closes mid-command.
    void Abort();

private:
    std::unique_ptr<TInputHold> hold_;
    QEventLoop* loop_ = nullptr;
    bool aborted_ = false;
};

} // namespace twolink
