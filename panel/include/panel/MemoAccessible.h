#pragma once

namespace twolink {

class TMemo;
class TTextEditor;

// Lets screen readers reach a TMemo's text through Qt's accessible text and editable-text
// interfaces, each query answered from the panel's rows in O(log n), and tells them of each
// edit, caret move and selection as the panel's editor reports it. ASSUMPTION: called after the
// panel has subscribed to the editor, so that a screen reader hears of a change once the view
// has followed it.
void InstallMemoAccessibility(TMemo& memo, const TTextEditor& editor);

} // namespace twolink
