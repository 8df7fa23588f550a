#pragma once

namespace twolink {

// For start-up benchmarks, which time a start from outside: when TWOLINK_FIRST_FRAME_FD names an
// open descriptor, the moment the window's first frame has settled is written to it, as one line
// of nanoseconds on std::chrono::steady_clock, and the program then quits. A frame has settled
// when a tenth of a second has passed with no paint; the moment is the end of the last paint pass
// before that, its frame handed to the window system. Without the variable it does nothing.
// ASSUMPTION: the application object exists, and no window has been shown yet.
void ReportFirstFrameWhenAsked();

} // namespace twolink
