#pragma once

class QWidget;

namespace twolink {

// Gives the window the program's icon, from the pixels the build stored in the resources
// (ui/IconPixels.cpp), once its first frame is out: a window manager reads the icon of a window
// it maps while it maps it, so an icon set before that delays the first frame.
void SetIconAfterFirstFrame(QWidget& window);

} // namespace twolink
