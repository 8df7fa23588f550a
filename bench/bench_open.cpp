// Opening a point log as the user does: Open Point Log on the window, until the log's last line is
// drawn; against reading the same file alone, in the same run. Then what holding it costs: the
// peak while opening against the resting size after it (each size in a process of its own, see
// ./benchmark), and a copy of the whole log to the clipboard until a client has read it.
#include "Support.h"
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
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>

using namespace twolink;
using namespace twolink::bench;

namespace {

// A log of random pixels over the drawing area, as a long drag leaves, written in blocks.
QString LogFile(long long lines)
{
    static QTemporaryDir dir;
    static std::map<long long, QString> made;
    QString& path = made[lines];
    if (!path.isEmpty())
        return path;
    path = dir.filePath(QStringLiteral("log-%1.txt").arg(lines));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return path = QString();
    std::mt19937 random { unsigned(lines) };
    std::uniform_int_distribution<int> x(0, 416);
    std::uniform_int_distribution<int> y(0, 392);
    std::string block;
    for (long long i = 0; i < lines; ++i) {
        block += std::to_string(x(random));
        block += ',';
        block += std::to_string(y(random));
        block += '\n';
        if (block.size() > (1 << 20) || i + 1 == lines) {
            file.write(block.data(), qint64(block.size()));
            block.clear();
        }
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
        FileActions(*form).OnError = [](const QString&, const QString& text) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
        };
    }
    return *form;
}

// Open Point Log, then the panel drawn at once: it shows the log's end.
bool OpenAndDraw(TForm1& form, const QString& path)
{
    if (!FileActions(form).OpenPointLogFrom(path))
        return false;
    form.Memo3->repaint();
    return true;
}

void Open(benchmark::State& state)
{
    const long long lines = state.range(0);
    const QString path = LogFile(lines);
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

// The whole process's peak while opening, against its resident size once opened.
void OpenMemory(benchmark::State& state)
{
    const long long lines = state.range(0);
    const QString path = LogFile(lines);
    TForm1& form = Window();
    QCoreApplication::processEvents();
    for (auto _ : state) {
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

void Register()
{
    for (const long long lines : { 1'000'000LL, 10'000'000LL, 25'000'000LL }) {
        const int repetitions = lines > 1'000'000 ? 3 : 9;
        benchmark::RegisterBenchmark("open/TForm1", Open)
            ->Arg(lines)
            ->Iterations(1)
            ->Repetitions(repetitions)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("open/read_file", ReadFile)
            ->Arg(lines)
            ->Iterations(1)
            ->Repetitions(repetitions)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("copy/TForm1", CopyToClient)
        ->Arg(25'000'000)
        ->Iterations(1)
        ->Repetitions(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("copy/text", CopyText)
        ->Arg(25'000'000)
        ->Iterations(1)
        ->Repetitions(3)
        ->Unit(benchmark::kMillisecond);
    for (const long long lines : { 10'000'000LL, 25'000'000LL })
        benchmark::RegisterBenchmark("open_memory/TForm1", OpenMemory)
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
