// One band move with 570-pixel segments: the previous segment traced and logged again, then the
// new one, 1140 log lines in all, against the same lines appended the slow way and the fast way.
#include "bench/Support.h"
#include "ui/Unit1.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace twolink;
using namespace twolink::bench;

namespace {

// Both segments leave the drawing area; each plots max(|dx|, |dy|) = 570 pixels.
constexpr TPoint anchor { -80, -80 };
constexpr TPoint endA { 490, 300 };
constexpr TPoint endB { 490, 200 };
const std::int64_t sizes[] = { 1000, 100000, 1000000 };

// What a move towards each end logs: the band where it was, then where it goes.
struct TMoveLogs
{
    QStringList towardsA = TraceLog(anchor, endB) + TraceLog(anchor, endA);
    QStringList towardsB = TraceLog(anchor, endA) + TraceLog(anchor, endB);
    QString Joined(bool toB) const { return CycledLines(toB ? towardsB : towardsA, 1140); }
};

const TMoveLogs& Logs()
{
    static const TMoveLogs logs;
    return logs;
}

TKeptForms forms;
std::map<int, std::unique_ptr<QPlainTextEdit>> eachEdits;
std::map<int, std::unique_ptr<QPlainTextEdit>> blockEdits;

// The main window with its band under way, from the anchor to endA, and `lines` log lines.
TForm1& FormWith(int lines)
{
    return forms.Get(lines, [lines](TForm1& form) {
        form.Memo3->AddLines(CycledLines(Logs().towardsA, lines));
        form.PaintBox1MouseDown(TMouseButton::mbLeft, ssCtrl | ssLeft, anchor.X, anchor.Y);
        form.PaintBox1MouseMove(ssCtrl | ssLeft, endA.X, endA.Y);
        TruncateLines(*form.Memo3, lines, true);
    });
}

// A plain panel shown beside the window's log, as wide and high and in the same font, without
// undo like the program's panels.
std::unique_ptr<QPlainTextEdit> BarePanel()
{
    auto edit = std::make_unique<QPlainTextEdit>();
    edit->document()->setUndoRedoEnabled(false);
    edit->setFont(FormWith(sizes[0]).Memo3->font());
    edit->resize(113, 393);
    edit->show();
    return edit;
}

QPlainTextEdit& EachEditWith(int lines)
{
    std::unique_ptr<QPlainTextEdit>& edit = eachEdits[lines];
    if (!edit) {
        edit = BarePanel();
        // appendPlainText opens no row at the end.
        edit->setPlainText(CycledLines(Logs().towardsA, lines).chopped(1));
    }
    return *edit;
}

QPlainTextEdit& BlockEditWith(int lines)
{
    std::unique_ptr<QPlainTextEdit>& edit = blockEdits[lines];
    if (!edit) {
        edit = BarePanel();
        edit->setPlainText(CycledLines(Logs().towardsA, lines));
    }
    return *edit;
}

// Keeps the log at its nominal size and lets the window paint what the move drew, untimed.
void Restore(benchmark::State& state, QPlainTextEdit& edit, int lines, bool openRow)
{
    state.PauseTiming();
    TruncateLines(edit, lines, openRow);
    QCoreApplication::processEvents();
    state.ResumeTiming();
}

void BandMove(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    TForm1& form = FormWith(lines);
    bool toB = true;
    for (auto _ : state) {
        const TPoint end = toB ? endB : endA;
        form.PaintBox1MouseMove(ssCtrl | ssLeft, end.X, end.Y);
        toB = !toB;
        Restore(state, *form.Memo3, lines, true);
    }
    // Ends where it started, at endA, for the next run.
    if (!toB) {
        form.PaintBox1MouseMove(ssCtrl | ssLeft, endA.X, endA.Y);
        TruncateLines(*form.Memo3, lines, true);
    }
    if (form.Memo3->LineCount() != lines)
        state.SkipWithError("the log did not keep its size");
}

void AppendEach(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    QPlainTextEdit& edit = EachEditWith(lines);
    bool toB = true;
    for (auto _ : state) {
        for (const QString& line : toB ? Logs().towardsB : Logs().towardsA)
            edit.appendPlainText(line);
        toB = !toB;
        Restore(state, edit, lines, false);
    }
}

void InsertBlock(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    QPlainTextEdit& edit = BlockEditWith(lines);
    const QString texts[] = { Logs().Joined(false), Logs().Joined(true) };
    bool toB = true;
    for (auto _ : state) {
        QTextCursor cursor(edit.document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(texts[toB]);
        toB = !toB;
        Restore(state, edit, lines, true);
    }
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (const std::int64_t n : sizes)
        b->Arg(n);
    b->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(BandMove)->Name("band_move/TForm1")->Apply(Sizes);
BENCHMARK(AppendEach)->Name("band_move/appendPlainText_each")->Apply(Sizes);
BENCHMARK(InsertBlock)->Name("band_move/insertText_block")->Apply(Sizes);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {
        forms.Clear();
        eachEdits.clear();
        blockEdits.clear();
    });
}
