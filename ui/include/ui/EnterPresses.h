#pragma once

#include <initializer_list>

class QAbstractButton;
class QObject;

namespace twolink {

// Return and Enter press each of these buttons, once per key press, when it has the focus, as
// Space does; Qt lets them press only a dialog's default button. The filter that does it is a
// child of owner.
void PressOnEnter(QObject& owner, std::initializer_list<QAbstractButton*> buttons);

} // namespace twolink
