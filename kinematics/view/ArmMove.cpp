#include "kinematics_view/ArmMove.h"

#include "i18n/DecimalSeparator.h"
#include "kinematics/Arm.h"

namespace twolink {

void MoveArmTo(const TArmView& view, int x, int y)
{
    const TPoint target { x, y };
    if (!Reachable(target))
        return;

    TCanvas& canvas = view.Canvas;
    canvas.Pen.Color = clGreen;
    canvas.Pen.Style = psDot;
    canvas.MoveTo(200, 200);
    canvas.LineTo(x, y);

    SolveElbow(target);
    const TArmPose pose = ArmPose(target, { Elbow1, Elbow2 });

    canvas.Pen.Color = clRed;
    canvas.MoveTo(x, y);
    canvas.LineTo(pose.Elbow.X, pose.Elbow.Y);
    canvas.Pen.Color = clBlue;
    canvas.MoveTo(200, 200);
    canvas.LineTo(pose.Elbow.X, pose.Elbow.Y);

    const TArmTexts texts = ArmTexts(pose, DecimalSeparatorText());
    view.Link1.AddLine(QString::fromUtf8(texts.Link1));
    view.Link2.AddLine(QString::fromUtf8(texts.Link2));
    view.Difference.AddLine(QString::fromUtf8(texts.Difference));
}

} // namespace twolink
