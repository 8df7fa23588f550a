// Resident memory a long drag's point log costs, filled the way a drag fills it: band moves of
// 570-pixel segments, the window painting after each; against a bare QPlainTextEdit filled with
// the same blocks. ./benchmark runs each in a process of its own, so that memory freed by one
// cannot hide any of the other's.
#include "Support.h"
#include "ui/Unit1.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

using namespace twolink;
using namespace twolink::bench;

namespace {

void Report(benchmark::State& state, long long before, long long after, long long lines)
{
    state.counters["lines"] = double(lines);
    state.counters["bytes_per_line"] = static_cast<double>(after - before) / double(lines);
    state.counters["added_MiB"] = static_cast<double>(after - before) / (1 << 20);
}

void LogMemory(benchmark::State& state)
{
    const auto target = static_cast<int>(state.range(0));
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
        Report(state, before, ResidentBytes(), form.Memo3->LineCount());
    }
}

void BareMemory(benchmark::State& state)
{
    const auto target = static_cast<int>(state.range(0));
    const QString blocks[] = {
        CycledLines(TraceLog({ -80, -80 }, { 490, 300 }) + TraceLog({ -80, -80 }, { 490, 200 }), 1140),
        CycledLines(TraceLog({ -80, -80 }, { 490, 200 }) + TraceLog({ -80, -80 }, { 490, 300 }), 1140)
    };
    for (auto _ : state) {
        QPlainTextEdit edit;
        edit.document()->setUndoRedoEnabled(false);
        edit.resize(113, 393);
        ShowUntilPainted(edit, [] { return true; });
        QCoreApplication::processEvents();
        const long long before = ResidentBytes();
        bool toB = true;
        while (edit.document()->blockCount() < target) {
            QTextCursor cursor(edit.document());
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(blocks[toB]);
            edit.verticalScrollBar()->setValue(edit.verticalScrollBar()->maximum());
            toB = !toB;
            QCoreApplication::processEvents();
        }
        Report(state, before, ResidentBytes(), edit.document()->blockCount() - 1);
    }
}

} // namespace

BENCHMARK(LogMemory)
    ->Name("memory/Memo3")
    ->Arg(25000000)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BareMemory)
    ->Name("memory/QPlainTextEdit")
    ->Arg(1000000)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
