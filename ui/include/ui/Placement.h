#pragma once

#include <QRect>

class QWidget;

namespace twolink {

// Where a window whose frame was designed at `designed` opens on a screen whose available area is
// `available`. A frame that fits at its designed place stays there. Otherwise it keeps its size and
// moves, along each axis on its own, the least distance that puts it inside the area; along an axis
// where it is larger than the area it lies flush with the area's left or top edge, so its title bar
// and its top-left controls stay reachable.
QRect PlaceInside(const QRect& designed, const QRect& available);

// On the window's first show, moves its frame to PlaceInside(designed, the available area of the
// screen at the designed place, or of the window's own screen when no screen is there).
void PlaceOnFirstShow(QWidget& window, const QRect& designed);

} // namespace twolink
