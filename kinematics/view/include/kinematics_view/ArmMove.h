#pragma once

#include "core/Types.h"
#include "panel/Memo.h"
#include "surface/Canvas.h"

#include <string>
#include <string_view>

namespace twolink {

// What an arm move draws on and writes to.
struct TArmView
{
    TCanvas& Canvas;
    TMemo& Link1; // link-1 angles
    TMemo& Link2; // link-2 angles
    TMemo& Difference; // link 1 minus link 2
};

// Draws the arm reaching (x, y) and appends its three angles, one line to each panel. A target
// that is not Reachable is ignored and leaves the pen as it was;
// otherwise the pen is left blue and dotted, in the mode it had, and Elbow1 and Elbow2 hold the
// target's candidates.
void MoveArmTo(const TArmView& view, int x, int y);

// The arithmetic an arm move stands on, in plain values, so that the move can also run on an
// extended type built beside the program's own (the benchmarks set the software type beside the
// native one): whether a target is in reach and, for one that is, the rounded elbow the arm is
// drawn through and the three angle texts.
struct TArmSolution
{
    TPoint Elbow;
    std::string Link1;
    std::string Link2;
    std::string Difference;
};
struct TArmArithmetic
{
    bool (*Reachable)(TPoint target);
    TArmSolution (*Solve)(TPoint target, std::string_view separator);
};
// The program's: Reachable, then SolveElbow and the pose through Elbow1 and Elbow2 with its texts.
extern const TArmArithmetic kArmArithmetic;
// MoveArmTo on the given arithmetic.
void MoveArmTo(const TArmView& view, int x, int y, const TArmArithmetic& arithmetic);

} // namespace twolink
