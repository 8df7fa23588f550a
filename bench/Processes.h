#pragma once

// Programs started from a benchmark as a user starts them: in an environment of the bench's own,
// with their standard streams on /dev/null, reporting back on a pipe; and an X server with a
// window manager for them.
#include <QTemporaryDir>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace twolink::bench {

// This process's environment with `set` in place of any variable of the same names.
std::vector<std::string> Environment(const std::vector<std::string>& set);

// Starts `argv` with `env`, its standard streams on /dev/null; -1 when it cannot be started.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env);

// Ends a started program and waits for it.
void Stop(pid_t pid);

// A pipe whose write end a child inherits and whose read end it does not.
struct TPipe
{
    int read = -1;
    int write = -1;
    TPipe();
    ~TPipe();
    TPipe(const TPipe&) = delete;
    TPipe& operator=(const TPipe&) = delete;
    void CloseWrite();
    // One line from the read end, waiting at most `ms`; nothing on a timeout or end of file.
    std::optional<std::string> Line(int ms) const;
};

// Nanoseconds from starting `argv`, with `set` in its environment, to the moment its first frame
// settled as it reports it (TWOLINK_FIRST_FRAME_FD, app/FirstFrame.h); nothing when it does not
// report within `ms` or does not exit cleanly.
std::optional<double> StartToFirstFrame(
    const std::vector<std::string>& argv, std::vector<std::string> set, int ms);

// The median of `v`, which is not empty.
double Median(std::vector<double> v);

// An X server of its own (Xvfb, on a display it picks) with a window manager (openbox), as the
// end-to-end tests have; stopped with this object.
class TXServer
{
public:
    TXServer();
    ~TXServer();
    TXServer(const TXServer&) = delete;
    TXServer& operator=(const TXServer&) = delete;
    const char* Error() const { return error_; }
    // "DISPLAY=:n"
    const std::string& Display() const { return display_; }

private:
    QTemporaryDir folder_;
    pid_t server_ = -1;
    pid_t wm_ = -1;
    std::string display_;
    const char* error_ = nullptr;
};

} // namespace twolink::bench
