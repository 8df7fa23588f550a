// Start-up, as a user waits for it: from exec to the window's first frame settled, for the real
// program (its command line, translations and desktop name included) and for three small windows
// of Qt's own, each a program of its own (bench/startup/): a bare QWidget, which asks nothing of
// fontconfig; one label and one button in the window's face; the same window built from Qt's
// stock widgets. Each program reports the moment its first frame settled on a pipe
// (app/FirstFrame.h), so neither its teardown nor the parent's wake-up is counted. They run in a
// real X server (Xvfb with openbox, as the end-to-end tests run, started here) and offscreen,
// started by turns, the medians of many starts compared: a start varies by a few milliseconds.
// Starts in a warm process, once everything is loaded, are measured as well.
#include "Processes.h"
#include "Support.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

// The four programs started by turns, kRounds times each, which goes first turning too, so that
// none always follows another; the counters are the medians, in milliseconds.
void Rounds(benchmark::State& state, const std::vector<std::string>& platform)
{
    for (auto _ : state) {
        std::array<std::vector<double>, kPrograms.size()> times;
        for (int i = 0; i < kRounds; ++i) {
            for (std::size_t j = 0; j < kPrograms.size(); ++j) {
                const std::size_t k = (std::size_t(i) + j) % kPrograms.size();
                const std::optional<double> ns = StartToFirstFrame({ kPrograms[k].path }, platform, 30000);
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
