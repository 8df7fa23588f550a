#include "replay/Replay.h"

#include "platform/Numbers.h"

#include <optional>

namespace twolink {

void SplitFields(const QString& text, QChar delimiter, QStringList& list)
{
    list = text.split(delimiter);
}

bool ReplayPath(TMemo& log, const TArmView& arm, TWait& wait)
{
    const int n = log.LineCount();
    for (int i = 0; i < n; ++i) {
        {
            QStringList fields;
            SplitFields(log.Line(i), u',', fields);
            if (fields.size() == 2) {
                const std::optional<int> y = TextToInt(fields[1]);
                const std::optional<int> x = TextToInt(fields[0]);
                if (x && y)
                    MoveArmTo(arm, *x, *y);
            }
        }
        if (!wait.Sleep(500))
            return false;
    }
    return true;
}

} // namespace twolink
