#pragma once

#include "core/Types.h"

#include <QFlags>
#include <QMetaType>

namespace twolink {

// Modifier keys and mouse buttons held during a pointer event.
enum ShiftKey : unsigned {
    ssShift = 1 << 0,
    ssAlt = 1 << 1,
    ssCtrl = 1 << 2,
    ssLeft = 1 << 3,
    ssRight = 1 << 4,
    ssMiddle = 1 << 5,
    ssDouble = 1 << 6,
};
Q_DECLARE_FLAGS(TShiftState, ShiftKey)
Q_DECLARE_OPERATORS_FOR_FLAGS(TShiftState)

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

} // namespace twolink

Q_DECLARE_METATYPE(twolink::TShiftState)
