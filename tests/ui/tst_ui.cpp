/*
 * Checks the window's layout, first drawing, font, mouse handling and button commands against
 * fixed pixels, panel lines, captions and band states. Apart from the layout and font checks, a
 * test builds its own TWindow, so no drawing, pen state or band carries over from one test to the
 * next. Within a test the order of steps matters: the pen's colour and mode, and the rubber band's
 * two ends, outlive the action that set them and shape what the next one draws or logs. Clear only
 * schedules its repaint, so a test calls w.Paint() before it reads pixels that depend on it. The
 * commands' pauses are read back from the list w.wait keeps.
 */
#include "fonts/WindowFont.h"
#include "support/Layout.h"
#include "support/MetaTypes.h"
#include "support/Window.h"
#include "ui/Unit1.h"

#include <QRawFont>
#include <QtTest>
#include <memory>
#include <vector>

using namespace twolink;
using twolink::testing::TRecordingWait;
using twolink::testing::TWindow;

namespace {

// The paint events a widget receives, and the rectangle of each.
class TPaints : public QObject
{
public:
    // Counting begins here, so paints still due from earlier steps must be let through with
    // Settle() before an object of this class is made.
    explicit TPaints(QWidget* widget) { widget->installEventFilter(this); }
    std::vector<QRect> Rects;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // rect() is the bounding rectangle of the area to repaint, so separate changes shown by
        // one paint give one entry that spans them.
        if (event->type() == QEvent::Paint)
            Rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        // Returning false passes the event on; true would swallow it and the widget would never
        // paint.
        return false;
    }
};

// Lets every paint that is due happen.
void Settle()
{
    // Several rounds, because a paint may itself ask for another one, which comes only in a later
    // turn of the event loop. Five rounds of 20 ms make about a tenth of a second.
    for (int i = 0; i < 5; ++i)
        QTest::qWait(20);
}

// The background that an erased or undrawn pixel must show. It is asked of the paint box, so the
// tests hold whatever colour the window has.
TColor Face(const TForm1& form)
{
    return form.PaintBox1->Color();
}

} // namespace

class TestUi : public QObject
{
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void startUpShowsTheFigure();
    void exposeKeepsTheDrawing();
    void everyAngleFitsOneRow();
    void windowFontIsTheCarriedFace();

    void press_data();
    void press();
    void ctrlLeftPressStartsTheBand();
    void doubleClickMovesTwice();
    void clearRepaintsAndEmptiesPanels();
    void clearPaintsOnce();
    void drawingRepaintsOnlyWhatChanged();

    void bandDrag();
    void bandReleaseKeepsOrEndsIt_data();
    void bandReleaseKeepsOrEndsIt();
    void bandBeyondTheArea();
    void plainDragJoinedByCtrlUsesOldAnchor();
    void armAfterBandDrawsByNotXor();

    void lineCommand_data();
    void lineCommand();
    void lineCommandBeforeAnyBand();
    void arcCommand();
    void circleCommand();
};

// Makes one row for each entry of the shared layout table. The row's tag is read up to a
// terminating null, while the two strings are built from pointer and length.
void TestUi::layout_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    for (const testing::TPlace& place : testing::kLayout)
        QTest::newRow(place.Name.data())
            << QString::fromLatin1(place.Name.data(), qsizetype(place.Name.size())) << place.Geometry
            << QString::fromLatin1(place.Caption.data(), qsizetype(place.Caption.size()));
}

void TestUi::layout()
{
    QFETCH(QString, control);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    TForm1 form;
    QWidget* widget = testing::Control(form, control);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    QVERIFY(form.rect().contains(widget->geometry()));
    // Only push buttons have their caption compared; for other controls the table's caption is not
    // looked at.
    if (auto* button = qobject_cast<QPushButton*>(widget))
        QCOMPARE(button->text(), caption);
}

void TestUi::startUpShowsTheFigure()
{
    TWindow w;
    QCOMPARE(w.form.windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(w.form.Label1->text(), QStringLiteral("R2=>Rotation @2 => move R1 => Rotation @1"));
    QCOMPARE(w.form.Label1->pos(), QPoint(72, 408));
    QCOMPARE(w.Panels(), 0);
    QCOMPARE(w.form.BandActive(), 0);
    // Tab order: Clear, the panels and the command buttons.
    const std::vector<QWidget*> order { w.form.Button1, w.form.Memo1, w.form.Memo2, w.form.Button2,
        w.form.Memo3, w.form.Button3, w.form.Memo4, w.form.Button4 };
    std::vector<QWidget*> chain;
    QWidget* next = w.form.Button1;
    // Qt's focus chain is a ring that also runs through widgets outside the expected list, which
    // are skipped. The test comes after the step because the walk both starts and ends at Button1;
    // tested first, it would stop at once.
    do {
        if (std::find(order.begin(), order.end(), next) != order.end())
            chain.push_back(next);
        next = next->nextInFocusChain();
    } while (next != w.form.Button1);
    QCOMPARE(chain, order);

    TCanvas& c = w.Canvas();
    const TColor face = Face(w.form);
    // Black dotted axes through the base, the gaps in the window's colour.
    QCOMPARE(c.Pixel(0, 200), clBlack);
    QCOMPARE(c.Pixel(1, 200), face);
    QCOMPARE(c.Pixel(200, 0), clBlack);
    QCOMPARE(c.Pixel(200, 1), face);
    QCOMPARE(c.Pixel(416, 200), clBlack);
    // The reach circles, radius 100, 30 and 170.
    QCOMPARE(c.Pixel(199, 100), clRed);
    // With the base at 200, the top and left points lie a full radius away (200 - 100 = 100, 200 -
    // 30 = 170), the bottom one a pixel less: 200 + 170 - 1 = 369.
    QCOMPARE(c.Pixel(170, 199), clBlue);
    QCOMPARE(c.Pixel(199, 369), clGreen);
    // The pen keeps the colour of the last circle drawn. The axes of a later repaint take the
    // pen's colour as they find it, which clearRepaintsAndEmptiesPanels follows.
    QCOMPARE(c.Pen.Color, clGreen);
    QVERIFY(c.Pen.Style == psSolid);
    QVERIFY(c.Brush.Style == bsClear);
}

void TestUi::exposeKeepsTheDrawing()
{
    TWindow w;
    w.Press(Qt::LeftButton, Qt::NoModifier, 250, 120);
    // A deep copy, so that drawing on the canvas afterwards cannot alter the picture it is
    // compared with.
    const QImage drawn = w.Canvas().Image().copy();
    // A repaint the window system asks for shows the retained drawing again; nothing is redrawn.
    w.Paint();
    w.form.repaint();
    QCOMPARE(w.Canvas().Image(), drawn);
    // Images of different formats compare unequal even when they look the same, so the grabbed one
    // is converted first.
    QCOMPARE(w.form.PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32), drawn);
}

void TestUi::everyAngleFitsOneRow()
{
    TWindow w;
    // Digits are equally wide in the window's face, so the widest angles are those with the most
    // characters: below 1 degree, such as 0.572938698338164 for link 1 at (300,199).
    for (TMemo* memo : { w.form.Memo1, w.form.Memo2, w.form.Memo4 }) {
        // Adding and clearing a line first means the wide angles are measured in a panel that has
        // already been used, as after Clear.
        memo->AddLine(QStringLiteral("junk"));
        memo->ClearLines();
        // 17 characters, one more than the 16 of 359.999999999999: both have 15 significant
        // digits, but below 1 the leading zero comes on top.
        memo->AddLine(QStringLiteral("0.888888888888888"));
        memo->AddLine(QStringLiteral("359.999999999999"));
        QCoreApplication::processEvents();
        // Each line is one row: a wrapped one would count, and read, as several.
        QCOMPARE(testing::PanelLines(*memo), (QStringList { "0.888888888888888", "359.999999999999" }));
    }
    // Memo3 holds points instead of angles, so it gets a wide line of its own: two negative
    // five-digit coordinates.
    w.form.Memo3->AddLine(QStringLiteral("-40000,-40000"));
    QCoreApplication::processEvents();
    QCOMPARE(testing::PanelLines(*w.form.Memo3), QStringList { "-40000,-40000" });
}

void TestUi::windowFontIsTheCarriedFace()
{
    // Whether the face comes from the program's own bytes or from an identical system copy, the
    // window draws with exactly that face: its header (revision, dates, whole-file checksum) and
    // its glyph outlines' table are the carried ones.
    QFile file(QStringLiteral(":/fonts/DejaVuSansCondensed.ttf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QRawFont carried(file.readAll(), 11);
    QVERIFY(carried.isValid());
    // fromFont gives the face the font system really picked for the request, so a substitute would
    // be noticed here.
    const QRawFont used = QRawFont::fromFont(WindowFont());
    QVERIFY(used.isValid());
    QCOMPARE(used.styleName(), QStringLiteral("Condensed"));
    for (const char* table : { "head", "glyf", "GPOS" })
        QCOMPARE(used.fontTable(table), carried.fontTable(table));
}

void TestUi::press_data()
{
    // Button and modifiers travel as plain integers and are cast back to Qt's types in press().
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("keys");
    QTest::addColumn<TPoint>("target");
    QTest::addColumn<bool>("moves");
    // (250,120) is about 94 pixels from the base at (200,200), well between the reach circles of
    // 30 and 170.
    QTest::newRow("plain left") << int(Qt::LeftButton) << 0 << TPoint { 250, 120 } << true;
    QTest::newRow("right") << int(Qt::RightButton) << 0 << TPoint { 250, 120 } << true;
    QTest::newRow("middle with shift and alt")
        << int(Qt::MiddleButton) << int(Qt::ShiftModifier | Qt::AltModifier) << TPoint { 250, 120 } << true;
    QTest::newRow("ctrl right") << int(Qt::RightButton) << int(Qt::ControlModifier) << TPoint { 250, 120 }
                                << true;
    // Ctrl and the left button start a band only without further modifiers; with Shift added the
    // press counts as an ordinary one.
    QTest::newRow("ctrl shift left moves the arm")
        << int(Qt::LeftButton) << int(Qt::ControlModifier | Qt::ShiftModifier) << TPoint { 250, 120 } << true;
    // The last two targets lie outside the ring from 30 to 170: the base is at distance 0, and
    // (380,200) at 380 - 200 = 180.
    QTest::newRow("the base") << int(Qt::LeftButton) << 0 << TPoint { 200, 200 } << false;
    QTest::newRow("on the outer limit") << int(Qt::LeftButton) << 0 << TPoint { 380, 200 } << false;
}

void TestUi::press()
{
    QFETCH(int, button);
    QFETCH(int, keys);
    QFETCH(TPoint, target);
    QFETCH(bool, moves);
    TWindow w;
    const QImage before = w.Canvas().Image().copy();
    w.Press(Qt::MouseButton(button), Qt::KeyboardModifiers(keys), target.X, target.Y);
    // A target out of reach must leave no trace at all: no line in a panel and not one changed
    // pixel.
    if (!moves) {
        QCOMPARE(w.Panels(), 0);
        QCOMPARE(w.Canvas().Image(), before);
        return;
    }
    // The three angles hang together: 100.407711427223 + 360 - 345.173520012703 = 115.23419141452,
    // so Memo4's is the difference of the other two, brought into one turn.
    QCOMPARE(testing::PanelLines(*w.form.Memo1), QStringList { "100.407711427223" });
    QCOMPARE(testing::PanelLines(*w.form.Memo2), QStringList { "345.173520012703" });
    QCOMPARE(testing::PanelLines(*w.form.Memo4), QStringList { "115.23419141452" });
    QCOMPARE(w.form.Memo3->LineCount(), 0);
    QCOMPARE(w.Canvas().Pixel(250, 120), clRed);
    QCOMPARE(w.form.BandActive(), 0);
}

void TestUi::ctrlLeftPressStartsTheBand()
{
    TWindow w;
    const QImage before = w.Canvas().Image().copy();
    w.Press(Qt::LeftButton, Qt::ControlModifier, 120, 80);
    QCOMPARE(w.form.BandActive(), 1);
    QCOMPARE(w.form.BandAnchor(), (TPoint { 120, 80 }));
    QCOMPARE(w.form.BandEnd(), (TPoint { 120, 80 }));
    // Anchor and end coincide after the press, so there is no segment yet; drawing and logging
    // wait for the first move.
    QCOMPARE(w.Canvas().Image(), before);
    QCOMPARE(w.Panels(), 0);
    // A second band press restarts it there.
    w.Press(Qt::LeftButton, Qt::ControlModifier, 10, 20);
    QCOMPARE(w.form.BandAnchor(), (TPoint { 10, 20 }));
}

void TestUi::doubleClickMovesTwice()
{
    TWindow w;
    // Qt turns the second press into a double click; with Ctrl it still moves the arm.
    w.Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, 300, 200);
    w.Send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, 300, 200);
    w.Send(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier, 300, 200);
    QCOMPARE(testing::PanelLines(*w.form.Memo1), (QStringList { "40.9717363803319", "40.9717363803319" }));
    QCOMPARE(w.form.Memo4->LineCount(), 2);
    // As a plain press, Ctrl with the left button would have started a band; as a double click it
    // must not.
    QCOMPARE(w.form.BandActive(), 0);
}

void TestUi::clearRepaintsAndEmptiesPanels()
{
    TWindow w;
    w.Press(Qt::LeftButton, Qt::NoModifier, 250, 120);
    w.form.Memo3->AddLine(QStringLiteral("1,1"));
    w.form.Button1->click();
    QCOMPARE(w.Panels(), 0);
    // Has to be checked before w.Paint(): the click empties the panels at once but leaves the
    // drawing to the next paint.
    QVERIFY(w.form.PaintBox1->RepaintPending());
    w.Paint();
    TCanvas& c = w.Canvas();
    // The arm is gone; the axes come back in the pen's last colour, blue after an arm move.
    QCOMPARE(c.Pixel(250, 120), Face(w.form));
    QCOMPARE(c.Pixel(0, 200), clBlue);
    // The circles set colours of their own, so the pen's leftover blue affects the axes alone.
    QCOMPARE(c.Pixel(199, 100), clRed);
    // A second Clear after the paint draws the axes green, the colour the figure left.
    w.form.Button1->click();
    w.Paint();
    QCOMPARE(c.Pixel(0, 200), clGreen);
}

void TestUi::bandDrag()
{
    TWindow w;
    // x grows by 4 and y by 2, so the longer side gives four points; the end itself, (104,102), is
    // neither logged nor counted.
    w.CtrlDrag({ 100, 100 }, { { 104, 102 } });
    QCOMPARE(
        testing::PanelLines(*w.form.Memo3), (QStringList { "100,100", "101,100", "102,101", "103,102" }));
    for (const QPoint& p : { QPoint(100, 100), QPoint(101, 100), QPoint(102, 101), QPoint(103, 102) })
        QCOMPARE(w.Canvas().Pixel(p.x(), p.y()), clLime);
    // The mode stays set after the drag, and later arm moves draw with it; see
    // armAfterBandDrawsByNotXor.
    QVERIFY(w.Canvas().Pen.Mode == pmNotXor);
    QCOMPARE(w.Panels(), 4);

    // Each further move logs the previous segment again, then the new one; all stay drawn.
    w.form.Memo3->ClearLines();
    // Three lines for the first move, then three for the old segment and three for the new one:
    // nine in all.
    w.CtrlDrag({ 100, 100 }, { { 103, 100 }, { 100, 103 } });
    QCOMPARE(testing::PanelLines(*w.form.Memo3),
        (QStringList { "100,100", "101,100", "102,100", "100,100", "101,100", "102,100", "100,100", "100,101",
            "100,102" }));
    QCOMPARE(w.Canvas().Pixel(102, 100), clLime);
    QCOMPARE(w.Canvas().Pixel(100, 102), clLime);
}

void TestUi::bandReleaseKeepsOrEndsIt_data()
{
    QTest::addColumn<int>("released");
    QTest::addColumn<int>("stillHeld");
    QTest::addColumn<int>("keys");
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("logged");
    // Qt's list of held buttons on a release leaves out the button just let go. The band ends only
    // in the row where exactly Ctrl and the left button remain.
    QTest::newRow("left released, ctrl held: stays active")
        << int(Qt::LeftButton) << int(Qt::NoButton) << int(Qt::ControlModifier) << 1 << 0;
    QTest::newRow("right released, ctrl and left held: ends and traces")
        << int(Qt::RightButton) << int(Qt::LeftButton) << int(Qt::ControlModifier) << 0 << 4;
    QTest::newRow("right released with shift too: stays")
        << int(Qt::RightButton) << int(Qt::LeftButton) << int(Qt::ControlModifier | Qt::ShiftModifier) << 1
        << 0;
}

void TestUi::bandReleaseKeepsOrEndsIt()
{
    QFETCH(int, released);
    QFETCH(int, stillHeld);
    QFETCH(int, keys);
    QFETCH(int, active);
    QFETCH(int, logged);
    TWindow w;
    w.Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier, 100, 100);
    w.Send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier, 104, 102);
    // Drops the four points the move logged, so the count below is the release's own.
    w.form.Memo3->ClearLines();
    w.Send(QEvent::MouseButtonRelease, Qt::MouseButton(released), Qt::MouseButtons(stillHeld),
        Qt::KeyboardModifiers(keys), 50, 50);
    QCOMPARE(w.form.BandActive(), active);
    QCOMPARE(w.form.Memo3->LineCount(), logged);
    // The release came at (50,50), yet the end stays where the last move put it, and the traced
    // points run to there.
    QCOMPARE(w.form.BandEnd(), (TPoint { 104, 102 }));
}

void TestUi::bandBeyondTheArea()
{
    TWindow w;
    // From 2 down to -3 makes five points with the end left out. Those with a negative x are
    // logged although they lie off the canvas.
    w.CtrlDrag({ 2, 10 }, { { -3, 10 } });
    QCOMPARE(testing::PanelLines(*w.form.Memo3), (QStringList { "2,10", "1,10", "0,10", "-1,10", "-2,10" }));
    QCOMPARE(w.Canvas().Pixel(0, 10), clLime);
    // Moves without exactly Ctrl and Left leave the band alone.
    w.Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier, 2, 10);
    w.Send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, 9, 9);
    w.Send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton | Qt::RightButton, Qt::ControlModifier, 9, 9);
    // The new press put both ends at (2,10); had either move been accepted, the end would be
    // (9,9).
    QCOMPARE(w.form.BandEnd(), (TPoint { 2, 10 }));
}

void TestUi::plainDragJoinedByCtrlUsesOldAnchor()
{
    TWindow w;
    w.CtrlDrag({ 100, 100 }, { { 104, 102 } });
    QCOMPARE(w.form.BandActive(), 1);
    w.form.Button1->click();
    w.Paint();
    // A plain press moves nothing here (too close to the base) and does not reset the band.
    w.Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, 210, 210);
    w.Send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::NoModifier, 215, 210);
    QCOMPARE(w.form.Memo3->LineCount(), 0);
    w.Send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier, 106, 103);
    const QStringList log = testing::PanelLines(*w.form.Memo3);
    QCOMPARE(log.mid(0, 4), (QStringList { "100,100", "101,100", "102,101", "103,102" }));
    // The first four lines repeat the old segment to (104,102). The new one starts at the old
    // anchor (100,100), not at the plain press, and its 6 pixels in x give six points.
    QCOMPARE(log.mid(4), (QStringList { "100,100", "101,100", "102,101", "103,102", "104,102", "105,102" }));
}

void TestUi::armAfterBandDrawsByNotXor()
{
    TWindow w;
    w.CtrlDrag({ 10, 10 }, { { 12, 10 } });
    const QImage before = w.Canvas().Image().copy();
    w.Press(Qt::LeftButton, Qt::NoModifier, 300, 200);
    QVERIFY(w.Canvas().Image() != before);
    // NOT XOR undoes itself: drawing the same arm a second time restores every pixel beneath it.
    // The panels do gain a second line of angles, so only the image is compared.
    w.Press(Qt::LeftButton, Qt::NoModifier, 300, 200);
    QCOMPARE(w.Canvas().Image(), before);
}

void TestUi::lineCommand_data()
{
    QTest::addColumn<TPoint>("from");
    QTest::addColumn<TPoint>("to");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("pauses");
    QTest::newRow("reachable band") << TPoint { 100, 100 } << TPoint { 104, 102 } << "4--4--4" << 4;
    // These points are 190 to 187 pixels from the base, beyond 170: four are logged and each still
    // gets its pause, but no angles are found.
    QTest::newRow("band outside the reach") << TPoint { 10, 200 } << TPoint { 14, 200 } << "0--0--4" << 4;
}

void TestUi::lineCommand()
{
    QFETCH(TPoint, from);
    QFETCH(TPoint, to);
    QFETCH(QString, caption);
    QFETCH(int, pauses);
    TWindow w;
    w.CtrlDrag(from, { to });
    // Clear removes the drag's log and drawing but keeps the band's ends, so what is checked below
    // comes from the command alone.
    w.form.Button1->click();
    w.Paint();
    w.form.Button2->click();
    QCOMPARE(w.form.windowTitle(), caption);
    QCOMPARE(w.wait.Pauses, std::vector<int>(std::size_t(pauses), 500));
    QCOMPARE(w.form.Memo3->Line(0), QStringLiteral("%1,%2").arg(from.X).arg(from.Y));
    // With no arm drawn over it, the segment shows red.
    if (w.form.Memo1->LineCount() == 0)
        QCOMPARE(w.Canvas().Pixel(from.X + 1, from.Y), clRed);
    // The band is kept: the command again gives the same log.
    const QStringList log = testing::PanelLines(*w.form.Memo3);
    // The log must be replaced, not added to, or the second run would show every point twice.
    w.form.Button2->click();
    QCOMPARE(testing::PanelLines(*w.form.Memo3), log);
}

void TestUi::lineCommandBeforeAnyBand()
{
    TWindow w;
    w.Press(Qt::LeftButton, Qt::NoModifier, 300, 200);
    w.Press(Qt::LeftButton, Qt::NoModifier, 250, 120);
    w.form.Memo3->AddLine(QStringLiteral("typed"));
    w.form.Button2->click();
    // The two presses account for the angle counts. The typed line is gone, since the command
    // empties Memo3 and without a band has no point to put there.
    QCOMPARE(w.form.windowTitle(), QStringLiteral("2--2--0"));
    QVERIFY(w.wait.Pauses.empty());
}

void TestUi::arcCommand()
{
    TWindow w;
    w.form.Button3->click();
    QCOMPARE(w.form.windowTitle(), QStringLiteral("105--105--105"));
    QCOMPARE(w.wait.Pauses, std::vector<int>(105, 500));
    w.form.Button3->click();
    // A second run appends its angles, 105 + 105 = 210, but replaces the points, which stay at
    // 105.
    QCOMPARE(w.form.windowTitle(), QStringLiteral("210--210--105"));
    QCOMPARE(w.form.Memo3->Line(0), QStringLiteral("351,150"));
}

void TestUi::circleCommand()
{
    TWindow w;
    // Running the arc first gives the caption and Memo3 contents that the circle must leave alone.
    w.form.Button3->click();
    const QString caption = w.form.windowTitle();
    const QString log = w.form.Memo3->Text();
    // Forgets the arc's 105 pauses, so that only the circle's 57 are compared.
    w.wait.Pauses.clear();
    w.form.Button4->click();
    QCOMPARE(w.wait.Pauses, std::vector<int>(57, 20));
    // Eight points around a circle of radius 80 about the base, at the axes and the diagonals: 200
    // - 120 = 80 upwards, and (257,144) is 57 and 56 away.
    for (const QPoint& p : { QPoint(201, 120), QPoint(120, 199), QPoint(199, 280), QPoint(280, 201),
             QPoint(257, 144), QPoint(144, 143), QPoint(143, 256), QPoint(256, 257) })
        QCOMPARE(w.Canvas().Pixel(p.x(), p.y()), clLime);
    QCOMPARE(w.form.windowTitle(), caption);
    QCOMPARE(w.form.Memo3->Text(), log);
    QCOMPARE(w.Canvas().Pen.Color, clBlue);
    // The next repaint draws the axes blue.
    w.form.Button1->click();
    w.Paint();
    QCOMPARE(w.Canvas().Pixel(0, 200), clBlue);
}

void TestUi::clearPaintsOnce()
{
    TWindow w;
    w.Press(Qt::LeftButton, Qt::NoModifier, 250, 120);
    // Lets the press's own paint pass before counting starts.
    Settle();
    TPaints paints(w.form.PaintBox1);
    w.form.Button1Click();
    Settle();
    // The erase and the figure drawn while painting are shown by that same paint.
    QCOMPARE(paints.Rects, (std::vector<QRect> { w.form.PaintBox1->rect() }));
    QCOMPARE(w.Canvas().Pixel(250, 120), Face(w.form));
}

void TestUi::drawingRepaintsOnlyWhatChanged()
{
    TWindow w;
    Settle();
    TPaints paints(w.form.PaintBox1);
    w.Canvas().SetPixel(10, 20, clRed);
    w.Canvas().SetPixel(12, 25, clRed);
    Settle();
    // Both pixels are set before the event loop runs, so one paint covers them: x from 10 to 12 is
    // 3 wide, y from 20 to 25 is 6 high.
    QCOMPARE(paints.Rects, (std::vector<QRect> { QRect(10, 20, 3, 6) }));
}

QTEST_MAIN(TestUi)
#include "tst_ui.moc"
