/*
 * Provides the help window and the two About boxes, and puts their actions into the panels' menus.
 * Menu entries, the help shortcut and the buttons inside the help window all trigger the same
 * three actions, and each of these passes through WhenIdle before anything is shown. The help
 * window is built on first use and then kept, while each About box is made anew and destroyed on
 * closing. Front picks the window such a box belongs to.
 */
#include "ui/Help.h"

#include "kinematics/Geometry.h"
#include "pause/InputHold.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace twolink {

THelp::THelp(TForm1& form)
    : QObject(&form)
    , form_(form)
{
    // The callback is captured by value, since the reference parameter is gone by the time the
    // action is triggered. It goes through WhenIdle instead of being called directly, so that a
    // request made while a command is running does not open a window in the middle of it.
    const auto action = [this](const QString& text, const std::function<void()>& run) {
        auto* a = new QAction(text, &form_);
        connect(a, &QAction::triggered, this, [this, run] { WhenIdle(this, run); });
        return a;
    };
    help_ = action(tr("&Help"), [this] { ShowHelp(); });
    help_->setShortcut(QKeySequence::HelpContents);
    help_->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only for an action that belongs to a widget, so help is added to the form
    // itself and F1 does not depend on a panel's menu. The two About actions have no shortcut and
    // need no such place.
    form.addAction(help_);
    about_ = action(tr("&About twolink"), [this] { ShowAbout(); });
    // Front is asked when the box opens, not here, because the help window may have been opened or
    // closed in between.
    aboutQt_ = action(tr("About &Qt"), [this] { QMessageBox::aboutQt(Front()); });

    // One separator action serves all four panels, as an action may sit in several menus. The form
    // is its parent and frees it.
    auto* separator = new QAction(&form_);
    separator->setSeparator(true);
    for (TMemo* memo : { form.Memo1, form.Memo2, form.Memo4, form.Memo3 })
        memo->AddMenuActions({ separator, help_, about_, aboutQt_ });
}

// A box opened from the help window should lie over that window. The pointer alone is not enough
// to tell, because a closed help window still exists, only hidden.
QWidget* THelp::Front() const
{
    if (window_ && window_->isVisible())
        return window_;
    return &form_;
}

void THelp::ShowHelp()
{
    // Closing merely hides the window, as it has no delete-on-close attribute, so later calls skip
    // the building and show the same one again. Its text is therefore fixed at the first opening.
    if (!window_) {
        // A window of its own, beside the designed one, which stays as it is.
        window_ = new QDialog(&form_);
        window_->setObjectName(QStringLiteral("helpWindow"));
        window_->setWindowTitle(tr("twolink Help"));
        auto* text = new QTextBrowser(window_);
        text->setObjectName(QStringLiteral("helpText"));
        text->setHtml(HelpText());
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window_);
        // The button triggers the action instead of calling ShowAbout, so it takes the same way
        // through WhenIdle as the menu entry, and its caption is the action's own text.
        connect(buttons->addButton(about_->text(), QDialogButtonBox::ActionRole), &QPushButton::clicked,
            about_, &QAction::trigger);
        connect(buttons->addButton(aboutQt_->text(), QDialogButtonBox::ActionRole), &QPushButton::clicked,
            aboutQt_, &QAction::trigger);
        // The Close button has the reject role, so pressing it arrives here as rejected, not
        // accepted.
        connect(buttons, &QDialogButtonBox::rejected, window_, &QDialog::close);
        auto* layout = new QVBoxLayout(window_);
        layout->addWidget(text);
        layout->addWidget(buttons);
        // The size follows the font: about 80 average characters wide and 36 lines high.
        window_->resize(window_->fontMetrics().averageCharWidth() * 80, window_->fontMetrics().height() * 36);
    }
    // All three calls are needed when the window is already open: show then does nothing, raise
    // brings it above the others and activateWindow asks for the keyboard.
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void THelp::ShowAbout()
{
    // The box lives on the heap because open returns at once; a local one would be destroyed
    // before it could be read. Delete-on-close then frees it, so repeated openings do not pile up
    // under the parent.
    auto* box
        = new QMessageBox(QMessageBox::NoIcon, tr("About twolink"), AboutText(), QMessageBox::Ok, Front());
    box->setObjectName(QStringLiteral("aboutBox"));
    box->setTextFormat(Qt::RichText);
    // Replaces the standard symbol, which NoIcon left out, with the program's own icon.
    box->setIconPixmap(form_.windowIcon().pixmap(64));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// The text is joined from separately translated sections, and each arg call binds to its own
// section before the +, so the placeholder numbers start again at %1 in each. The link lengths and
// reach limits come from the geometry constants and follow them. Other figures are typed into the
// text and must be changed by hand: the 80 pixels of Button4's figure, the half second between
// points, and the 90.0000001028, which is 90 times π divided by 3.14159265.
QString THelp::HelpText()
{
    return tr("<h3>A press</h3>"
              "<p>Press in the drawing area and the arm reaches for that point: the target ray is drawn "
              "dotted green from the shoulder (where the dotted axes cross), link 2 dotted red, link 1 "
              "dotted blue, and one line is added to each of the three angle panels. Link 1 is %1 pixels "
              "long, link 2 is %2: a point is within reach when it lies more than %3 and less than %4 "
              "pixels from the shoulder, between the blue and the green circle. A press anywhere else "
              "does nothing. The right button moves the arm too, then opens the drawing's menu, whose "
              "Save Picture keeps the drawing as a PNG file: right-click beyond the green circle to leave "
              "the drawing as it is.</p>")
               .arg(kLink1Length)
               .arg(kLink2Length)
               .arg(kInnerReach)
               .arg(kOuterReach)
        + tr("<h3>The circles</h3>"
             "<p>All three are centred on the shoulder. The red circle, %1 pixels out, is where the elbow "
             "can be: link 1 is that long. The blue one (%2 pixels) and the green one (%3 pixels) are the "
             "inner and the outer limit of the tip's reach: a target must lie strictly between them. "
             "<b>Button4</b>'s animated figure, four short lime arcs 80 pixels out, is a drawing only; "
             "it moves nothing.</p>")
              .arg(kLink1Length)
              .arg(kInnerReach)
              .arg(kOuterReach)
        + tr("<h3>Drawing a path</h3>"
             "<p>Hold Ctrl and drag with the left button: a lime line follows the pointer, and the "
             "point log lists its pixels. <b>Button2</b> traces that line in red and lets the arm follow "
             "it, one point every half second. <b>Button3</b> does the same for a built-in arc, "
             "<b>Button4</b> draws an animated circle, and <b>Clear</b> wipes the drawing and empties the "
             "panels. After a path the title shows how many lines the two link panels and the point log "
             "hold.</p>")
        + tr("<h3>Keys</h3><table cellspacing=\"4\">"
             "<tr><td>F1</td><td>this help</td></tr>"
             "<tr><td>Ctrl+O</td><td>open a point log (one <tt>x,y</tt> pixel a line)</td></tr>"
             "<tr><td>Ctrl+S</td><td>save the point log</td></tr>"
             "<tr><td>Ctrl+R</td><td>let the arm follow the point log as it stands</td></tr>"
             "<tr><td>Ctrl+Shift+S</td><td>save the drawing as a PNG picture</td></tr>"
             "<tr><td>Tab, Shift+Tab</td><td>move between the buttons and the panels</td></tr>"
             "<tr><td>Space, Return</td><td>press the focused button</td></tr>"
             "</table>"
             "<p>The panels take the usual editing keys (Ctrl+C, Ctrl+A, Ctrl+Z, …); their context menus "
             "hold the editing commands, this help and the About boxes, and the point log's holds the file "
             "commands as well. While the arm follows a path, whatever you press waits until it is "
             "done.</p>"
             "<p>Started as <tt>twolink FILE</tt>, the program opens its window with that point log in "
             "the fourth panel, checked as Open Point Log checks it; <tt>twolink --help</tt> lists the "
             "rest of the command line.</p>")
        + tr("<h3>The drawing area without a mouse</h3>"
             "<p>F6 takes the keyboard to the drawing area and F6 again back to the control you were in "
             "(Shift+F6 the same); Tab does not stop there. A dashed frame and a small cross, the "
             "keyboard pointer, show while it is there; neither is part of the drawing or of a saved "
             "picture. A screen reader hears where the pointer is, whether that point is within reach "
             "and how far it is from the shoulder, and what each press and band move did.</p>"
             "<table cellspacing=\"4\">"
             "<tr><td>arrows</td><td>move the pointer 1 pixel; with Shift 10</td></tr>"
             "<tr><td>Home</td><td>move the pointer to the shoulder</td></tr>"
             "<tr><td>Space, Return</td><td>press there, as a click would</td></tr>"
             "<tr><td>Ctrl+Space</td><td>start a band there and keep the button down: Ctrl+arrows "
             "drag it, letting go of Ctrl or Esc lets go of the button</td></tr>"
             "</table>")
        + tr("<h3>The panels, from the left</h3>"
             "<ol><li>the direction of link 1, from the shoulder to the elbow;</li>"
             "<li>the direction of link 2, from the elbow to the tip;</li>"
             "<li>the bend at the elbow: the first minus the second, brought into 0 to 360;</li>"
             "<li>the point log: the pixels of the last path, <tt>x,y</tt> with y counted downwards from the "
             "drawing area's top.</li></ol>")
        + tr("<h3>How the angles are measured</h3>"
             "<p>In degrees, from 0 up to 360: 0° points to the right, along the dotted horizontal axis, "
             "and the angle grows counter-clockwise, so 90° points straight up, 180° to the left and 270° "
             "straight down. The elbow is first rounded to the nearest pixel, and both directions are "
             "measured on it, so that they match the lines drawn. Degrees are reckoned with 3.14159265 "
             "for π, so a link pointing straight up reads 90.0000001028…, not 90.</p>")
        + tr("<h3>Which elbow</h3>"
             "<p>Two elbow positions put the tip on the target, mirror images of each other across the "
             "line from the shoulder to the target. The arm always takes the one on the counter-clockwise "
             "side of that line, seen from the shoulder: above it for a target to the right of the "
             "shoulder, below it for one to the left, to the left of the shoulder for a target straight "
             "above it and to the right for one straight below. So the arm always bends clockwise at "
             "the elbow, and the third panel reads between 0 and 180.</p>");
}

// The three values go in through a single arg call, which replaces all placeholders in one pass,
// so a percent sign inside a version string is not taken for another placeholder. QT_VERSION_STR
// is the Qt the program was compiled against and qVersion() the library loaded at run time; the
// two can differ when Qt is linked dynamically.
QString THelp::AboutText()
{
    return tr("<h3>twolink %1</h3>"
              "<p>A two-link planar robot arm, moved with the mouse.</p>"
              "<p>Copyright © 2026 the twolink developers. twolink is free software under the MIT "
              "licence: you may use, copy, change and pass it on, provided the copyright and licence "
              "notice go with it. It comes without any warranty.</p>"
              "<p>The window's font, DejaVu Sans Condensed, is built into the program. Its glyphs are "
              "Copyright © 2003 Bitstream, Inc., under the Bitstream Vera licence, which lets the font be "
              "passed on with software; the DejaVu changes are in the public domain.</p>"
              "<p>Built with Qt %2, running on Qt %3.</p>")
        .arg(
            QStringLiteral(TWOLINK_VERSION), QStringLiteral(QT_VERSION_STR), QString::fromLatin1(qVersion()));
}

} // namespace twolink
