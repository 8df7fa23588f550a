/*
 * Starts programs with posix_spawnp and hears from them over a pipe, whose write end they are
 * given as a number in an argument or in the environment. The parent closes its own copy after the
 * spawn, so that a child that dies shows as end of file, not as a wait to the time limit. The X
 * server comes up before the window manager, which needs the display number the server reports.
 */
#include "Processes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace twolink::bench {

std::vector<std::string> Environment(const std::vector<std::string>& set)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto named = [&entry](const std::string& s) {
            // Compares up to and including the '=': for "DISPLAY=:5" that is 8 characters, so
            // "DISPLAY=:0" is replaced, while a longer name that begins with DISPLAY is kept.
            return entry.compare(0, s.find('=') + 1, s, 0, s.find('=') + 1) == 0;
        };
        if (std::none_of(set.begin(), set.end(), named))
            env.push_back(entry);
    }
    env.insert(env.end(), set.begin(), set.end());
    return env;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env)
{
    // Both arrays point into the caller's strings, which outlive the call, and each must end in a
    // null pointer.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // The result is an error number, not -1, and a failed call leaves no usable pid, so it is set
    // again.
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void Stop(pid_t pid)
{
    // To kill, 0 and negative numbers mean groups of processes, and -1 nearly all of them, so a
    // pid from a failed Spawn must stop here.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

TPipe::TPipe()
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    read = fds[0];
    write = fds[1];
    fcntl(read, F_SETFD, FD_CLOEXEC);
}

TPipe::~TPipe()
{
    CloseWrite();
    if (read >= 0)
        close(read);
}

void TPipe::CloseWrite()
{
    if (write >= 0)
        close(write);
    // Keeps the destructor from closing the number a second time, when it may already belong to
    // another file.
    write = -1;
}

std::optional<std::string> TPipe::Line(int ms) const
{
    std::string line;
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        pollfd p { read, POLLIN, 0 };
        // The limit is for the whole line, not for each byte: with 1000 ms allowed and 300 gone,
        // the next poll waits at most 700.
        const int left = ms - int(timer.elapsed());
        if (left <= 0 || poll(&p, 1, left) <= 0)
            return std::nullopt;
        char c = 0;
        const ssize_t n = ::read(read, &c, 1);
        // Text cut off by end of file before its newline is dropped.
        if (n <= 0)
            return std::nullopt;
        if (c == '\n')
            return line;
        line += c;
    }
}

TXServer::TXServer()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) {
        error_ = "Xvfb and openbox are needed";
        return;
    }
    TPipe display;
    server_ = Spawn({ "Xvfb", "-displayfd", std::to_string(display.write), "-screen", "0", "1280x1024x24",
                        "-nolisten", "tcp" },
        Environment({}));
    display.CloseWrite();
    const std::optional<std::string> number = display.Line(20000);
    if (server_ < 0 || !number || number->empty()) {
        error_ = "Xvfb did not start";
        return;
    }
    display_ = "DISPLAY=:" + *number;
    const QString ready = folder_.filePath(QStringLiteral("ready"));
    // openbox itself runs the startup command, so the file appears only once it is up.
    wm_ = Spawn({ "openbox", "--startup", "touch " + ready.toStdString() }, Environment({ display_ }));
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(ready) && timer.elapsed() < 20000)
        QThread::msleep(10);
    if (wm_ < 0 || !QFile::exists(ready))
        error_ = "openbox did not start";
}

TXServer::~TXServer()
{
    Stop(wm_);
    Stop(server_);
}

std::optional<double> StartToFirstFrame(
    const std::vector<std::string>& argv, std::vector<std::string> set, int ms)
{
    TPipe report;
    set.push_back("TWOLINK_FIRST_FRAME_FD=" + std::to_string(report.write));
    const std::vector<std::string> env = Environment(set);
    const auto start = std::chrono::steady_clock::now().time_since_epoch();
    const pid_t child = Spawn(argv, env);
    report.CloseWrite();
    if (child < 0)
        return std::nullopt;
    const std::optional<std::string> line = report.Line(ms);
    // Without the kill, the wait below could last as long as a child that never reports.
    if (!line)
        kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (!line || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return std::strtod(line->c_str(), nullptr) - double(std::chrono::nanoseconds(start).count());
}

double Median(std::vector<double> v)
{
    // Puts only the middle element in its sorted place. An even count gives the upper of the two
    // middle values: 4, 1, 3, 2 gives 3.
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

} // namespace twolink::bench
