#pragma once

#include "panel/Memo.h"
#include "surface/Canvas.h"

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
// not strictly between 30 and 170 from the base is ignored and leaves the pen as it was;
// otherwise the pen is left blue and dotted, in the mode it had, and Elbow1 and Elbow2 hold the
// target's candidates.
void MoveArmTo(const TArmView& view, int x, int y);

} // namespace twolink
