// The clipboard in a real X server, as another program reads it: Select All and Copy of a 25M-line
// log in a panel, then `xclip -o | wc -c` until it ends; against a plain Qt owner of the same
// bytes, made before it is timed (a QMimeData holding them), in the same run. ./benchmark starts
// the X server (xvfb-run) and the xcb platform.
#include "Support.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <string>

using namespace twolink;
using namespace twolink::bench;

namespace {

constexpr long long kLines = 25'000'000;

// A log of random pixels over the drawing area, as a long drag leaves: in a panel, and as bytes.
struct TLog
{
    TLog()
    {
        TLineStore lines;
        std::mt19937 random { unsigned(kLines) };
        std::uniform_int_distribution<int> x(0, 416);
        std::uniform_int_distribution<int> y(0, 392);
        std::string text;
        for (long long i = 0; i < kLines; ++i) {
            const int px = x(random);
            const int py = y(random);
            lines.AppendPointLine(px, py);
            text += std::to_string(px) + ',' + std::to_string(py) + '\n';
        }
        bytes = QByteArray(text.data(), qsizetype(text.size()));
        memo.SetLines(std::move(lines));
    }
    TMemo memo;
    QByteArray bytes;
};

std::unique_ptr<TLog> kept;

TLog& Log()
{
    if (!kept)
        kept = std::make_unique<TLog>();
    return *kept;
}

// The bytes a client reads off the clipboard, as `xclip -o | wc -c` counts them, this process
// serving them meanwhile; -1 when xclip fails.
long long ClientRead()
{
    QProcess client;
    QEventLoop loop;
    QObject::connect(&client, &QProcess::finished, &loop, &QEventLoop::quit);
    client.start(QStringLiteral("sh"),
        { QStringLiteral("-c"), QStringLiteral("xclip -o -selection clipboard | wc -c") });
    if (!client.waitForStarted())
        return -1;
    loop.exec();
    if (client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0)
        return -1;
    return client.readAllStandardOutput().trimmed().toLongLong();
}

void Serve(benchmark::State& state, bool panel)
{
    if (QGuiApplication::platformName() != u"xcb") {
        state.SkipWithError("needs an X server (QT_QPA_PLATFORM=xcb)");
        return;
    }
    TLog& log = Log();
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (auto _ : state) {
        if (panel) {
            log.memo.SelectAll();
            log.memo.Copy();
        } else {
            auto* data = new QMimeData;
            data->setData(QStringLiteral("text/plain"), log.bytes);
            clipboard->setMimeData(data);
        }
        const long long read = ClientRead();
        state.PauseTiming();
        if (read != log.bytes.size())
            state.SkipWithError("the client did not read the whole text");
        clipboard->clear();
        state.ResumeTiming();
    }
    state.counters["MB"] = double(log.bytes.size()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("copy_x/TMemo", Serve, true)
        ->Arg(kLines)
        ->Iterations(1)
        ->Repetitions(15)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("copy_x/QMimeData", Serve, false)
        ->Arg(kLines)
        ->Iterations(1)
        ->Repetitions(15)
        ->Unit(benchmark::kMillisecond);
    return RunBenchmarks(argc, argv, [] { kept.reset(); });
}
