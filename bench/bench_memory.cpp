// Resident memory a million point-log lines cost, filled the way a long drag fills the log: band
// moves of 570-pixel segments, the window painting after each. Runs in a process of its own, so
// memory freed by earlier benchmarks cannot hide any of it.
#include "bench/Support.h"
#include "ui/Unit1.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace twolink;
using namespace twolink::bench;

namespace {

constexpr int target = 1000000;

void LogMemory(benchmark::State& state)
{
    for (auto _ : state) {
        TForm1 form;
        ShowUntilPainted(form, [&] { return !form.PaintBox1->RepaintPending(); });
        form.PaintBox1MouseDown(TMouseButton::mbLeft, ssCtrl | ssLeft, -80, -80);
        const long long before = ResidentBytes();
        bool toB = true;
        while (form.Memo3->LineCount() < target) {
            form.PaintBox1MouseMove(ssCtrl | ssLeft, 490, toB ? 200 : 300);
            toB = !toB;
            QCoreApplication::processEvents();
        }
        const long long after = ResidentBytes();
        const int lines = form.Memo3->LineCount();
        state.counters["lines"] = lines;
        state.counters["bytes_per_line"] = static_cast<double>(after - before) / lines;
        state.counters["added_MiB"] = static_cast<double>(after - before) / (1 << 20);
    }
}

} // namespace

BENCHMARK(LogMemory)
    ->Name("memory/Memo3_1M_lines")
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
