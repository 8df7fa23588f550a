/*
 * Draws the arm for a new target and adds a line of text for each of its three angles, going from
 * the reach test through the elbow solution to the output, so that an unreachable target changes
 * nothing.
 */
#include "kinematics/ArmMove.h"

#include "kinematics/Elbow.h"
#include "platform/Numbers.h"

#include <cmath>

namespace twolink {

namespace {

// Ties go to even: 275.5 gives 276, 124.5 gives 124.
int Round(long double v)
{
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

void MoveArmTo(const TArmView& view, int x, int y)
{
    const long double d = PointDistance({ 200, 200 }, { x, y });
    if (d >= 170 || d <= 30)
        return;

    TCanvas& canvas = view.Canvas;
    canvas.Pen.Color = clGreen;
    canvas.Pen.Style = psDot;
    canvas.MoveTo(200, 200);
    canvas.LineTo(x, y);

    // Fills the globals Elbow1 and Elbow2, so it has to come before the choice below.
    SolveElbow({ x, y });
    const TExtendedPoint& elbow = x < 200 ? Elbow1 : x > 200 ? Elbow2 : y > 200 ? Elbow1 : Elbow2;
    const int ex = Round(elbow.x);
    const int ey = Round(elbow.y);

    canvas.Pen.Color = clRed;
    canvas.MoveTo(x, y);
    canvas.LineTo(ex, ey);
    canvas.Pen.Color = clBlue;
    canvas.MoveTo(200, 200);
    canvas.LineTo(ex, ey);

    const QChar separator = DecimalSeparator();
    const long double theta1 = VectorAngle360({ ex - 200, 200 - ey });
    view.Link1.AddLine(AngleText(theta1, separator));
    const long double theta2 = VectorAngle360({ x - ex, ey - y });
    view.Link2.AddLine(AngleText(theta2, separator));
    // Keeps the difference from going negative: angles of 10 and 350 give 10 + (360 - 350) = 20.
    const long double difference = theta1 - theta2 >= 0 ? theta1 - theta2 : theta1 + (360 - theta2);
    view.Difference.AddLine(AngleText(difference, separator));
}

} // namespace twolink
