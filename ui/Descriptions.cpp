#include "ui/Descriptions.h"

#include "ui/Unit1.h"

namespace twolink {

void DescribeControls(TForm1&)
{
}

} // namespace twolink
