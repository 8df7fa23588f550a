// Start-up, as a user waits for it: from exec to the window's first frame settled, for the real
// program (its command line, translations and desktop name included) and for three small windows
// of Qt's own, each a program of its own (bench/startup/): a bare QWidget, which asks nothing of
// fontconfig; one label and one button in the window's face; the same window built from Qt's
// stock widgets. Each program reports the moment its first frame settled on a pipe
// (app/FirstFrame.h), so neither its teardown nor the parent's wake-up is counted. They run in a
// real X server (Xvfb with openbox, as the end-to-end tests run, started here) and offscreen,
// started by turns, the medians of many starts compared: a start varies by a few milliseconds.
// Starts in a warm process, once everything is loaded, are measured as well.
#include "Support.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace twolink;
using namespace twolink::bench;

namespace {

// Starts by turns of each kind, under each platform.
constexpr int kRounds = 51;

struct TProgram
{
    const char* name;
    const char* path;
};

// In the order of the counters' names.
constexpr std::array<TProgram, 4> kPrograms { { { "twolink", TWOLINK_PROGRAM },
    { "label", TWOLINK_STARTUP_LABEL }, { "stock", TWOLINK_STARTUP_STOCK },
    { "bare", TWOLINK_STARTUP_BARE } } };

// This process's environment with `set` in place of any variable of the same names.
std::vector<std::string> Environment(const std::vector<std::string>& set)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto named = [&entry](const std::string& s) {
            return entry.compare(0, s.find('=') + 1, s, 0, s.find('=') + 1) == 0;
        };
        if (std::none_of(set.begin(), set.end(), named))
            env.push_back(entry);
    }
    env.insert(env.end(), set.begin(), set.end());
    return env;
}

// Starts `argv` with `env`, its standard streams on /dev/null; -1 when it cannot be started.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env)
{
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
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// A pipe whose write end a child inherits and whose read end it does not.
struct TPipe
{
    int read = -1;
    int write = -1;
    TPipe()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        read = fds[0];
        write = fds[1];
        fcntl(read, F_SETFD, FD_CLOEXEC);
    }
    ~TPipe()
    {
        CloseWrite();
        if (read >= 0)
            close(read);
    }
    void CloseWrite()
    {
        if (write >= 0)
            close(write);
        write = -1;
    }
    // One line from the read end, waiting at most `ms`; nothing on a timeout or end of file.
    std::optional<std::string> Line(int ms) const
    {
        std::string line;
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            pollfd p { read, POLLIN, 0 };
            const int left = ms - int(timer.elapsed());
            if (left <= 0 || poll(&p, 1, left) <= 0)
                return std::nullopt;
            char c = 0;
            const ssize_t n = ::read(read, &c, 1);
            if (n <= 0)
                return std::nullopt;
            if (c == '\n')
                return line;
            line += c;
        }
    }
};

void Stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// An X server of its own (Xvfb, on a display it picks) with a window manager (openbox), as the
// end-to-end tests have; stopped with this object.
class TXServer
{
public:
    TXServer()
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
        wm_ = Spawn({ "openbox", "--startup", "touch " + ready.toStdString() }, Environment({ display_ }));
        QElapsedTimer timer;
        timer.start();
        while (!QFile::exists(ready) && timer.elapsed() < 20000)
            QThread::msleep(10);
        if (wm_ < 0 || !QFile::exists(ready))
            error_ = "openbox did not start";
    }
    ~TXServer()
    {
        Stop(wm_);
        Stop(server_);
    }
    const char* Error() const { return error_; }
    const std::string& Display() const { return display_; }

private:
    QTemporaryDir folder_;
    pid_t server_ = -1;
    pid_t wm_ = -1;
    std::string display_;
    const char* error_ = nullptr;
};

// Nanoseconds from starting `program` to its first frame settled, as it reports it; nothing when
// it does not report within 30 s.
std::optional<double> StartToFirstFrame(const char* program, const std::vector<std::string>& platform)
{
    TPipe report;
    std::vector<std::string> set = platform;
    set.push_back("TWOLINK_FIRST_FRAME_FD=" + std::to_string(report.write));
    const std::vector<std::string> env = Environment(set);
    const auto start = std::chrono::steady_clock::now().time_since_epoch();
    const pid_t child = Spawn({ program }, env);
    report.CloseWrite();
    if (child < 0)
        return std::nullopt;
    const std::optional<std::string> line = report.Line(30000);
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
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The four programs started by turns, kRounds times each, which goes first turning too, so that
// none always follows another; the counters are the medians, in milliseconds.
void Rounds(benchmark::State& state, const std::vector<std::string>& platform)
{
    for (auto _ : state) {
        std::array<std::vector<double>, kPrograms.size()> times;
        for (int i = 0; i < kRounds; ++i) {
            for (std::size_t j = 0; j < kPrograms.size(); ++j) {
                const std::size_t k = (std::size_t(i) + j) % kPrograms.size();
                const std::optional<double> ns = StartToFirstFrame(kPrograms[k].path, platform);
                if (!ns) {
                    state.SkipWithError(
                        (std::string(kPrograms[k].name) + " reported no first frame").c_str());
                    return;
                }
                times[k].push_back(*ns);
            }
        }
        for (std::size_t k = 0; k < kPrograms.size(); ++k)
            state.counters[std::string(kPrograms[k].name) + "_ms"] = Median(times[k]) / 1e6;
    }
}

void UnderX(benchmark::State& state)
{
    const TXServer server;
    if (server.Error()) {
        for (auto _ : state)
            state.SkipWithError(server.Error());
        return;
    }
    Rounds(state, { "QT_QPA_PLATFORM=xcb", server.Display() });
}

void Offscreen(benchmark::State& state)
{
    Rounds(state, { "QT_QPA_PLATFORM=offscreen" });
}

// A window with nothing in it that notes its first paint.
class TBareWindow : public QWidget
{
public:
    TBareWindow()
    {
        setWindowTitle(QStringLiteral("Form1"));
        resize(927, 425);
        move(293, 397);
    }
    bool Painted() const { return painted_; }

protected:
    void paintEvent(QPaintEvent*) override { painted_ = true; }

private:
    bool painted_ = false;
};

// From creating the window to the end of its first frame, in this process.
void WarmProcess(benchmark::State& state, bool form)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (form) {
            auto window = std::make_unique<TForm1>();
            ShowUntilPainted(*window, [&] { return !window->PaintBox1->RepaintPending(); });
        } else {
            auto window = std::make_unique<TBareWindow>();
            ShowUntilPainted(*window, [&] { return window->Painted(); });
        }
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) * 1e-9);
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("startup/x", UnderX)
        ->Iterations(1)
        ->Repetitions(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("startup/offscreen", Offscreen)
        ->Iterations(1)
        ->Repetitions(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("startup/warm/TForm1", WarmProcess, true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("startup/warm/QWidget", WarmProcess, false)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return RunBenchmarks(argc, argv);
}
