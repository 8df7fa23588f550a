#pragma once

#include "core/Types.h"
#include "extended/Extended.h"
#include "kinematics/Elbow.h"
#include "kinematics/Geometry.h"

#include <optional>
#include <string>
#include <string_view>

namespace twolink {

// The arm reaching one target: the rounded elbow it is drawn through and the three angles
// reported for it, in degrees in [0, 360), measured on the rounded elbow.
struct TArmPose
{
    TPoint Target;
    TPoint Elbow;
    Extended Link1 = 0; // from the base to the elbow
    Extended Link2 = 0; // from the elbow to the target
    Extended Difference = 0; // Link1 - Link2, brought into [0, 360)
};

// Strictly between kInnerReach and kOuterReach from kBase.
bool Reachable(TPoint target);

// The pose through one of the candidates: Elbow1's left of the base and on the vertical below it,
// Elbow2's right of it and on the vertical above it. ASSUMPTION: target is reachable and elbows
// are its candidates.
TArmPose ArmPose(TPoint target, const TElbows& elbows);

// The pose for a target, or none when it is out of reach.
std::optional<TArmPose> SolveArm(TPoint target);

// The angle texts the three panels receive for a pose.
struct TArmTexts
{
    std::string Link1;
    std::string Link2;
    std::string Difference;
};
TArmTexts ArmTexts(const TArmPose& pose, std::string_view separator);

} // namespace twolink
