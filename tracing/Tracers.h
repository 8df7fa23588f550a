#pragma once

#include "platform/Canvas.h"
#include "platform/Memo.h"
#include "platform/Types.h"
#include "platform/Wait.h"

#include <cstdint>

namespace twolink {

// Where a logging tracer plots and logs. Every plotted pixel is written straight onto the
// canvas in the tracer's colour (clipped away outside it) and logged as "x,y" all the same.
struct TTraceView
{
    TCanvas& Canvas;
    TMemo& Log;
};

// Plots the segment from p0 towards p1 along its major axis: p0 is plotted, p1 never, so it
// plots max(|dx|, |dy|) pixels. Equal points plot nothing.
void TraceLine(const TTraceView& view, TPoint p0, TPoint p1, TColor colour);

// Plots the arc of radius r around c from startDeg towards endDeg in one-degree steps, the end
// angle left out: dir 0 counts up (counter-clockwise), dir 1 down. Equal angles give a full
// turn, and a gap of exactly a turn the other way plots nothing. An end further behind than
// that (start > end + 360 with dir 0, end > start + 360 with dir 1) is moved on by whole turns
// to the first angle at or past the start, so such an arc ends within a turn. An end ahead of the
// start is met after exactly the gap's steps, more than a turn when the gap exceeds one.
void TraceArc(const TTraceView& view, TPoint c, std::int32_t r, std::int32_t startDeg, std::int32_t endDeg,
    std::uint8_t dir, TColor colour);

// Plots the four-arc midpoint figure of radius r around (cx, cy) in lime, waiting 20 ms before
// each step. Returns false when a wait was cut short because the program is closing.
bool TraceCircle(TCanvas& canvas, TWait& wait, std::int32_t cx, std::int32_t cy, std::int32_t r);

} // namespace twolink
