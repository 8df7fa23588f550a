#pragma once

#include "core/Types.h"

#include <array>
#include <cstdint>
#include <functional>

namespace twolink {

// Which way an arc steps its angle: up (counter-clockwise on screen) or down (clockwise).
enum class TDir : std::uint8_t { Up = 0, Down = 1 };

using TPixelSink = std::function<void(TPixel)>;

// The pixels of the segment from p0 towards p1 along its major axis: p0 comes first, p1 never,
// so there are max(|dx|, |dy|) of them. Equal points give none.
void LinePoints(TPoint p0, TPoint p1, const TPixelSink& each);
// How many pixels LinePoints gives.
long long LinePointCount(TPoint p0, TPoint p1);

// The pixels of the arc of radius r around c from startDeg towards endDeg in one-degree steps,
// the end angle left out. Equal angles give a full turn, and a gap of exactly a turn the other way
// gives nothing. An end further behind than that (start > end + 360 stepping up, end > start + 360
// stepping down) is moved on by whole turns to the first angle at or past the start, so such an arc
// ends within a turn. An end ahead of the start is met after exactly the gap's steps, more than a
// turn when the gap exceeds one. A radius of 0 or less gives nothing.
void ArcPoints(
    TPoint c, std::int32_t r, std::int32_t startDeg, std::int32_t endDeg, TDir dir, const TPixelSink& each);
// How many pixels ArcPoints gives.
long long ArcPointCount(std::int32_t r, std::int32_t startDeg, std::int32_t endDeg, TDir dir);

// One step of the circle figure: four points, each a quarter turn from the one before.
using TCircleStep = std::array<TPixel, 4>;

// The steps of the four-arc midpoint figure of radius r around (cx, cy), in order. Stops early,
// returning false, when step returns false. A radius of 0 or less gives no step.
bool CircleSteps(
    std::int32_t cx, std::int32_t cy, std::int32_t r, const std::function<bool(const TCircleStep&)>& step);

} // namespace twolink
