// Opening a point log as a user starts it: `twolink FILE` in a real X server (Xvfb with openbox),
// from exec to the frame that settles with the log's last line drawn, as the program reports it
// (app/FirstFrame.h). The open's part of that start is the start with the file less the start
// with a file of one line; its baseline is `cat FILE > /dev/null` on the same warm file. The three
// run by turns, which goes first turning too, and each figure is the median of its runs.
#include "Processes.h"
#include "Support.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>

using namespace twolink::bench;

namespace {

constexpr int kRounds = 11;

std::int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Nanoseconds from starting `cat path` to its end, its output on /dev/null.
std::optional<double> Cat(const std::string& path)
{
    const std::int64_t start = Now();
    const pid_t child = Spawn({ "cat", path }, Environment({}));
    if (child < 0)
        return std::nullopt;
    int status = 0;
    waitpid(child, &status, 0);
    const std::int64_t end = Now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return double(end - start);
}

void OpenUnderX(benchmark::State& state)
{
    const long long lines = state.range(0);
    const TXServer server;
    QTemporaryDir dir;
    const std::string log = dir.filePath(QStringLiteral("log.txt")).toStdString();
    const std::string oneLine = dir.filePath(QStringLiteral("one.txt")).toStdString();
    if (server.Error()) {
        for (auto _ : state)
            state.SkipWithError(server.Error());
        return;
    }
    if (!WriteLog(QString::fromStdString(log), lines) || !WriteLog(QString::fromStdString(oneLine), 1)) {
        for (auto _ : state)
            state.SkipWithError("the logs could not be written");
        return;
    }
    // Runs: the program with the file, with one line, and cat; once each first, to warm up.
    const std::array<std::function<std::optional<double>()>, 3> runs {
        [&] {
            return StartToFirstFrame(
                { TWOLINK_PROGRAM, log }, { "QT_QPA_PLATFORM=xcb", server.Display() }, 60000);
        },
        [&] {
            return StartToFirstFrame(
                { TWOLINK_PROGRAM, oneLine }, { "QT_QPA_PLATFORM=xcb", server.Display() }, 60000);
        },
        [&] { return Cat(log); }
    };
    constexpr std::array<const char*, 3> names { "twolink FILE", "twolink with one line", "cat" };
    for (auto _ : state) {
        std::array<std::vector<double>, 3> times;
        for (int i = -1; i < kRounds; ++i) {
            for (std::size_t j = 0; j < runs.size(); ++j) {
                const std::size_t k = (std::size_t(i + 1) + j) % runs.size();
                const std::optional<double> ns = runs[k]();
                if (!ns) {
                    state.SkipWithError((std::string(names[k]) + " did not finish").c_str());
                    return;
                }
                if (i >= 0)
                    times[k].push_back(*ns);
            }
        }
        const double withFile = Median(times[0]);
        const double withOneLine = Median(times[1]);
        state.counters["start_ms"] = withFile / 1e6;
        state.counters["one_line_start_ms"] = withOneLine / 1e6;
        state.counters["open_ms"] = (withFile - withOneLine) / 1e6;
        state.counters["cat_ms"] = Median(times[2]) / 1e6;
    }
}

} // namespace

int main(int argc, char** argv)
{
    for (const long long lines : { 1'000'000LL, 10'000'000LL, 25'000'000LL })
        benchmark::RegisterBenchmark("open_x/TForm1", OpenUnderX)
            ->Arg(lines)
            ->Iterations(1)
            ->Repetitions(1)
            ->Unit(benchmark::kMillisecond);
    return RunBenchmarks(argc, argv);
}
