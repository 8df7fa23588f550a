#pragma once

class QEventLoop;

namespace twolink {

// The pause between the steps of a replay or an animation, and the command it belongs to. The UI
// thread stays in the pause, so the handler that asked for it does not return in between.
class TWait
{
public:
    virtual ~TWait() = default;

    // Pauses for ms milliseconds. Returns false, at once, when the command has been asked to stop:
    // the caller must then end it.
    bool Sleep(int ms);

    // Asks the command under way to stop: the pause now running and every later one of the command
    // end at once. Without a command under way it does nothing.
    void Stop();

    // True from the start of a command to its end.
    bool Running() const { return running_; }

    // Marks the length of one command; a stop asked of an earlier one does not carry over.
    class TCommand
    {
    public:
        explicit TCommand(TWait& wait);
        ~TCommand();
        TCommand(const TCommand&) = delete;
        TCommand& operator=(const TCommand&) = delete;

    private:
        TWait& wait_;
        bool wasRunning_;
    };

protected:
    // The pause itself; false when Interrupt() cut it short.
    virtual bool Pause(int ms) = 0;
    // Ends the pause under way, if any.
    virtual void Interrupt() { }

private:
    bool running_ = false;
    bool stopping_ = false;
};

// Waits in a nested event loop that holds back the user's input (see WhenIdle) but still paints
// and answers the window system, a close request included, so what was drawn shows at once and
// the window never looks hung. Each pause is timed against a steady clock to well under a
// millisecond; speedUp divides every pause, for tests that run the real loop quickly.
class TEventLoopWait final : public TWait
{
public:
    explicit TEventLoopWait(int speedUp = 1);

protected:
    bool Pause(int ms) override;
    void Interrupt() override;

private:
    QEventLoop* loop_ = nullptr;
    int speedUp_;
};

} // namespace twolink
