/*
 * Draws one pose of the arm and logs its angles, with the maths reached through two function
 * pointers so that the same drawing serves any arithmetic. A move tests reach, draws the dotted
 * line from base to target, solves the pose, draws both links and then appends a line to each of
 * the three panels.
 */
#include "kinematics_view/ArmMove.h"

#include "i18n/DecimalSeparator.h"
#include "kinematics/Arm.h"
#include "kinematics/Geometry.h"

namespace twolink {

namespace {

TArmSolution Solve(TPoint target, std::string_view separator)
{
    // Fills Elbow1 and Elbow2, which the next line reads, so it must come first.
    SolveElbow(target);
    const TArmPose pose = ArmPose(target, { Elbow1, Elbow2 });
    TArmTexts texts = ArmTexts(pose, separator);
    return { pose.Elbow, std::move(texts.Link1), std::move(texts.Link2), std::move(texts.Difference) };
}

} // namespace

const TArmArithmetic kArmArithmetic { Reachable, Solve };

void MoveArmTo(const TArmView& view, int x, int y)
{
    MoveArmTo(view, x, y, kArmArithmetic);
}

void MoveArmTo(const TArmView& view, int x, int y, const TArmArithmetic& arithmetic)
{
    const TPoint target { x, y };
    if (!arithmetic.Reachable(target))
        return;

    TCanvas& canvas = view.Canvas;
    canvas.Pen.Color = clGreen;
    canvas.Pen.Style = psDot;
    canvas.MoveTo(kBase.X, kBase.Y);
    canvas.LineTo(x, y);

    const TArmSolution arm = arithmetic.Solve(target, DecimalSeparatorText());

    // Only the colour changes from here on; the dotted style set above applies to both links too.
    canvas.Pen.Color = clRed;
    canvas.MoveTo(x, y);
    canvas.LineTo(arm.Elbow.X, arm.Elbow.Y);
    canvas.Pen.Color = clBlue;
    canvas.MoveTo(kBase.X, kBase.Y);
    canvas.LineTo(arm.Elbow.X, arm.Elbow.Y);

    view.Link1.AddLine(QString::fromUtf8(arm.Link1));
    view.Link2.AddLine(QString::fromUtf8(arm.Link2));
    view.Difference.AddLine(QString::fromUtf8(arm.Difference));
}

} // namespace twolink
