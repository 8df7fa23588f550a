#pragma once

#include "platform/Types.h"

namespace twolink {

struct TExtendedPoint
{
    long double x = 0;
    long double y = 0;
};

// The two elbow candidates of the last SolveElbow, in drawing-area coordinates.
extern TExtendedPoint Elbow1;
extern TExtendedPoint Elbow2;

// The radians-to-degrees factor, 180 / 3.14159265. Deliberately not 180/pi: the arm's angles
// are reported on this scale (straight up reads 90.00000010284...).
inline constexpr long double RadToDeg = 180.0L / 3.14159265L;

// sqrt(dx*dx + dy*dy), exact for any two points whose squared distance stays below 2^64.
long double PointDistance(TPoint a, TPoint b);

// atan2(P.Y, P.X) * RadToDeg, for a vector whose Y points up. ASSUMPTION: P is not (0,0).
long double VectorAngle(TPoint p);
// VectorAngle, plus 360 when negative: [0, 360).
long double VectorAngle360(TPoint p);

// Sets Elbow1 and Elbow2 to the elbow positions that put the tip of link 2 (70 long) on t, with
// link 1 (100 long) from the base at (200,200). Elbow1 takes the positive root.
// ASSUMPTION: t lies strictly between 30 and 170 from the base.
void SolveElbow(TPoint t);

} // namespace twolink
