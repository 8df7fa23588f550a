#pragma once

namespace twolink {

class TMemo;
class TTextEditor;

// Lets screen readers reach a TMemo's text through Qt's accessible text and editable-text
// interfaces, each query answered from the panel's rows in O(log n), and tells them of each
// edit, caret move and selection as the panel's editor reports it.
void InstallMemoAccessibility(TMemo& memo, TTextEditor& editor);

} // namespace twolink
