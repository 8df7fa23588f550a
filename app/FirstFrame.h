#pragma once

namespace twolink {

// For start-up benchmarks, which time a start from outside: when TWOLINK_FIRST_FRAME_FD names an
// open descriptor, the moment the window's first frame has settled is written to it, as one line
// of nanoseconds on std::chrono::steady_clock, and the program then quits. A frame has settled
// when a tenth of a second has passed with no paint; the moment is the end of the last paint pass
// before that, its frame handed to the window system. Without the variable it does nothing.
// ASSUMPTION: the application object exists, and no window has been shown yet.
void ReportFirstFrameWhenAsked();

// Work that the reported frame must show, such as a file opened once the window runs: while any
// is held, no frame counts as settled; the report is of the first frame that settles after the
// last release. Without the variable they do nothing.
void HoldFirstFrameReport();
void ReleaseFirstFrameReport();

} // namespace twolink
