#include "kinematics/Arm.h"

#include "core/Numbers.h"

#include <cassert>

namespace twolink {

bool Reachable(TPoint target)
{
    const Extended d = PointDistance(kBase, target);
    return d < kOuterReach && d > kInnerReach;
}

TArmPose ArmPose(TPoint target, const TElbows& elbows)
{
    assert(Reachable(target));
    const int x = target.X;
    const int y = target.Y;
    const TExtendedPoint& e = x < kBase.X ? elbows.First
        : x > kBase.X                     ? elbows.Second
        : y > kBase.Y                     ? elbows.First
                                          : elbows.Second;
    // Inside the ring the elbow lies within link 1's length of the base, so it fits an int.
    const TPoint elbow { static_cast<std::int32_t>(RoundToEven(e.x)),
        static_cast<std::int32_t>(RoundToEven(e.y)) };

    TArmPose pose { target, elbow };
    pose.Link1 = VectorAngle360({ elbow.X - kBase.X, kBase.Y - elbow.Y });
    pose.Link2 = VectorAngle360({ x - elbow.X, elbow.Y - y });
    // 360 - Link2 first: the order decides the last digit.
    pose.Difference
        = pose.Link1 - pose.Link2 >= 0 ? pose.Link1 - pose.Link2 : pose.Link1 + (360 - pose.Link2);
    return pose;
}

std::optional<TArmPose> SolveArm(TPoint target)
{
    if (!Reachable(target))
        return std::nullopt;
    return ArmPose(target, Elbows(target));
}

TArmTexts ArmTexts(const TArmPose& pose, std::string_view separator)
{
    return { AngleText(pose.Link1, separator), AngleText(pose.Link2, separator),
        AngleText(pose.Difference, separator) };
}

} // namespace twolink
