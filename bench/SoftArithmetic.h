#pragma once

// The arithmetic of the arm move and the tracers on the software extended type, for the benchmark
// that sets it beside the native type in one program. Only plain types cross this header: the
// soft copy of core, kinematics and tracing lives under another namespace (see SoftArithmetic.cpp).

#include <string>
#include <string_view>

namespace twolink::bench {

// What an arm move computes for one target: the rounded elbow and the three angle texts.
struct TArmResult
{
    int ElbowX = 0;
    int ElbowY = 0;
    std::string Link1;
    std::string Link2;
    std::string Difference;
};

namespace soft {

bool Reachable(int x, int y);
// SolveElbow, the pose through the chosen candidate and its texts, as MoveArmTo computes them.
TArmResult Arm(int x, int y, std::string_view separator);
// The sums of the x and the y of every pixel of a segment and of an arc, as a check value.
long long LineSum(int x0, int y0, int x1, int y1);
long long ArcSum(int cx, int cy, int r, int startDeg, int endDeg);
// The single operations of bench/Operations.h on the soft type.
void RegisterOperations();

} // namespace soft

} // namespace twolink::bench
