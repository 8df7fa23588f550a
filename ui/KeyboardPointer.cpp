/*
 * Puts into words, for a screen reader, where the keyboard pointer is and what each key-made
 * handler call did. InstallKeyboardPointer hangs two callbacks on the form's paint box: one
 * describes a position, the other wraps the handler call. The wrapper reads the form's state, lets
 * the handler run, and picks its sentence from what differs afterwards.
 */
#include "ui/KeyboardPointer.h"

#include "core/Numbers.h"
#include "i18n/DecimalSeparator.h"
#include "kinematics/Arm.h"
#include "kinematics/Geometry.h"
#include "ui/Unit1.h"

#include <QCoreApplication>

namespace twolink {

namespace {

QString Where(TPoint p)
{
    return QCoreApplication::translate("KeyboardPointer", "x %1, y %2").arg(p.X).arg(p.Y);
}

QString DescribePointer(int x, int y)
{
    const TPoint p { x, y };
    // AngleText formats the number here, though it is a distance from kBase and not an angle.
    const QString distance
        = QString::fromStdString(AngleText(PointDistance(kBase, p), DecimalSeparatorText()));
    return (Reachable(p) ? QCoreApplication::translate(
                "KeyboardPointer", "Pointer at %1, within reach, %2 from the shoulder.")
                         : QCoreApplication::translate(
                             "KeyboardPointer", "Pointer at %1, out of reach, %2 from the shoulder."))
        .arg(Where(p), distance);
}

QString LastLine(const TMemo& memo)
{
    // Needs at least one line: an empty memo would give index -1.
    return memo.Line(memo.LineCount() - 1);
}

// What a screen reader is told of one handler call the keys made, from what it changed.
QString Outcome(TForm1& form, const TPaintBox::TKeyInput& input, const std::function<void()>& deliver)
{
    using TKind = TPaintBox::TKeyInput::TKind;
    // These must be read before deliver(), since the handler changes them.
    const int moves = form.Memo1->LineCount();
    const int logged = form.Memo3->LineCount();
    const int band = form.BandActive();
    const bool held = form.PaintBox1->KeyboardButtonHeld();
    deliver();
    if (form.Memo1->LineCount() > moves)
        return QCoreApplication::translate("KeyboardPointer",
            "Arm moved: link 1 at %1 degrees, link 2 at %2 degrees, difference %3 degrees.")
            .arg(LastLine(*form.Memo1), LastLine(*form.Memo2), LastLine(*form.Memo4));
    switch (input.Kind) {
    case TKind::Press:
        // The same exact test as in PaintBox1MouseDown: with a further modifier held, the press
        // goes to the arm instead.
        if (input.Shift == (ssCtrl | ssLeft))
            return QCoreApplication::translate("KeyboardPointer", "Band started at %1.")
                .arg(Where(form.BandAnchor()));
        return QCoreApplication::translate("KeyboardPointer", "Out of reach: the arm did not move.");
    case TKind::Move:
        if (form.Memo3->LineCount() == logged)
            return {};
        // A band move traces the old line again and then the new one, so the count covers both: 5
        // and 6 logged points read as 11.
        return QCoreApplication::translate("KeyboardPointer", "Band from %1 to %2, points logged: %n.",
            nullptr, form.Memo3->LineCount() - logged)
            .arg(Where(form.BandAnchor()), Where(form.BandEnd()));
    case TKind::Release:
        // The handler clears the band only if Ctrl and left are in the shift state; anchor and end
        // keep their values.
        if (band == 1 && form.BandActive() == 0)
            return QCoreApplication::translate("KeyboardPointer", "Band closed from %1 to %2.")
                .arg(Where(form.BandAnchor()), Where(form.BandEnd()));
        if (held)
            return QCoreApplication::translate("KeyboardPointer", "Left button released.");
        return {};
    }
    return {};
}

} // namespace

void InstallKeyboardPointer(TForm1& form)
{
    TPaintBox* box = form.PaintBox1;
    box->SetPointerHome({ kBase.X, kBase.Y });
    box->DescribePointer = &DescribePointer;
    // Keeps a reference to the form, which owns the box as its child.
    box->OnKeyInput = [&form](const TPaintBox::TKeyInput& input, const std::function<void()>& deliver) {
        return Outcome(form, input, deliver);
    };
    box->InstallFocusKeys(form);
}

} // namespace twolink
