#pragma once

// Waits for the tests: commands run through their pauses without sleeping.

#include "pause/Pause.h"

#include <functional>
#include <vector>

namespace twolink::testing {

class TZeroWait final : public TWait
{
protected:
    bool Pause(int) override { return true; }
};

// Records each pause instead of sleeping. OnPause runs as each pause begins, to look at what the
// command has drawn or written by then; with Allowed set, every pause after that many reports
// that the program is closing.
class TRecordingWait final : public TWait
{
public:
    std::vector<int> Pauses;
    int Allowed = -1;
    std::function<void()> OnPause;

protected:
    bool Pause(int ms) override
    {
        Pauses.push_back(ms);
        if (OnPause)
            OnPause();
        return Allowed < 0 || int(Pauses.size()) <= Allowed;
    }
};

} // namespace twolink::testing
