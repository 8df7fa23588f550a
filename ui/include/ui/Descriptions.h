#pragma once

#include <QString>

namespace twolink {

class TForm1;

// The reverse-DNS id under which the program is known to the desktop: the name of its launcher,
// icon and metainfo files.
QString ApplicationId();

// Gives the window's controls their accessible names, descriptions and tooltips, and the window
// its icon once its first frame is out; the captions stay as they are. Return and Enter press a focused command button as
// Space does, and Tab leaves a panel for the next control instead of typing a tab.
void DescribeControls(TForm1& form);

} // namespace twolink
