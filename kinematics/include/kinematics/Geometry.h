#pragma once

#include "core/Types.h"

namespace twolink {

// The arm, in drawing-area pixels: link 1 turns about the base (the shoulder) and link 2 about the
// elbow at link 1's far end. The tip reaches every point strictly between the difference and the
// sum of the two lengths from the base.
inline constexpr TPoint kBase { 200, 200 };
inline constexpr int kLink1Length = 100;
inline constexpr int kLink2Length = 70;
inline constexpr int kInnerReach = kLink1Length - kLink2Length;
inline constexpr int kOuterReach = kLink1Length + kLink2Length;

} // namespace twolink
