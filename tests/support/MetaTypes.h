#pragma once

// The core's value types as Qt Test data columns.

#include "core/Types.h"

#include <QMetaType>

Q_DECLARE_METATYPE(twolink::TPoint)
Q_DECLARE_METATYPE(twolink::TColor)
