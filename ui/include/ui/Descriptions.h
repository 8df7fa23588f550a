#pragma once

namespace twolink {

class TForm1;

// Gives the window and its controls their accessible names and descriptions, and the command
// buttons their tooltips; the captions stay as they are.
void DescribeControls(TForm1& form);

} // namespace twolink
