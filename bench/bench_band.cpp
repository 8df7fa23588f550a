// One band move with 570-pixel segments: the previous segment traced and logged again, then the
// new one, 1140 log lines in all, appended to the point log, scrolled to its end and painted;
// against the same lines inserted into a bare QPlainTextEdit in one block, scrolled and painted.
#include "Support.h"
#include "ui/Unit1.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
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

// The same, but the log's last chunk kept as text, as every log was before points were kept as
// numbers: its last line before the band's is no point.
TForm1& FormWithTextLog(int lines)
{
    return forms.Get(-lines, [lines](TForm1& form) {
        form.Memo3->AddLines(CycledLines(Logs().towardsA, lines - 1) + QStringLiteral("text\n"));
        form.PaintBox1MouseDown(TMouseButton::mbLeft, ssCtrl | ssLeft, anchor.X, anchor.Y);
        form.PaintBox1MouseMove(ssCtrl | ssLeft, endA.X, endA.Y);
        TruncateLines(*form.Memo3, lines, true);
    });
}

// A plain panel shown beside the window's log, as wide and high and in the same font, without
// undo like the program's panels.
QPlainTextEdit& BlockEditWith(int lines)
{
    std::unique_ptr<QPlainTextEdit>& edit = blockEdits[lines];
    if (!edit) {
        edit = std::make_unique<QPlainTextEdit>();
        edit->document()->setUndoRedoEnabled(false);
        edit->setFont(FormWith(1000).Memo3->font());
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->resize(113, 393);
        edit->show();
        edit->setPlainText(CycledLines(Logs().towardsA, lines));
        QCoreApplication::processEvents();
    }
    return *edit;
}

void BandMove(benchmark::State& state, bool textLog)
{
    const int lines = static_cast<int>(state.range(0));
    TForm1& form = textLog ? FormWithTextLog(lines) : FormWith(lines);
    bool toB = true;
    for (auto _ : state) {
        const TPoint end = toB ? endB : endA;
        form.PaintBox1MouseMove(ssCtrl | ssLeft, end.X, end.Y);
        form.Memo3->repaint();
        toB = !toB;
        state.PauseTiming();
        TruncateLines(*form.Memo3, lines, true);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    // Ends where it started, at endA, for the next run.
    if (!toB) {
        form.PaintBox1MouseMove(ssCtrl | ssLeft, endA.X, endA.Y);
        TruncateLines(*form.Memo3, lines, true);
    }
    if (form.Memo3->LineCount() != lines)
        state.SkipWithError("the log did not keep its size");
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
        edit.verticalScrollBar()->setValue(edit.verticalScrollBar()->maximum());
        edit.viewport()->repaint();
        toB = !toB;
        state.PauseTiming();
        TruncateLines(edit, lines, true);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK_CAPTURE(BandMove, points, false)
    ->Name("band_move/TForm1")
    ->Arg(1000)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BandMove, text, true)
    ->Name("band_move/TForm1_text_log")
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);
// Ten million lines would take a bare panel 1.7 GB and minutes to fill.
BENCHMARK(InsertBlock)
    ->Name("band_move/insertText_block")
    ->Arg(1000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {
        forms.Clear();
        blockEdits.clear();
    });
}
