#pragma once

namespace twolink {

// Lets screen readers reach a TMemo's text through Qt's accessible text and editable-text
// interfaces, each query answered from the panel's line store in O(log n). Installing it more
// than once does nothing more.
void InstallMemoAccessibility();

} // namespace twolink
