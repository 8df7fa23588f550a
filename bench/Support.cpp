/*
 * Holds what the benchmarks have in common: a runner that keeps one application alive around them,
 * windows filled once and kept by key, and makers of log text and log files. Traced logs come from
 * the program's own line tracer, drawing on a canvas of their own. The truncating functions bring
 * a panel back to its earlier size between timed runs, so that every run meets the same amount of
 * text.
 */
#include "Support.h"

#include "support/Panel.h"
#include "surface/Canvas.h"
#include "tracing_view/Tracers.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>

namespace twolink::bench {

int RunBenchmarks(int argc, char** argv, const std::function<void()>& cleanup)
{
    // Must come before the application is constructed, which is when Qt picks its platform plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (cleanup)
        cleanup();
    benchmark::Shutdown();
    return 0;
}

// Defined here because the header only declares TForm1, and destroying a unique_ptr needs the
// complete type.
TKeptForms::TKeptForms() = default;
TKeptForms::~TKeptForms() = default;

TForm1& TKeptForms::Get(int key, const std::function<void(TForm1&)>& setUp)
{
    // The first use of a key adds a null entry, which is then filled; later calls with that key
    // ignore `setUp`.
    std::unique_ptr<TForm1>& form = forms_[key];
    if (!form) {
        form = std::make_unique<TForm1>();
        TForm1& shown = *form;
        ShowUntilPainted(shown, [&] { return !shown.PaintBox1->RepaintPending(); });
        setUp(shown);
        // Handles the events that filling the window has queued, so that they do not fall into a
        // timed run.
        QCoreApplication::processEvents();
    }
    return *form;
}

void TKeptForms::Clear()
{
    forms_.clear();
}

QStringList TraceLog(TPoint p0, TPoint p1)
{
    TCanvas canvas(417, 393);
    TMemo log;
    TraceLine({ canvas, log }, p0, p1, clLime);
    return testing::PanelLines(log);
}

QString CycledLines(const QStringList& pattern, int count)
{
    QString text;
    text.reserve(static_cast<qsizetype>(count) * 10);
    for (int i = 0; i < count; ++i) {
        // The pattern must not be empty, as its size is the divisor here.
        text += pattern[i % pattern.size()];
        text += u'\n';
    }
    return text;
}

void TruncateLines(QPlainTextEdit& edit, int first, bool openRow)
{
    QTextDocument* doc = edit.document();
    QTextCursor cursor(doc);
    if (openRow) {
        cursor.setPosition(doc->findBlockByNumber(first).position());
    } else if (first > 0) {
        const QTextBlock last = doc->findBlockByNumber(first - 1);
        // A block's length counts its separator, hence the -1. For lines a, b, c and `first` 1,
        // this cuts at position 1 and leaves "a"; with `openRow` the cut is at 2, which keeps the
        // newline and so an empty row. With `first` 0 the cursor stays at the start and everything
        // goes.
        cursor.setPosition(last.position() + last.length() - 1);
    }
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(true);
    cursor.removeSelectedText();
    doc->setUndoRedoEnabled(undo);
}

void TruncateLines(TMemo& memo, int first, bool openRow)
{
    qint64 from = first < memo.RowCount() ? memo.RowStart(first) : memo.TextLength();
    if (!openRow && first > 0)
        from = memo.RowEnd(first - 1);
    memo.ReplaceRange(from, memo.TextLength(), QString());
}

long long ResidentBytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return -1;
    long long size = 0;
    long long resident = 0;
    // The first two fields are the total and the resident size in pages: 2,500 resident pages of
    // 4,096 bytes give 10,240,000.
    const int read = std::fscanf(statm, "%lld %lld", &size, &resident);
    std::fclose(statm);
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : -1;
}

void ShowUntilPainted(QWidget& widget, const std::function<bool()>& painted)
{
    widget.show();
    QElapsedTimer timer;
    timer.start();
    while (!painted()) {
        QCoreApplication::processEvents();
        // A benchmark of a window that never paints would mean nothing, so the whole process ends.
        if (timer.elapsed() > 10000) {
            std::fprintf(stderr, "no frame was painted within 10 s\n");
            std::exit(1);
        }
    }
}

bool WriteLog(const QString& path, long long lines, TLogKind kind)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The standard fixes the generator's sequence but not the distributions' method, so another
    // standard library may give other pixels for the same count.
    std::mt19937 random { unsigned(lines) };
    std::uniform_int_distribution<int> x(0, 416);
    std::uniform_int_distribution<int> y(0, 392);
    // The band from one corner to two points by turns, each move logging the segment it leaves
    // and the one it draws.
    std::vector<std::string> traced;
    if (kind == TLogKind::Traced)
        for (const TPoint end : { TPoint { 490, 300 }, TPoint { 490, 200 } })
            for (const QString& line : TraceLog({ -80, -80 }, end))
                traced.push_back(line.toStdString());
    std::string block;
    for (long long i = 0; i < lines; ++i) {
        if (kind == TLogKind::Traced) {
            block += traced[std::size_t(i) % traced.size()];
        } else if (kind == TLogKind::Mixed && i % 1000 == 999) {
            // Takes the three forms by turns: line index 999 gives a plus sign, 1999 leading
            // zeros, 2999 "-0", and 3999 a plus sign again.
            const long long form = i / 1000 % 3;
            if (form == 2)
                block += "-0," + std::to_string(y(random));
            else
                block
                    += (form == 0 ? "+" : "00") + std::to_string(x(random)) + ',' + std::to_string(y(random));
        } else {
            block += std::to_string(x(random));
            block += ',';
            block += std::to_string(y(random));
        }
        block += '\n';
        // Writes in blocks of a little over 1 MiB, with the last line forcing out the rest. A
        // count of 0 leaves an empty file and still returns true.
        if (block.size() > (1 << 20) || i + 1 == lines) {
            if (file.write(block.data(), qint64(block.size())) != qint64(block.size()))
                return false;
            block.clear();
        }
    }
    return true;
}

} // namespace twolink::bench
