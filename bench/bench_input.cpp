// Bad input at full size, timed: a 100 MB paste, a ten-million-character line pasted, and
// select-all and copy of a ten-million-line log. Each beside the part of the work no panel can
// avoid: taking the text off the clipboard, or copying it once.
#include "Support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest/QTest>
#include <benchmark/benchmark.h>

using namespace twolink;
using namespace twolink::bench;

namespace {

QString PointLines(qsizetype bytes)
{
    QString text;
    text.reserve(bytes);
    for (int i = 0; text.size() + 8 <= bytes; ++i)
        text += QStringLiteral("%1,%2\n").arg(100 + i % 317, 3).arg(100 + i % 293, 3);
    return text;
}

// Words of one to nine letters, no line break.
QString OneLongLine(qsizetype length)
{
    QString text(length, u'x');
    for (qsizetype i = 7; i < length; i += 1 + (i * 7919) % 9)
        text[i] = u' ';
    return text;
}

void Paste(benchmark::State& state, const QString& text)
{
    for (auto _ : state) {
        state.PauseTiming();
        TMemo memo;
        memo.resize(113, 393);
        memo.AddLines(QStringLiteral("100,100\n101,100\n"));
        memo.SetCaretPosition(8);
        QGuiApplication::clipboard()->setText(text);
        state.ResumeTiming();
        QTest::keySequence(&memo, QKeySequence::Paste);
        memo.repaint();
        state.PauseTiming();
        if (memo.TextLength() != 16 + text.size() || memo.Line(0) != u"100,100")
            state.SkipWithError("the paste lost text");
        state.ResumeTiming();
    }
    state.counters["MB"] = double(text.size()) / 1e6;
}

// What any paste costs: the clipboard's text, copied out.
void ClipboardText(benchmark::State& state, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    for (auto _ : state) {
        QString pasted = QGuiApplication::clipboard()->text();
        pasted.detach();
        benchmark::DoNotOptimize(pasted);
    }
}

void CopyAll(benchmark::State& state)
{
    TMemo memo;
    memo.resize(113, 393);
    memo.AddLines(PointLines(80'000'000));
    for (auto _ : state) {
        QTest::keySequence(&memo, QKeySequence::SelectAll);
        QTest::keySequence(&memo, QKeySequence::Copy);
        state.PauseTiming();
        if (QGuiApplication::clipboard()->text().size() != memo.TextLength())
            state.SkipWithError("the copy lost text");
        QGuiApplication::clipboard()->clear();
        state.ResumeTiming();
    }
    state.counters["lines"] = memo.LineCount();
}

// What copying the log costs at the least: its text, copied once.
void CopyText(benchmark::State& state)
{
    const QString text = PointLines(80'000'000);
    for (auto _ : state) {
        QString copy = text;
        copy.detach();
        benchmark::DoNotOptimize(copy);
    }
}

void Register()
{
    static const QString big = PointLines(100'000'000);
    static const QString line = OneLongLine(10'000'000);
    const auto once = [](benchmark::internal::Benchmark* b) {
        b->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
    };
    once(benchmark::RegisterBenchmark("bad_input/paste_100MB/TMemo", Paste, big));
    once(benchmark::RegisterBenchmark("bad_input/paste_100MB/clipboard_text", ClipboardText, big));
    once(benchmark::RegisterBenchmark("bad_input/paste_10M_char_line/TMemo", Paste, line));
    once(benchmark::RegisterBenchmark("bad_input/paste_10M_char_line/clipboard_text", ClipboardText, line));
    once(benchmark::RegisterBenchmark("bad_input/copy_all_10M_lines/TMemo", CopyAll));
    once(benchmark::RegisterBenchmark("bad_input/copy_all_10M_lines/QString_copy", CopyText));
}

} // namespace

int main(int argc, char** argv)
{
    Register();
    return RunBenchmarks(argc, argv);
}
