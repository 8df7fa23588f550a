// From creating the main window to its first painted frame, against a bare window of the same
// size shown the same way, and against the same window built from Qt's own widgets.
//
// The first start of a process is what a user waits for, so each timed start runs in a new
// process (this program, started again with --first-frame=...), which reports the time it took.
// Every kind of process sets up the platform's font database before the clock starts: every
// program that shows text pays for it, a window that shows none would not, and comparing that
// would measure fontconfig rather than the window. Loading the window's own embedded font stays
// inside the main window's time. Starts in a warm process, once everything is loaded, are
// measured as well.
#include "Support.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <memory>
#include <vector>

using namespace twolink;
using namespace twolink::bench;

namespace {

// A window with nothing in it that notes its first paint.
class TBareWindow : public QWidget
{
public:
    TBareWindow()
    {
        setWindowTitle(QStringLiteral("Form1"));
        resize(927, 425);
        move(293, 397);
    }
    bool Painted() const { return painted_; }

protected:
    void paintEvent(QPaintEvent*) override { painted_ = true; }

private:
    bool painted_ = false;
};

// The same window built from Qt's own widgets, in the same face and places: what Qt itself asks
// of a window that shows these texts, frames and picture, to weigh the main window's start
// against. The picture is drawn once with QPainter into an image of the same size.
class TQtPicture : public QWidget
{
public:
    explicit TQtPicture(QWidget* parent)
        : QWidget(parent)
        , image_(417, 393, QImage::Format_RGB32)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        image_.fill(Qt::white);
    }
    bool Painted() const { return painted_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!painted_) {
            QPainter p(&image_);
            p.fillRect(image_.rect(), palette().window());
            p.setPen(QPen(Qt::black, 0, Qt::DotLine));
            p.drawLine(0, 200, width(), 200);
            p.drawLine(200, 0, 200, height());
            p.setBrush(Qt::NoBrush);
            for (const auto& [color, box] : { std::pair { Qt::red, QRect(100, 100, 200, 200) },
                     { Qt::blue, QRect(170, 170, 60, 60) }, { Qt::darkGreen, QRect(30, 30, 340, 340) } }) {
                p.setPen(QColor(color));
                p.drawEllipse(box);
            }
        }
        QPainter(this).drawImage(0, 0, image_);
        painted_ = true;
    }

private:
    QImage image_;
    bool painted_ = false;
};

class TQtWindow : public QWidget
{
public:
    TQtWindow()
    {
        setWindowTitle(QStringLiteral("Form1"));
        setFont(WindowFont());
        picture_ = new TQtPicture(this);
        picture_->setGeometry(8, 0, 417, 393);
        auto* label = new QLabel(QStringLiteral("R2=>Rotation @2 => move R1 => Rotation @1"), this);
        label->move(72, 408);
        label->adjustSize();
        const std::pair<const char*, QRect> buttons[] = { { "Clear", { 8, 400, 49, 25 } },
            { "Button2", { 328, 408, 97, 17 } }, { "Button3", { 440, 408, 89, 17 } },
            { "Button4", { 536, 408, 97, 17 } } };
        for (const auto& [caption, geometry] : buttons)
            (new QPushButton(QString::fromLatin1(caption), this))->setGeometry(geometry);
        for (const QRect& geometry : { QRect(432, 0, 121, 393), QRect(560, 0, 121, 393), QRect(688, 0, 113, 393),
                 QRect(808, 0, 113, 393) })
            (new QPlainTextEdit(this))->setGeometry(geometry);
        resize(927, 425);
        move(293, 397);
    }
    bool Painted() const { return picture_->Painted(); }

private:
    TQtPicture* picture_ = nullptr;
};

enum class TKind { Form, Bare, Qt };

// Nanoseconds from creating the window to the end of its first frame. With `report`, they are
// printed the moment the frame is done, so that a parent timing the whole process from outside
// does not count the window's destruction.
qint64 FirstFrame(TKind kind, bool report = false)
{
    QElapsedTimer timer;
    timer.start();
    const auto done = [&] {
        const qint64 ns = timer.nsecsElapsed();
        if (report) {
            std::printf("%lld\n", static_cast<long long>(ns));
            std::fflush(stdout);
        }
        return ns;
    };
    if (kind == TKind::Form) {
        auto form = std::make_unique<TForm1>();
        ShowUntilPainted(*form, [&] { return !form->PaintBox1->RepaintPending(); });
        return done();
    }
    if (kind == TKind::Qt) {
        auto window = std::make_unique<TQtWindow>();
        ShowUntilPainted(*window, [&] { return window->Painted(); });
        return done();
    }
    auto bare = std::make_unique<TBareWindow>();
    ShowUntilPainted(*bare, [&] { return bare->Painted(); });
    return done();
}

void FreshProcess(benchmark::State& state, const char* kind)
{
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--first-frame=") + kind });
        if (!child.waitForFinished(30000) || child.exitCode() != 0) {
            state.SkipWithError("the timed start failed");
            break;
        }
        const qint64 ns = child.readAllStandardOutput().trimmed().toLongLong();
        state.SetIterationTime(static_cast<double>(ns) * 1e-9);
    }
}

// From starting the process to the end of its first frame, as the user waits for it: the
// dynamic loading and Qt's own start-up included, timed from outside.
void WholeProcess(benchmark::State& state, const char* kind)
{
    for (auto _ : state) {
        QProcess child;
        QElapsedTimer timer;
        timer.start();
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--first-frame=") + kind });
        // The child prints its line once its first frame is done.
        if (!child.waitForReadyRead(30000)) {
            state.SkipWithError("the timed start failed");
            break;
        }
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) * 1e-9);
        child.waitForFinished(30000);
    }
}

qint64 ProcessStart(const char* kind)
{
    QProcess child;
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--first-frame=") + kind });
    if (!child.waitForReadyRead(30000))
        return -1;
    const qint64 ns = timer.nsecsElapsed();
    child.waitForFinished(30000);
    return ns;
}

// The same, the kinds of process started by turns, many times: a start costs ~20 ms and varies by
// a few, so only the medians of many interleaved starts compare steadily.
void WholeProcessRounds(benchmark::State& state)
{
    const auto rounds = static_cast<int>(state.range(0));
    const char* kinds[] = { "form", "bare", "qt" };
    for (auto _ : state) {
        std::vector<double> times[3];
        for (int i = 0; i < rounds; ++i) {
            // Which goes first turns too, so that none always follows another.
            for (int j = 0; j < 3; ++j) {
                const int k = (i + j) % 3;
                const qint64 ns = ProcessStart(kinds[k]);
                if (ns < 0) {
                    state.SkipWithError("the timed start failed");
                    return;
                }
                times[k].push_back(double(ns));
            }
        }
        const auto median = [](std::vector<double>& v) {
            std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
            return v[v.size() / 2];
        };
        const double form = median(times[0]);
        const double bare = median(times[1]);
        const double qt = median(times[2]);
        state.counters["form_ms"] = form / 1e6;
        state.counters["bare_ms"] = bare / 1e6;
        state.counters["qt_ms"] = qt / 1e6;
        state.counters["ratio"] = form / bare;
        state.counters["qt_ratio"] = qt / bare;
    }
}

void WarmProcess(benchmark::State& state, TKind kind)
{
    for (auto _ : state) {
        const qint64 ns = FirstFrame(kind);
        state.SetIterationTime(static_cast<double>(ns) * 1e-9);
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void Register()
{
    benchmark::RegisterBenchmark("startup/first/TForm1", FreshProcess, "form")
        ->UseManualTime()
        ->Iterations(5)
        ->Repetitions(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("startup/first/QWidget", FreshProcess, "bare")
        ->UseManualTime()
        ->Iterations(5)
        ->Repetitions(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("startup/process/TForm1", WholeProcess, "form")
        ->UseManualTime()
        ->Iterations(5)
        ->Repetitions(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("startup/process/QWidget", WholeProcess, "bare")
        ->UseManualTime()
        ->Iterations(5)
        ->Repetitions(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("startup/process_rounds", WholeProcessRounds)
        ->Arg(200)
        ->Iterations(1)
        ->Repetitions(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("startup/warm/TForm1", WarmProcess, TKind::Form)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("startup/warm/QWidget", WarmProcess, TKind::Bare)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* flag = "--first-frame=";
        if (std::strncmp(argv[i], flag, std::strlen(flag)) != 0)
            continue;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        QFontDatabase::families();
        const char* kind = argv[i] + std::strlen(flag);
        FirstFrame(std::strcmp(kind, "form") == 0 ? TKind::Form
                : std::strcmp(kind, "qt") == 0    ? TKind::Qt
                                                  : TKind::Bare,
            true);
        return 0;
    }
    Register();
    return RunBenchmarks(argc, argv);
}
