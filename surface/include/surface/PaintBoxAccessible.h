#pragma once

namespace twolink {

// Lets screen readers reach the drawing area as a canvas of its own: its name, and as its
// description, while it has the focus, what its keyboard pointer last did and where it is
// (TPaintBox::PointerDescription), for which the drawing area raises a description change after
// each key; without the focus, the description the widget was given. Idempotent.
void InstallPaintBoxAccessibility();

} // namespace twolink
