#pragma once

#include "kinematics_view/ArmMove.h"
#include "panel/Memo.h"
#include "pause/Pause.h"

namespace twolink {

// Moves the arm to each point of the log, first line to last, pausing 500 ms after every line,
// the last included; an empty log pauses never. The line count is read once, before the first
// move. A line that is not a point-log line moves nothing but still takes its pause. Returns
// false when a pause was cut short because the command is being stopped; the replay then ends
// at once.
bool ReplayPath(TMemo& log, const TArmView& arm, TWait& wait);

} // namespace twolink
