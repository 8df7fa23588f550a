/*
 * Turns segments, arcs and a circle figure into pixel coordinates, handing each to a callback;
 * nothing is drawn or clipped here. Segments and arcs leave out their last point, and the count
 * functions must keep to the same ranges as the walks they measure, which is why both arc
 * functions go through ArcRange. Differences are formed in long long so that far-apart points do
 * not overflow.
 */
#include "tracing/Paths.h"

#include "extended/Extended.h"

#include <cstdlib>

namespace twolink {

namespace {

// The slope is held as a double, but the product is formed in extended precision from it:
// (5 * 0.1) then lies just above 0.5 and rounds up.
long long Offset(long long steps, double slope)
{
    return RoundToEven(Extended(steps) * Extended(slope));
}

struct TArcRange
{
    long long Start = 0;
    long long End = 0;
    long long Step = 1;
};

// The loop in ArcPoints ends on a != End, so End must be reachable from Start in steps of Step.
// Going up, 350 to 10 becomes 350 to 370, 20 steps; 800 to 10 becomes 370 first, still behind,
// then two more turns make it 1090, 290 steps.
TArcRange ArcRange(std::int32_t startDeg, std::int32_t endDeg, TDir dir)
{
    constexpr long long turn = 360;
    long long start = startDeg;
    long long end = endDeg;
    if (dir == TDir::Down && start <= end)
        start += turn;
    if (dir == TDir::Up && start >= end)
        end += turn;
    // An end still behind the start would never be met; move it on by whole turns.
    if (dir == TDir::Up && start > end)
        end += (start - end + turn - 1) / turn * turn;
    if (dir == TDir::Down && end > start)
        end -= (end - start + turn - 1) / turn * turn;
    return { start, end, dir == TDir::Down ? -1 : 1 };
}

} // namespace

void LinePoints(TPoint p0, TPoint p1, const TPixelSink& each)
{
    if (p0 == p1)
        return;
    const long long dx = static_cast<long long>(p1.X) - p0.X;
    const long long dy = static_cast<long long>(p1.Y) - p0.Y;
    // Stepping along the longer axis leaves no gaps. A tie takes the second branch, where dy
    // cannot be 0 because equal points have already returned. From (0, 0) to (3, 1) the offsets 0,
    // 0.33 and 0.67 give rows 0, 0 and 1.
    if (std::llabs(dy) < std::llabs(dx)) {
        const double slope = static_cast<double>(dy) / static_cast<double>(dx);
        const long long step = p0.X < p1.X ? 1 : -1;
        for (long long x = p0.X; x != p1.X; x += step)
            each({ x, p0.Y + Offset(x - p0.X, slope) });
    } else {
        const double slope = static_cast<double>(dx) / static_cast<double>(dy);
        const long long step = p1.Y > p0.Y ? 1 : -1;
        for (long long y = p0.Y; y != p1.Y; y += step)
            each({ p0.X + Offset(y - p0.Y, slope), y });
    }
}

long long LinePointCount(TPoint p0, TPoint p1)
{
    return std::max(
        std::llabs(static_cast<long long>(p1.X) - p0.X), std::llabs(static_cast<long long>(p1.Y) - p0.Y));
}

void ArcPoints(
    TPoint c, std::int32_t r, std::int32_t startDeg, std::int32_t endDeg, TDir dir, const TPixelSink& each)
{
    if (r <= 0)
        return;
    const TArcRange range = ArcRange(startDeg, endDeg, dir);
    const Extended pi = ExtendedPi();
    const Extended radius = r;
    for (long long a = range.Start; a != range.End; a += range.Step) {
        // Multiplied first, then divided.
        const Extended rad = Extended(a) * pi / 180;
        each({ Truncate(Cos(rad) * radius + c.X), Truncate(c.Y - radius * Sin(rad)) });
    }
}

long long ArcPointCount(std::int32_t r, std::int32_t startDeg, std::int32_t endDeg, TDir dir)
{
    if (r <= 0)
        return 0;
    const TArcRange range = ArcRange(startDeg, endDeg, dir);
    return std::llabs(range.End - range.Start);
}

bool CircleSteps(
    std::int32_t cx, std::int32_t cy, std::int32_t r, const std::function<bool(const TCircleStep&)>& step)
{
    long long x = 0;
    long long y = r;
    long long d = 1 - static_cast<long long>(r);
    if (r <= 0)
        return true;
    // The sign of d decides whether y shrinks along with x growing. For r = 4, d starts at -3 and
    // (x, y) runs (1, 4), (2, 3), (3, 3), where y > x fails: three steps, twelve points.
    do {
        ++x;
        if (d < 0) {
            d += 2 * x + 1;
        } else {
            --y;
            d += 2 * (x - y) + 1;
        }
        const TCircleStep points { TPixel { cx + x, cy - y }, TPixel { cx - y, cy - x },
            TPixel { cx - x, cy + y }, TPixel { cx + y, cy + x } };
        if (!step(points))
            return false;
    } while (y > x);
    return true;
}

} // namespace twolink
