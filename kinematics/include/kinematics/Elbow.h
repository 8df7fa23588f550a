#pragma once

#include "core/Types.h"
#include "extended/Extended.h"
#include "kinematics/Geometry.h"

namespace twolink {

struct TExtendedPoint
{
    Extended x = 0;
    Extended y = 0;
};

// The two elbow candidates for one target: First takes the positive root, Second the negative.
struct TElbows
{
    TExtendedPoint First;
    TExtendedPoint Second;
};

// The two elbow candidates of the last SolveElbow, in drawing-area coordinates.
extern TExtendedPoint Elbow1;
extern TExtendedPoint Elbow2;

// The radians-to-degrees factor, 180 / 3.14159265 (the divisor held to the 64-bit significand,
// given by its bits). Deliberately not 180/pi: the arm's angles are reported on this scale
// (straight up reads 90.00000010284...).
inline const Extended RadToDeg = 180 / ExtendedFromBits(false, 0xC90FDA9E46A7843E, -62);

// sqrt(dx*dx + dy*dy), exact for any two points whose squared distance stays below 2^64.
Extended PointDistance(TPoint a, TPoint b);

// atan2(P.Y, P.X) * RadToDeg, for a vector whose Y points up. ASSUMPTION: P is not (0,0).
Extended VectorAngle(TPoint p);
// VectorAngle, plus 360 when negative: [0, 360).
Extended VectorAngle360(TPoint p);

// The elbow positions that put the tip of link 2 on t, with link 1 from the base (kinematics/Geometry.h).
// The base itself solves nothing: its result is previous moved on by the base's coordinates.
// ASSUMPTION: t lies strictly between kInnerReach and kOuterReach from the base.
TElbows Elbows(TPoint t, const TElbows& previous = {});

// Sets Elbow1 and Elbow2 to Elbows(t) of the candidates they hold.
void SolveElbow(TPoint t);

} // namespace twolink
