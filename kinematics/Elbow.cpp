#include "kinematics/Elbow.h"

#include <cstdlib>

namespace twolink {

TExtendedPoint Elbow1;
TExtendedPoint Elbow2;

Extended PointDistance(TPoint a, TPoint b)
{
    // |dx| and |dy| stay below 2^32, so each square is exact in 64 bits and in the 64-bit
    // significand; only a sum beyond 2^64 is ever rounded.
    const auto dx = static_cast<unsigned long long>(std::llabs(static_cast<long long>(a.X) - b.X));
    const auto dy = static_cast<unsigned long long>(std::llabs(static_cast<long long>(a.Y) - b.Y));
    return Sqrt(Extended(dx * dx) + Extended(dy * dy));
}

Extended VectorAngle(TPoint p)
{
    return Atan2(Extended(p.Y), Extended(p.X)) * RadToDeg;
}

Extended VectorAngle360(TPoint p)
{
    Extended angle = VectorAngle(p);
    if (angle < 0)
        angle += 360;
    return angle;
}

TElbows Elbows(TPoint t, const TElbows& previous)
{
    TExtendedPoint e1 = previous.First;
    TExtendedPoint e2 = previous.Second;
    // Whole numbers, but the rest is done in extended precision.
    const Extended a = t.X - kBase.X;
    const Extended b = t.Y - kBase.Y;
    // Squared as integers: exact, so the same value the extended product would give.
    constexpr int link1Squared = kLink1Length * kLink1Length;
    constexpr int link2Squared = kLink2Length * kLink2Length;
    const Extended k = ((a * a + b * b) + link1Squared - link2Squared) / 2;

    if (a == 0 && b != 0) {
        e2.y = k / b;
        e1.y = e2.y;
        e1.x = Sqrt(link1Squared - e1.y * e1.y);
        e2.x = -e1.x;
    } else if (a != 0 && b == 0) {
        e2.x = k / a;
        e1.x = e2.x;
        e1.y = Sqrt(link1Squared - e1.x * e2.x);
        e2.y = -e1.y;
    } else if (a != 0 && b != 0) {
        const Extended disc = b * b * k * k - (a * a + b * b) * (k * k - a * link1Squared * a);
        e1.y = (Sqrt(disc) + b * k) / (a * a + b * b);
        e2.y = (b * k - Sqrt(disc)) / (a * a + b * b);
        e1.x = (k - b * e1.y) / a;
        e2.x = (k - b * e2.y) / a;
    }
    e1.x += kBase.X;
    e1.y += kBase.Y;
    e2.x += kBase.X;
    e2.y += kBase.Y;
    return { e1, e2 };
}

void SolveElbow(TPoint t)
{
    const TElbows elbows = Elbows(t, { Elbow1, Elbow2 });
    Elbow1 = elbows.First;
    Elbow2 = elbows.Second;
}

} // namespace twolink
