/*
 * Puts the texts for screen readers and tooltips onto controls that already exist, so the form
 * must have created its widgets before DescribeControls runs. The texts go through
 * QCoreApplication::translate under the context "Descriptions", because free functions have no tr
 * of their own; translations are looked up by that context and the exact English text, so changing
 * either one loses the existing translation.
 */
#include "ui/Descriptions.h"

#include "ui/Unit1.h"

#include <QCoreApplication>

namespace twolink {

namespace {

void Describe(QWidget* control, const QString& name, const QString& description)
{
    control->setAccessibleName(name);
    control->setAccessibleDescription(description);
}

// The tooltip repeats the accessible description, so both kinds of user get the same explanation
// from one string.
void DescribeCommand(QPushButton* button, const QString& name, const QString& description)
{
    Describe(button, name, description);
    button->setToolTip(description);
}

} // namespace

void DescribeControls(TForm1& form)
{
    form.setAccessibleDescription(QCoreApplication::translate(
        "Descriptions", "A two-link arm: press in the drawing area to move its tip to a point."));

    Describe(form.PaintBox1, QCoreApplication::translate("Descriptions", "Drawing area"),
        QCoreApplication::translate("Descriptions",
            "Press to move the arm's tip to a point within reach; drag with Ctrl and the left "
            "button held to choose the segment the arm follows. F6 reaches it from the keyboard."));
    // Only the description is set here, as for the form itself; giving a name as well would
    // replace the one the label offers by its own text.
    form.Label1->setAccessibleDescription(
        QCoreApplication::translate("Descriptions", "The order of the arm's rotations."));

    Describe(form.Memo1, QCoreApplication::translate("Descriptions", "Link-1 angles"),
        QCoreApplication::translate(
            "Descriptions", "The direction of link 1 in degrees, one line per arm move."));
    Describe(form.Memo2, QCoreApplication::translate("Descriptions", "Link-2 angles"),
        QCoreApplication::translate(
            "Descriptions", "The direction of link 2 in degrees, one line per arm move."));
    // The numbering does not follow the window: Memo4 is the third panel from the left and Memo3,
    // the point log, the fourth.
    Describe(form.Memo4, QCoreApplication::translate("Descriptions", "Angle differences"),
        QCoreApplication::translate("Descriptions",
            "The link-1 angle minus the link-2 angle, from 0 to 360 degrees, one line per "
            "arm move."));
    Describe(form.Memo3, QCoreApplication::translate("Descriptions", "Point log"),
        QCoreApplication::translate("Descriptions",
            "The pixels of the last traced path as x,y, one per line; the arm follows them "
            "in turn."));

    // This name is a plain literal and stays "Clear" in every language, while the names of the
    // other three buttons are translated. Each of those starts with the button's own name, so the
    // help text's "Button2" can be matched to what is read out.
    DescribeCommand(form.Button1, QStringLiteral("Clear"),
        QCoreApplication::translate(
            "Descriptions", "Wipe the drawing back to the workspace figure and empty all four panels."));
    DescribeCommand(form.Button2, QCoreApplication::translate("Descriptions", "Button2: follow line"),
        QCoreApplication::translate("Descriptions",
            "Trace the segment chosen with Ctrl and drag in red, then move the arm along it "
            "point by point."));
    DescribeCommand(form.Button3, QCoreApplication::translate("Descriptions", "Button3: follow arc"),
        QCoreApplication::translate(
            "Descriptions", "Trace the built-in arc in red, then move the arm along it point by point."));
    DescribeCommand(form.Button4, QCoreApplication::translate("Descriptions", "Button4: draw circle"),
        QCoreApplication::translate(
            "Descriptions", "Draw the animated circle figure around the arm's base."));
}

} // namespace twolink
