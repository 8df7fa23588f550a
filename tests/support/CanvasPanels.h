#pragma once

// A drawing area of the window's size and the four panels, with the views through which the arm
// and the tracers draw on the one and write into the others: the window's working parts without
// the window.

#include "kinematics_view/ArmMove.h"
#include "panel/Memo.h"
#include "support/Panel.h"
#include "surface/Canvas.h"
#include "tracing_view/Tracers.h"

#include <QStringList>

namespace twolink::testing {

// The drawing area's colour before anything is drawn.
constexpr TColor kFace { 0xF0F0F0 };

struct TCanvasPanels
{
    TCanvas canvas { 417, 393 };
    TMemo memo1, memo2, memo3, memo4; // link 1, link 2, point log, difference
    TArmView arm { canvas, memo1, memo2, memo4 };
    TTraceView trace { canvas, memo3 };

    TCanvasPanels() { canvas.Fill(kFace); }
    QStringList LogLines() const { return PanelLines(memo3); }
};

} // namespace twolink::testing
