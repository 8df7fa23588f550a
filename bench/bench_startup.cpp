// From creating the main window to its first painted frame, against a bare window of the same
// size shown the same way.
//
// The first start of a process is what a user waits for, so each timed start runs in a new
// process (this program, started again with --first-frame=...), which reports the time it took.
// Both kinds of process set up the platform's font database before the clock starts: every
// program that shows text pays for it, a window that shows none would not, and comparing that
// would measure fontconfig rather than the window. Loading the window's own embedded font stays
// inside the main window's time. Starts in a warm process, once everything is loaded, are
// measured as well.
#include "Support.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QProcess>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <memory>
#include <vector>

using namespace twolink;
using namespace twolink::bench;

namespace {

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

// Nanoseconds from creating the window to the end of its first frame. With `report`, they are
// printed the moment the frame is done, so that a parent timing the whole process from outside
// does not count the window's destruction.
qint64 FirstFrame(bool mainWindow, bool report = false)
{
    QElapsedTimer timer;
    timer.start();
    const auto done = [&] {
        const qint64 ns = timer.nsecsElapsed();
        if (report) {
            std::printf("%lld\n", static_cast<long long>(ns));
            std::fflush(stdout);
        }
        return ns;
    };
    if (mainWindow) {
        auto form = std::make_unique<TForm1>();
        ShowUntilPainted(*form, [&] { return !form->PaintBox1->RepaintPending(); });
        return done();
    }
    auto bare = std::make_unique<TBareWindow>();
    ShowUntilPainted(*bare, [&] { return bare->Painted(); });
    return done();
}

void FreshProcess(benchmark::State& state, const char* kind)
{
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--first-frame=") + kind });
        if (!child.waitForFinished(30000) || child.exitCode() != 0) {
            state.SkipWithError("the timed start failed");
            break;
        }
        const qint64 ns = child.readAllStandardOutput().trimmed().toLongLong();
        state.SetIterationTime(static_cast<double>(ns) * 1e-9);
    }
}

// From starting the process to the end of its first frame, as the user waits for it: the
// dynamic loading and Qt's own start-up included, timed from outside.
void WholeProcess(benchmark::State& state, const char* kind)
{
    for (auto _ : state) {
        QProcess child;
        QElapsedTimer timer;
        timer.start();
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--first-frame=") + kind });
        // The child prints its line once its first frame is done.
        if (!child.waitForReadyRead(30000)) {
            state.SkipWithError("the timed start failed");
            break;
        }
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) * 1e-9);
        child.waitForFinished(30000);
    }
}

qint64 ProcessStart(const char* kind)
{
    QProcess child;
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--first-frame=") + kind });
    if (!child.waitForReadyRead(30000))
        return -1;
    const qint64 ns = timer.nsecsElapsed();
    child.waitForFinished(30000);
    return ns;
}

// The same, the two kinds of process started by turns, many times: a start costs ~20 ms and
// varies by a few, so only the medians of many interleaved starts compare steadily.
void WholeProcessPairs(benchmark::State& state)
{
    const auto pairs = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<double> form;
        std::vector<double> bare;
        for (int i = 0; i < pairs; ++i) {
            // Which goes first alternates too, so that neither always follows the other.
            const bool formFirst = i % 2 == 0;
            const qint64 a = ProcessStart(formFirst ? "form" : "bare");
            const qint64 b = ProcessStart(formFirst ? "bare" : "form");
            if (a < 0 || b < 0) {
                state.SkipWithError("the timed start failed");
                return;
            }
            form.push_back(double(formFirst ? a : b));
            bare.push_back(double(formFirst ? b : a));
        }
        const auto median = [](std::vector<double>& v) {
            std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
            return v[v.size() / 2];
        };
        const double f = median(form);
        const double b = median(bare);
        state.counters["form_ms"] = f / 1e6;
        state.counters["bare_ms"] = b / 1e6;
        state.counters["ratio"] = f / b;
    }
}

void WarmProcess(benchmark::State& state, bool mainWindow)
{
    for (auto _ : state) {
        const qint64 ns = FirstFrame(mainWindow);
        state.SetIterationTime(static_cast<double>(ns) * 1e-9);
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void Register()
{
    benchmark::RegisterBenchmark("startup/first/TForm1", FreshProcess, "form")
        ->UseManualTime()
        ->Iterations(5)
        ->Repetitions(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("startup/first/QWidget", FreshProcess, "bare")
        ->UseManualTime()
        ->Iterations(5)
        ->Repetitions(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("startup/process/TForm1", WholeProcess, "form")
        ->UseManualTime()
        ->Iterations(5)
        ->Repetitions(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("startup/process/QWidget", WholeProcess, "bare")
        ->UseManualTime()
        ->Iterations(5)
        ->Repetitions(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("startup/process_pairs", WholeProcessPairs)
        ->Arg(200)
        ->Iterations(1)
        ->Repetitions(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("startup/warm/TForm1", WarmProcess, true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("startup/warm/QWidget", WarmProcess, false)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* flag = "--first-frame=";
        if (std::strncmp(argv[i], flag, std::strlen(flag)) != 0)
            continue;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        QFontDatabase::families();
        FirstFrame(std::strcmp(argv[i] + std::strlen(flag), "form") == 0, true);
        return 0;
    }
    Register();
    return RunBenchmarks(argc, argv);
}
