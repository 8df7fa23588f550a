#pragma once

namespace twolink {

class TForm1;

// Gives the window's controls their accessible names, descriptions and tooltips; their
// captions stay as they are.
void DescribeControls(TForm1& form);

} // namespace twolink
