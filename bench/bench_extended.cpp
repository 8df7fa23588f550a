// The software extended type against the native one, side by side in one program: a whole arm
// move (solve, draw, append: the program's MoveArmTo, handed either arithmetic), the arithmetic of
// the move alone, the tracers' arithmetic, and single operations. The soft rows run core,
// kinematics and tracing compiled once more with the soft type (bench/SoftArithmetic.cpp); the
// native rows run the program's own libraries, whose type is long double on x86 unless the build
// forces the soft one.
#include "Operations.h"
#include "SoftArithmetic.h"
#include "Support.h"
#include "extended/Extended.h"
#include "extended/NativeExtended.h"
#include "kinematics_view/ArmMove.h"
#include "tracing/Paths.h"
#include "ui/Unit1.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <string>
#include <vector>

using namespace twolink;
using namespace twolink::bench;

namespace {

TArmResult ResultOf(TArmSolution arm)
{
    return { arm.Elbow.X, arm.Elbow.Y, std::move(arm.Link1), std::move(arm.Link2),
        std::move(arm.Difference) };
}

struct TNative
{
    static bool Reachable(int x, int y) { return kArmArithmetic.Reachable({ x, y }); }
    static TArmResult Arm(int x, int y, std::string_view separator)
    {
        return ResultOf(kArmArithmetic.Solve({ x, y }, separator));
    }
    static long long LineSum(int x0, int y0, int x1, int y1)
    {
        long long sum = 0;
        LinePoints({ x0, y0 }, { x1, y1 }, [&sum](TPixel p) { sum += p.X + p.Y; });
        return sum;
    }
    static long long ArcSum(int cx, int cy, int r, int startDeg, int endDeg)
    {
        long long sum = 0;
        ArcPoints({ cx, cy }, r, startDeg, endDeg, TDir::Up, [&sum](TPixel p) { sum += p.X + p.Y; });
        return sum;
    }
};

struct TSoft
{
    static bool Reachable(int x, int y) { return soft::Reachable(x, y); }
    static TArmResult Arm(int x, int y, std::string_view separator) { return soft::Arm(x, y, separator); }
    static long long LineSum(int x0, int y0, int x1, int y1) { return soft::LineSum(x0, y0, x1, y1); }
    static long long ArcSum(int cx, int cy, int r, int startDeg, int endDeg)
    {
        return soft::ArcSum(cx, cy, r, startDeg, endDeg);
    }
};

// The arm move on the soft type: the program's MoveArmTo, handed the soft arithmetic.
const TArmArithmetic kSoftArmArithmetic {
    [](TPoint target) { return soft::Reachable(target.X, target.Y); },
    [](TPoint target, std::string_view separator) {
        TArmResult arm = soft::Arm(target.X, target.Y, separator);
        return TArmSolution { { arm.ElbowX, arm.ElbowY }, std::move(arm.Link1), std::move(arm.Link2),
            std::move(arm.Difference) };
    },
};

template <const TArmArithmetic& Arithmetic> void MoveArm(const TArmView& view, int x, int y)
{
    MoveArmTo(view, x, y, Arithmetic);
}

// Reachable targets all around the ring, on both sides of the base.
const std::vector<TPoint>& Targets()
{
    static const std::vector<TPoint> targets = [] {
        std::vector<TPoint> points;
        for (int i = 0; i < 64; ++i) {
            const int x = 200 + (i * 37) % 300 - 150;
            const int y = 200 + (i * 53) % 300 - 150;
            if (TNative::Reachable(x, y))
                points.push_back({ x, y });
        }
        return points;
    }();
    return targets;
}

// Both arithmetics give the same elbows and texts, or the comparison means nothing.
bool Agree()
{
    static const bool agree = [] {
        for (const TPoint t : Targets()) {
            const TArmResult a = TNative::Arm(t.X, t.Y, ".");
            const TArmResult b = TSoft::Arm(t.X, t.Y, ".");
            if (a.ElbowX != b.ElbowX || a.ElbowY != b.ElbowY || a.Link1 != b.Link1 || a.Link2 != b.Link2
                || a.Difference != b.Difference)
                return false;
        }
        return TNative::LineSum(10, 20, 310, 157) == TSoft::LineSum(10, 20, 310, 157)
            && TNative::ArcSum(300, 180, 60, 30, 135) == TSoft::ArcSum(300, 180, 60, 30, 135);
    }();
    return agree;
}

TKeptForms forms;

TForm1& FormWith(int lines)
{
    return forms.Get(lines, [lines](TForm1& form) {
        if (lines == 0)
            return;
        QStringList texts;
        for (const TPoint t : Targets())
            texts << QString::fromStdString(TNative::Arm(t.X, t.Y, ".").Link1);
        const QString text = CycledLines(texts, lines);
        for (TMemo* memo : { form.Memo1, form.Memo2, form.Memo4 })
            memo->AddLines(text);
    });
}

// The angle panels hold the argument's number of lines before every move, as in bench_arm.
template <void (*Move)(const TArmView&, int, int)> void ArmMoveBench(benchmark::State& state)
{
    if (!Agree()) {
        state.SkipWithError("the soft and native types disagree");
        return;
    }
    const int lines = static_cast<int>(state.range(0));
    TForm1& form = FormWith(lines);
    const TArmView view { form.PaintBox1->Canvas(), *form.Memo1, *form.Memo2, *form.Memo4 };
    const std::vector<TPoint>& targets = Targets();
    std::size_t i = 0;
    for (auto _ : state) {
        Move(view, targets[i].X, targets[i].Y);
        i = (i + 1) % targets.size();
        state.PauseTiming();
        for (TMemo* memo : { form.Memo1, form.Memo2, form.Memo4 })
            TruncateLines(*memo, lines, true);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

template <typename TArithmetic> void SolveBench(benchmark::State& state)
{
    const std::vector<TPoint>& targets = Targets();
    std::size_t i = 0;
    for (auto _ : state) {
        TArmResult arm = TArithmetic::Arm(targets[i].X, targets[i].Y, ".");
        benchmark::DoNotOptimize(arm);
        i = (i + 1) % targets.size();
    }
}

// A 300-pixel segment of the line band.
template <typename TArithmetic> void LineBench(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(TArithmetic::LineSum(10, 20, 310, 157));
}

// The arc command's 105 points.
template <typename TArithmetic> void ArcBench(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(TArithmetic::ArcSum(300, 180, 60, 30, 135));
}

// The native type's operations, for bench/Operations.h.
struct TNativeOperations
{
    using T = long double;
    static T Sqrt(T x) { return native::Sqrt(x); }
    static T Atan2(T y, T x) { return native::Atan2(y, x); }
    static T Sin(T x) { return native::Sin(x); }
    static T Cos(T x) { return native::Cos(x); }
    static long long RoundToEven(T x) { return native::RoundToEven(x); }
    static TDecimal Decimal18(T x) { return native::Decimal18(x); }
};

// The C library's sinl, cosl and atan2l on the same operands: what the native type's own
// functions, correctly rounded and the same on every target, are held against.
void RegisterLibraryFunctions()
{
    using T = long double;
    const auto add = [](const char* name, auto op) {
        benchmark::RegisterBenchmark((std::string("extended/op/") + name + "/library").c_str(),
            [op](benchmark::State& state) { OperationBench<T>(state, op); });
    };
    add("atan2", [](T a, T b) { return std::atan2(a, b); });
    add("sin", [](T a, T) { return std::sin(a); });
    add("cos", [](T a, T) { return std::cos(a); });
}

} // namespace

BENCHMARK(ArmMoveBench<MoveArm<kArmArithmetic>>)
    ->Name("extended/arm_move/native")
    ->Arg(0)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(ArmMoveBench<MoveArm<kSoftArmArithmetic>>)
    ->Name("extended/arm_move/soft")
    ->Arg(0)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(ArmMoveBench<MoveArmTo>)
    ->Name("extended/arm_move/MoveArmTo")
    ->Arg(0)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(SolveBench<TNative>)->Name("extended/solve/native");
BENCHMARK(SolveBench<TSoft>)->Name("extended/solve/soft");
BENCHMARK(LineBench<TNative>)->Name("extended/line/native");
BENCHMARK(LineBench<TSoft>)->Name("extended/line/soft");
BENCHMARK(ArcBench<TNative>)->Name("extended/arc/native")->Unit(benchmark::kMicrosecond);
BENCHMARK(ArcBench<TSoft>)->Name("extended/arc/soft")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    RegisterOperations<TNativeOperations>("native");
    RegisterLibraryFunctions();
    soft::RegisterOperations();
    return RunBenchmarks(argc, argv, [] { forms.Clear(); });
}
