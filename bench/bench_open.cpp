// Opening a point log as the user does: Open Point Log on the window, until the log's last line is
// drawn; against reading the same file alone, in the same run. Then what holding it costs: the
// peak while opening against the resting size after it (each size in a process of its own, see
// ./benchmark), and a copy of the whole log to the clipboard until a client has read it. Last, a
// file of 200 MB that is one line, against 200 MB of short lines: its time, and its peak against
// the resting size before.
#include "Support.h"
#include "files/PointLogFile.h"
#include "textstore/LineStore.h"
#include "ui/FileActions.h"
#include "ui/Unit1.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace twolink;
using namespace twolink::bench;

namespace {

// A log of `lines` lines of a kind, made once a run.
QString LogFile(long long lines, TLogKind kind = TLogKind::Random)
{
    static QTemporaryDir dir;
    static std::map<std::pair<long long, TLogKind>, QString> made;
    QString& path = made[{ lines, kind }];
    if (!path.isEmpty())
        return path;
    path = dir.filePath(QStringLiteral("log-%1-%2.txt").arg(lines).arg(int(kind)));
    if (!WriteLog(path, lines, kind))
        path = QString();
    return path;
}

// 200 MB, either short lines as a drag logs them or one line: zeros, then "1,2", a point but for
// its length.
constexpr qint64 kLineFileBytes = 200'000'000;
QString LineFile(bool oneLine)
{
    static QTemporaryDir dir;
    static std::map<bool, QString> made;
    QString& path = made[oneLine];
    if (!path.isEmpty())
        return path;
    path = dir.filePath(oneLine ? QStringLiteral("one-line.txt") : QStringLiteral("short-lines.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return path = QString();
    std::mt19937 random { 200 };
    std::uniform_int_distribution<int> x(0, 416);
    std::uniform_int_distribution<int> y(0, 392);
    std::string block;
    for (qint64 written = 0; written < kLineFileBytes;) {
        block.clear();
        if (oneLine) {
            block.assign(std::size_t(std::min<qint64>(1 << 20, kLineFileBytes - written)), '0');
            if (written + qint64(block.size()) == kLineFileBytes)
                block.replace(block.size() - 3, 3, "1,2");
        } else {
            while (block.size() < (1 << 20))
                block += std::to_string(x(random)) + ',' + std::to_string(y(random)) + '\n';
        }
        file.write(block.data(), qint64(block.size()));
        written += qint64(block.size());
    }
    return path;
}

// Kept between the runs; destroyed while Qt is still up.
std::unique_ptr<TForm1> form;

TForm1& Window()
{
    if (!form) {
        form = std::make_unique<TForm1>();
        ShowUntilPainted(*form, [&] { return !form->PaintBox1->RepaintPending(); });
        form->FileActions().OnError
            = [](const QString&, const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); };
    }
    return *form;
}

// Open Point Log, then the panel drawn at once: it shows the log's end.
bool OpenAndDraw(TForm1& form, const QString& path)
{
    if (!form.FileActions().OpenPointLogFrom(path))
        return false;
    form.Memo3->repaint();
    return true;
}

void Open(benchmark::State& state, TLogKind kind)
{
    const long long lines = state.range(0);
    const QString path = LogFile(lines, kind);
    TForm1& form = Window();
    for (auto _ : state) {
        state.PauseTiming();
        form.Memo3->ClearLines();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (!OpenAndDraw(form, path) || form.Memo3->LineCount() != lines) {
            state.SkipWithError("the log was not opened whole");
            break;
        }
    }
    state.counters["lines"] = double(lines);
}

// What opening costs at the least: the file's bytes read into memory once.
void ReadFile(benchmark::State& state)
{
    const QString path = LogFile(state.range(0));
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot read the log");
            break;
        }
        QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes.data());
    }
}

// The file read and checked into a line store, without the window: Open's reading alone, on
// threads or, with `oneThread`, as one piece on this thread.
void ReadStore(benchmark::State& state, bool oneThread)
{
    const long long lines = state.range(0);
    const QString path = LogFile(lines);
    for (auto _ : state) {
        const TPointLogRead read = oneThread
            ? ReadPointLog(path, kPointLogSizeLimit, kPointLogBlockBytes, {}, kPointLogSizeLimit)
            : ReadPointLog(path);
        if (!read.Error.isEmpty() || read.Store.LineCount() != lines + 1) {
            state.SkipWithError("the log was not read whole");
            break;
        }
    }
}

// Open Point Log on a 200 MB file until the panel is drawn: short lines load, one line is refused.
void OpenLines(benchmark::State& state)
{
    const bool oneLine = state.range(0) != 0;
    const QString path = LineFile(oneLine);
    TForm1& form = Window();
    for (auto _ : state) {
        state.PauseTiming();
        form.Memo3->ClearLines();
        QCoreApplication::processEvents();
        auto quiet = std::exchange(form.FileActions().OnError, [](const QString&, const QString&) {});
        state.ResumeTiming();
        const bool opened = OpenAndDraw(form, path);
        state.PauseTiming();
        form.FileActions().OnError = std::move(quiet);
        state.ResumeTiming();
        if (opened == oneLine) {
            state.SkipWithError(oneLine ? "the line was not refused" : "the short lines were not opened");
            break;
        }
    }
    state.counters["MB"] = double(kLineFileBytes) / 1e6;
}

long long StatusField(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').front().toLongLong() * 1024;
    return -1;
}

// Resets the peak resident size the kernel keeps, so that VmHWM tells the peak from here on.
void ResetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// The whole process's peak while opening, against its resident size once opened, and what the
// log adds to the program with an empty log.
void OpenMemory(benchmark::State& state, TLogKind kind)
{
    const long long lines = state.range(0);
    const QString path = LogFile(lines, kind);
    TForm1& form = Window();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const double empty = double(ResidentBytes());
        ResetPeak();
        if (!OpenAndDraw(form, path) || form.Memo3->LineCount() != lines) {
            state.SkipWithError("the log was not opened whole");
            break;
        }
        QCoreApplication::processEvents();
        const double peak = double(StatusField("VmHWM:"));
        const double resting = double(ResidentBytes());
        state.counters["peak_MB"] = peak / 1e6;
        state.counters["resting_MB"] = resting / 1e6;
        state.counters["bytes_per_line"] = resting / double(lines);
        state.counters["above_empty_bytes_per_line"] = (resting - empty) / double(lines);
        // The copy, held as the clipboard's owner, until a client asks for it.
        QTest::keySequence(form.Memo3, QKeySequence::SelectAll);
        QTest::keySequence(form.Memo3, QKeySequence::Copy);
        QCoreApplication::processEvents();
        const double owning = double(ResidentBytes());
        state.counters["clipboard_held_MB"] = (owning - resting) / 1e6;
        state.counters["text_MB"] = double(form.Memo3->TextLength()) / 1e6;
        QGuiApplication::clipboard()->clear();
    }
}

// The whole process's peak while refusing a 200 MB line, against its resident size before.
void OpenLineMemory(benchmark::State& state)
{
    const QString path = LineFile(true);
    TForm1& form = Window();
    form.FileActions().OnError = [](const QString&, const QString&) {};
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const double resting = double(ResidentBytes());
        ResetPeak();
        if (OpenAndDraw(form, path)) {
            state.SkipWithError("the line was not refused");
            break;
        }
        const double peak = double(StatusField("VmHWM:"));
        state.counters["peak_MB"] = peak / 1e6;
        state.counters["resting_MB"] = resting / 1e6;
        state.counters["above_resting_MB"] = (peak - resting) / 1e6;
        state.counters["two_blocks_MB"] = 2.0 * double(kPointLogBlockBytes) / 1e6;
    }
}

// Select All, Copy, and a client reading the clipboard's text as UTF-8, as xclip -o does.
void CopyToClient(benchmark::State& state)
{
    const long long lines = state.range(0);
    TForm1& form = Window();
    if (form.Memo3->LineCount() != lines && !OpenAndDraw(form, LogFile(lines))) {
        state.SkipWithError("the log was not opened");
        return;
    }
    for (auto _ : state) {
        QTest::keySequence(form.Memo3, QKeySequence::SelectAll);
        QTest::keySequence(form.Memo3, QKeySequence::Copy);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        const QByteArray read = data ? data->data(QStringLiteral("text/plain")) : QByteArray();
        state.PauseTiming();
        if (read.size() != form.Memo3->TextLength())
            state.SkipWithError("the copy lost text");
        QGuiApplication::clipboard()->clear();
        state.ResumeTiming();
    }
}

// A key typed inside the log, after Select All and Copy when `copied`, and what it adds to the
// resident size. Each key goes to a place no key went before, in either row, so that every one
// changes a chunk as the log's open left it; it is undone untimed. A key rewrites the rest of its
// line's chunk, so its time follows its place in the chunk: the two rows' n-th keys go to the same
// place but for a line, so that the rows compare the same keys.
void KeyInside(benchmark::State& state, bool copied)
{
    const long long lines = state.range(0);
    TForm1& form = Window();
    if (form.Memo3->LineCount() != lines && !OpenAndDraw(form, LogFile(lines))) {
        state.SkipWithError("the log was not opened");
        return;
    }
    TMemo& memo = *form.Memo3;
    static int keys[2] = {};
    for (auto _ : state) {
        state.PauseTiming();
        QGuiApplication::clipboard()->clear();
        if (copied) {
            QTest::keySequence(&memo, QKeySequence::SelectAll);
            QTest::keySequence(&memo, QKeySequence::Copy);
        }
        // The middle half of the log, spread by the golden ratio.
        const double place = 0.25 + 0.5 * std::fmod(0.618034 * ++keys[copied], 1.0);
        qint64 at = memo.LineStartAt(qint64(double(memo.TextLength()) * place));
        if (!copied)
            at = memo.LineEndAt(at) + 1;
        ++at;
        memo.SetCaretPosition(at);
        QCoreApplication::processEvents();
        const double before = double(ResidentBytes());
        const qint64 length = memo.TextLength();
        state.ResumeTiming();
        QTest::keyClick(&memo, Qt::Key_5);
        QCoreApplication::processEvents();
        state.PauseTiming();
        state.counters["grown_MB"] = (double(ResidentBytes()) - before) / 1e6;
        if (memo.TextLength() != length + 1
            || (copied
                && QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain")).size()
                    != length))
            state.SkipWithError("the key or the copy went wrong");
        memo.Undo();
        QGuiApplication::clipboard()->clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// What serving the copy costs at the least: the log's text, as a client reads it, copied once.
void CopyText(benchmark::State& state)
{
    QFile file(LogFile(state.range(0)));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot read the log");
        return;
    }
    const QByteArray text = file.readAll();
    for (auto _ : state) {
        QByteArray copy = text;
        copy.detach();
        benchmark::DoNotOptimize(copy.data());
    }
}

// The UTF-8 a client of the clipboard gets, made straight from the line store that Open builds,
// without a copy in UTF-16: against one copy of the text (copy/text).
void CopyUtf8(benchmark::State& state)
{
    const long long lines = state.range(0);
    const TPointLogRead read = ReadPointLog(LogFile(lines));
    const std::int64_t size = read.Store.Size();
    if (!read.Error.isEmpty() || read.Store.LineCount() != lines + 1) {
        state.SkipWithError("the log was not read");
        return;
    }
    for (auto _ : state) {
        QByteArray bytes(qsizetype(read.Store.Utf8Size(0, size)), Qt::Uninitialized);
        if (read.Store.CopyUtf8(0, size, bytes.data()) != std::size_t(bytes.size()))
            state.SkipWithError("the copy lost text");
        benchmark::DoNotOptimize(bytes.data());
    }
}

// The store's share of a read: parsed points appended in Open's blocks of 1,024, random points or a
// traced run's steps, beside the same points appended one call a point.
void AppendPoints(benchmark::State& state, bool traced, bool blocks)
{
    constexpr std::size_t kPoints = 4'000'000;
    constexpr std::size_t kBlock = 1024;
    std::vector<std::int32_t> xy(2 * kPoints);
    std::mt19937 random { 26 };
    for (std::size_t i = 0; i < kPoints; ++i) {
        const auto along = std::int32_t(i % 570);
        xy[2 * i] = traced ? -80 + along : std::int32_t(random() % 417);
        xy[2 * i + 1] = traced ? -80 + along * 380 / 570 : std::int32_t(random() % 393);
    }
    for (auto _ : state) {
        TLineStore store;
        for (std::size_t i = 0; i < kPoints; i += kBlock) {
            if (blocks) {
                store.AppendPoints(xy.data() + 2 * i, kBlock);
            } else {
                for (std::size_t k = i; k < i + kBlock; ++k)
                    store.AppendPointLine(xy[2 * k], xy[2 * k + 1]);
            }
        }
        benchmark::DoNotOptimize(store.Size());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations() * kPoints));
}

void Register()
{
    for (const long long lines : { 1'000'000LL, 10'000'000LL, 25'000'000LL }) {
        const int repetitions = lines > 1'000'000 ? 3 : 9;
        benchmark::RegisterBenchmark("open/TForm1", Open, TLogKind::Random)
            ->Arg(lines)
            ->Iterations(1)
            ->Repetitions(repetitions)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("open/read_file", ReadFile)
            ->Arg(lines)
            ->Iterations(1)
            ->Repetitions(repetitions)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("open/ReadPointLog", ReadStore, false)
            ->Arg(lines)
            ->Iterations(1)
            ->Repetitions(repetitions)
            ->Unit(benchmark::kMillisecond);
    }
    for (const bool traced : { false, true })
        for (const bool blocks : { true, false })
            benchmark::RegisterBenchmark(
                (std::string("append/") + (blocks ? "AppendPoints" : "AppendPointLine")
                    + (traced ? "_traced" : "_random"))
                    .c_str(),
                [traced, blocks](benchmark::State& state) { AppendPoints(state, traced, blocks); })
                ->Repetitions(5)
                ->Unit(benchmark::kMillisecond);
    // What one core reads, beside the threads' figure above.
    benchmark::RegisterBenchmark("open/ReadPointLog_one_thread", ReadStore, true)
        ->Arg(25'000'000)
        ->Iterations(1)
        ->Repetitions(3)
        ->Unit(benchmark::kMillisecond);
    // The 25M-line log with other lines among its points, beside the canonical one above.
    benchmark::RegisterBenchmark("open/TForm1_mixed", Open, TLogKind::Mixed)
        ->Arg(25'000'000)
        ->Iterations(1)
        ->Repetitions(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("copy/TForm1", CopyToClient)
        ->Arg(25'000'000)
        ->Iterations(1)
        ->Repetitions(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("copy/CopyUtf8", CopyUtf8)
        ->Arg(25'000'000)
        ->Iterations(1)
        ->Repetitions(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("copy/text", CopyText)
        ->Arg(25'000'000)
        ->Iterations(1)
        ->Repetitions(3)
        ->Unit(benchmark::kMillisecond);
    for (const bool copied : { true, false })
        benchmark::RegisterBenchmark(copied ? "copy_key/after_copy" : "copy_key/no_copy", KeyInside, copied)
            ->Arg(25'000'000)
            ->Iterations(1)
            ->Repetitions(9)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("open_lines/TForm1", OpenLines)
        ->ArgName("one_line")
        ->DenseRange(0, 1)
        ->Iterations(1)
        ->Repetitions(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("open_line_memory/TForm1", OpenLineMemory)
        ->Iterations(1)
        ->Repetitions(1)
        ->Unit(benchmark::kMillisecond);
    for (const auto& [name, lines, kind] :
        { std::tuple { "open_memory/TForm1", 10'000'000LL, TLogKind::Random },
            { "open_memory/TForm1", 25'000'000LL, TLogKind::Random },
            { "open_memory/TForm1_mixed", 25'000'000LL, TLogKind::Mixed },
            { "open_memory/TForm1_traced", 25'000'000LL, TLogKind::Traced } })
        benchmark::RegisterBenchmark(name, OpenMemory, kind)
            ->Arg(lines)
            ->Iterations(1)
            ->Repetitions(1)
            ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    Register();
    return RunBenchmarks(argc, argv, [] { form.reset(); });
}
