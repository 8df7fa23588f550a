// The soft copy's entry points. The library bench_soft_arithmetic holds core, kinematics and
// tracing compiled once more with TWOLINK_SOFT_EXTENDED and with the namespace twolink renamed to
// twolink_soft, so that both types live in one program without touching the program's sources;
// its headers are included here under the same renaming.
#include "SoftArithmetic.h"

#include "Operations.h"

#ifndef TWOLINK_SOFT_EXTENDED
#define TWOLINK_SOFT_EXTENDED
#endif
#define twolink twolink_soft
#include "kinematics/Arm.h"
#include "tracing/Paths.h"
#undef twolink

namespace twolink::bench::soft {

bool Reachable(int x, int y)
{
    return twolink_soft::Reachable({ x, y });
}

TArmResult Arm(int x, int y, std::string_view separator)
{
    using namespace twolink_soft;
    const TPoint target { x, y };
    SolveElbow(target);
    const TArmPose pose = ArmPose(target, { Elbow1, Elbow2 });
    TArmTexts texts = ArmTexts(pose, separator);
    return { pose.Elbow.X, pose.Elbow.Y, std::move(texts.Link1), std::move(texts.Link2),
        std::move(texts.Difference) };
}

namespace {

struct TSoftOperations
{
    using T = twolink_soft::SoftExtended;
    static T Sqrt(const T& x) { return twolink_soft::Sqrt(x); }
    static T Atan2(const T& y, const T& x) { return twolink_soft::Atan2(y, x); }
    static T Sin(const T& x) { return twolink_soft::Sin(x); }
    static T Cos(const T& x) { return twolink_soft::Cos(x); }
    static long long RoundToEven(const T& x) { return twolink_soft::RoundToEven(x); }
    static twolink_soft::TDecimal Decimal18(const T& x) { return twolink_soft::Decimal18(x); }
};

} // namespace

void RegisterOperations()
{
    bench::RegisterOperations<TSoftOperations>("soft");
}

long long LineSum(int x0, int y0, int x1, int y1)
{
    long long sum = 0;
    twolink_soft::LinePoints({ x0, y0 }, { x1, y1 }, [&sum](twolink_soft::TPixel p) { sum += p.X + p.Y; });
    return sum;
}

long long ArcSum(int cx, int cy, int r, int startDeg, int endDeg)
{
    long long sum = 0;
    twolink_soft::ArcPoints({ cx, cy }, r, startDeg, endDeg, twolink_soft::TDir::Up,
        [&sum](twolink_soft::TPixel p) { sum += p.X + p.Y; });
    return sum;
}

} // namespace twolink::bench::soft
