#pragma once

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

// Waits in a nested event loop that takes no user input (input arrives after the command that
// waits has ended) but still paints and answers the window system, so what was drawn shows at
// once and the window never looks hung. Each pause is timed against a steady clock.
class TEventLoopWait final : public TWait
{
public:
    bool Sleep(int ms) override;
    // Ends the pause under way and every later one: used when the window closes mid-command.
    void Abort();
    bool Aborted() const { return aborted_; }

private:
    QEventLoop* loop_ = nullptr;
    bool aborted_ = false;
};

} // namespace twolink
