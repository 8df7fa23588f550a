/*
 * Feeds the log's points to MoveArmTo one row at a time, with a pause after each row that can end
 * it.
 */
#include "replay/Replay.h"

#include "core/PointLog.h"

namespace twolink {

bool ReplayPath(TMemo& log, const TArmView& arm, TWait& wait)
{
    const int n = log.LineCount();
    for (int i = 0; i < n; ++i) {
        if (const std::optional<TPoint> p = ParsePointLogLine(log.Line(i).toStdString()))
            MoveArmTo(arm, p->X, p->Y);
        if (!wait.Sleep(500))
            return false;
    }
    return true;
}

} // namespace twolink
