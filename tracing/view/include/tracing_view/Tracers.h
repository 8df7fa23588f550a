#pragma once

#include "core/Types.h"
#include "panel/Memo.h"
#include "pause/Pause.h"
#include "surface/Canvas.h"
#include "tracing/Paths.h"

#include <cstdint>

namespace twolink {

// Where a logging tracer plots and logs. Every plotted pixel is written straight onto the
// canvas in the tracer's colour (clipped away outside it) and logged as "x,y" all the same; a
// trace's lines reach the log in one batch.
struct TTraceView
{
    TCanvas& Canvas;
    TMemo& Log;
};

// Plots and logs LinePoints(p0, p1).
void TraceLine(const TTraceView& view, TPoint p0, TPoint p1, TColor colour);

// Plots and logs ArcPoints(c, r, startDeg, endDeg, dir).
void TraceArc(const TTraceView& view, TPoint c, std::int32_t r, std::int32_t startDeg, std::int32_t endDeg,
    TDir dir, TColor colour);

// Plots the circle figure's steps in lime, waiting 20 ms before each. Returns false when a wait
// was cut short because the command is being stopped.
bool TraceCircle(TCanvas& canvas, TWait& wait, std::int32_t cx, std::int32_t cy, std::int32_t r);

} // namespace twolink
