#pragma once

#include "kinematics/ArmMove.h"
#include "platform/Memo.h"
#include "platform/Wait.h"

#include <QString>
#include <QStringList>

namespace twolink {

// Empties list and fills it with the fields of text split at every delimiter.
void SplitFields(const QString& text, QChar delimiter, QStringList& list);

// Moves the arm to each point of the log, first line to last, pausing 500 ms after every line,
// the last included; an empty log pauses never. The line count is read once, before the first
// move. A line that is not two 32-bit integers joined by "," moves nothing but still takes its
// pause. Returns false when a pause was cut short because the program is closing; the replay
// then stops at once.
bool ReplayPath(TMemo& log, const TArmView& arm, TWait& wait);

} // namespace twolink
