// The arm move with empty and full angle panels, the replay of a long log, and the angle text
// against the C library's formatting of the same value.
#include "Support.h"
#include "core/Numbers.h"
#include "core/PointLog.h"
#include "i18n/DecimalSeparator.h"
#include "kinematics/Arm.h"
#include "kinematics_view/ArmMove.h"
#include "replay/Replay.h"
#include "tracing/Paths.h"
#include "ui/Unit1.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

using namespace twolink;
using namespace twolink::bench;

namespace {

TKeptForms armForms;
TKeptForms replayForms;
std::map<int, std::unique_ptr<TMemo>> lineLogs;

TArmView ArmViewOf(TForm1& form)
{
    return { form.PaintBox1->Canvas(), *form.Memo1, *form.Memo2, *form.Memo4 };
}

// Angle texts as the arm move writes them, for filling the panels.
QStringList AngleLines()
{
    QStringList link1, link2, difference;
    for (int a = 0; a < 360; a += 7) {
        const long double rad = a * 3.14159265358979323846L / 180;
        const std::optional<TArmPose> pose = SolveArm(
            { 200 + static_cast<int>(120 * std::cos(rad)), 200 - static_cast<int>(120 * std::sin(rad)) });
        const TArmTexts texts = ArmTexts(*pose, ".");
        link1 << QString::fromStdString(texts.Link1);
        link2 << QString::fromStdString(texts.Link2);
        difference << QString::fromStdString(texts.Difference);
    }
    return link1 + link2 + difference;
}

TForm1& ArmFormWith(int lines)
{
    return armForms.Get(lines, [lines](TForm1& form) {
        const QString text = CycledLines(AngleLines(), lines);
        for (TMemo* memo : { form.Memo1, form.Memo2, form.Memo4 })
            memo->AddLines(text);
    });
}

void ArmMove(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    TForm1& form = ArmFormWith(lines);
    const TArmView view = ArmViewOf(form);
    // Two reachable targets, left and right of the base, so that both elbows are used.
    bool right = true;
    for (auto _ : state) {
        if (right)
            MoveArmTo(view, 250, 120);
        else
            MoveArmTo(view, 130, 260);
        right = !right;
        state.PauseTiming();
        for (TMemo* memo : { form.Memo1, form.Memo2, form.Memo4 })
            TruncateLines(*memo, lines, true);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (form.Memo1->LineCount() != lines)
        state.SkipWithError("the panels did not keep their size");
}

// A log of the arc command's 105 points, all reachable, repeated.
TForm1& ReplayFormWith(int lines)
{
    return replayForms.Get(lines, [lines](TForm1& form) {
        QStringList arc;
        ArcPoints({ 300, 180 }, 60, 30, 135, TDir::Up,
            [&arc](TPixel p) { arc << QString::fromStdString(PointLogLine(p.X, p.Y)); });
        form.Memo3->AddLines(CycledLines(arc, lines));
    });
}

void Replay(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    TForm1& form = ReplayFormWith(lines);
    const TArmView view = ArmViewOf(form);
    TZeroWait wait;
    for (auto _ : state) {
        ReplayPath(*form.Memo3, view, wait);
        state.PauseTiming();
        if (form.Memo1->LineCount() != lines)
            state.SkipWithError("the replay did not move to every point");
        for (TMemo* memo : { form.Memo1, form.Memo2, form.Memo4 })
            memo->ClearLines();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// Reading lines of a 10M-line log in order, as the replay does, at its start and at its end: the
// cost must not grow with the index.
void LineRead(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    const int first = static_cast<int>(state.range(1));
    std::unique_ptr<TMemo>& log = lineLogs[lines];
    if (!log) {
        log = std::make_unique<TMemo>();
        log->AddLines(CycledLines({ QStringLiteral("351,150"), QStringLiteral("-12,7") }, lines));
    }
    int k = 0;
    for (auto _ : state) {
        QString line = log->Line(first + k);
        benchmark::DoNotOptimize(line);
        k = (k + 1) % 64;
    }
}

// Angles as the program produces them: the link directions of targets around the base.
const std::vector<long double>& Angles()
{
    static const std::vector<long double> angles = [] {
        std::vector<long double> values;
        for (int i = 0; i < 256; ++i)
            values.push_back(std::fmod(i * 137.507764050037854646L, 360.0L) + 1e-9L * i);
        return values;
    }();
    return angles;
}

void AngleTextBench(benchmark::State& state)
{
    const std::vector<long double>& angles = Angles();
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = AngleText(angles[i], ".");
        benchmark::DoNotOptimize(text);
        i = (i + 1) % angles.size();
    }
}

void SnprintfBench(benchmark::State& state)
{
    const std::vector<long double>& angles = Angles();
    std::size_t i = 0;
    char buf[64];
    for (auto _ : state) {
        std::snprintf(buf, sizeof buf, "%.15Lg", angles[i]);
        benchmark::DoNotOptimize(buf);
        benchmark::ClobberMemory();
        i = (i + 1) % angles.size();
    }
}

} // namespace

BENCHMARK(ArmMove)
    ->Name("arm_move/MoveArmTo")
    ->Arg(0)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
// A replay of 100k points takes seconds: three runs of one replay each.
BENCHMARK(Replay)
    ->Name("replay/ReplayPath")
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LineRead)->Name("replay/TMemo_Line")->Args({ 10000000, 0 })->Args({ 10000000, 10000000 - 64 });
BENCHMARK(AngleTextBench)->Name("angle_text/AngleText");
BENCHMARK(SnprintfBench)->Name("angle_text/snprintf_Lg");

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {
        armForms.Clear();
        replayForms.Clear();
        lineLogs.clear();
    });
}
