/*
 * Checks the drawing surface, the text panel, mouse-event translation and the event-loop pause
 * against exact results. The drawing cases set pen and brush on a small canvas, draw, and then
 * compare single pixels or whole images with what was there before. Table-driven cases take their
 * rows from the slot of the same name ending in _data. The two cases that show a window wait until
 * it is exposed, because they depend on real paints and on the order in which the event loop
 * delivers input.
 */
#include "panel/Memo.h"
#include "pause/Pause.h"
#include "support/MetaTypes.h"
#include "surface/Canvas.h"
#include "surface/PaintBox.h"

#include <QMouseEvent>
#include <QtTest>
#include <vector>

using namespace twolink;

namespace {

// The background that untouched pixels must keep. Its three channels are equal, so it reads the
// same whichever way round red and blue are stored, and it differs from each pen colour used here.
constexpr TColor Face { 0xF0F0F0 };

// A fresh canvas for each case, with valid pixels from (0, 0) to (39, 29), already filled so that
// anything drawn stands out.
struct TSurface
{
    TCanvas canvas { 40, 30 };
    TSurface() { canvas.Fill(Face); }
    // Lists the pixels that differ from an earlier image, row by row. The image must be at least
    // as large as the canvas, since it is read at the same coordinates.
    std::vector<QPoint> Changed(const QImage& before) const
    {
        std::vector<QPoint> pixels;
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x)
                if (canvas.Image().pixel(x, y) != before.pixel(x, y))
                    pixels.emplace_back(x, y);
        return pixels;
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared, and pairs each with its _data
// slot by name. Renaming one of a pair without the other leaves the test without its rows.
class TestPlatform : public QObject
{
    Q_OBJECT
private slots:
    void lineLeavesOutItsDestination_data();
    void lineLeavesOutItsDestination();
    void lineMovesPenPosition();
    void dottedGaps_data();
    void dottedGaps();
    void notXorTwiceRestores_data();
    void notXorTwiceRestores();
    void notXorCombinesWithScreen();
    void drawingIsClipped();
    void ellipseOutline();
    void setPixelIgnoresPen();
    void changedHandlerFiresOncePerBatch();
    void partialPaintLeavesNoChangeUnshown();

    void memoCounting_data();
    void memoCounting();
    void memoAppendAfterTypedLine();
    void memoAddLinesInOneInsertion();

    void shiftStateOfEvents_data();
    void shiftStateOfEvents();

    void waitHoldsInputUntilItEnds();
    void stopEndsOnlyTheCommandUnderWay();
};

// Both directions of the same segment appear because the pixel left out depends on which end is
// the destination, not on which is further left or higher.
void TestPlatform::lineLeavesOutItsDestination_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("right") << QPoint(5, 5) << QPoint(15, 8);
    QTest::newRow("left") << QPoint(15, 8) << QPoint(5, 5);
    QTest::newRow("down") << QPoint(5, 5) << QPoint(8, 20);
    QTest::newRow("up") << QPoint(8, 20) << QPoint(5, 5);
    QTest::newRow("diagonal up-left") << QPoint(20, 20) << QPoint(10, 10);
    QTest::newRow("horizontal left") << QPoint(30, 3) << QPoint(2, 3);
    QTest::newRow("one pixel") << QPoint(4, 4) << QPoint(5, 4);
}

void TestPlatform::lineLeavesOutItsDestination()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    TSurface s;
    s.canvas.Pen.Color = clRed;
    s.canvas.MoveTo(from.x(), from.y());
    s.canvas.LineTo(to.x(), to.y());
    QCOMPARE(s.canvas.Pixel(from.x(), from.y()), clRed);
    QCOMPARE(s.canvas.Pixel(to.x(), to.y()), Face);
    // A line has one pixel for each step along its longer axis, counting the start but not the
    // destination: (5, 5) to (15, 8) gives max(10, 3) = 10.
    const int expected = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
    QImage blank(s.canvas.Width(), s.canvas.Height(), QImage::Format_RGB32);
    blank.fill(ToQRgb(Face));
    QCOMPARE(int(s.Changed(blank).size()), expected);
}

void TestPlatform::lineMovesPenPosition()
{
    TSurface s;
    s.canvas.MoveTo(1, 2);
    s.canvas.LineTo(10, 12);
    QCOMPARE(s.canvas.PenPos(), (TPoint { 10, 12 }));
    // A zero-length line draws nothing.
    const QImage before = s.canvas.Image().copy();
    // The pen already stands at (10, 12), so start and destination coincide, and leaving out the
    // destination leaves no pixel to draw.
    s.canvas.LineTo(10, 12);
    QCOMPARE(s.canvas.Image(), before);
}

void TestPlatform::dottedGaps_data()
{
    QTest::addColumn<int>("brushStyle");
    QTest::addColumn<int>("mode");
    QTest::addColumn<TColor>("gap");
    // A solid brush fills the gaps with its colour, under the pen's mode like the dots.
    QTest::newRow("solid brush, copy") << int(bsSolid) << int(pmCopy) << TColor(0x123456);
    // In this mode the gap is the brush colour combined with the background, so the expected value
    // is computed from both.
    QTest::newRow("solid brush, not-xor") << int(bsSolid) << int(pmNotXor) << NotXor(Face, TColor(0x123456));
    QTest::newRow("hollow brush leaves gaps") << int(bsClear) << int(pmCopy) << Face;
    QTest::newRow("hollow brush, not-xor") << int(bsClear) << int(pmNotXor) << Face;
}

void TestPlatform::dottedGaps()
{
    QFETCH(int, brushStyle);
    QFETCH(int, mode);
    QFETCH(TColor, gap);
    TSurface s;
    // The brush colour is set for the hollow rows too, so a gap painted in spite of bsClear would
    // show up as 0x123456 instead of the background.
    s.canvas.Brush = { TColor(0x123456), TBrushStyle(brushStyle) };
    s.canvas.Pen = { clBlue, psDot, TPenMode(mode) };
    s.canvas.MoveTo(2, 10);
    s.canvas.LineTo(12, 10);
    const TColor dot = mode == int(pmCopy) ? clBlue : NotXor(Face, clBlue);
    // Dots and gaps are one pixel each, and the pattern begins with a dot at the line's start:
    // dots at x = 2, 4, ... 10 and gaps at 3, 5, ... 11.
    for (int x = 2; x < 12; ++x)
        QCOMPARE(s.canvas.Pixel(x, 10), (x - 2) % 2 == 0 ? dot : gap);
    QCOMPARE(s.canvas.Pixel(12, 10), Face);
}

void TestPlatform::notXorTwiceRestores_data()
{
    QTest::addColumn<int>("style");
    QTest::newRow("solid") << int(psSolid);
    QTest::newRow("dotted") << int(psDot);
}

// Drawing the same shapes twice in not-xor mode must give back every pixel, which lets a shape be
// removed without saving what lay beneath it.
void TestPlatform::notXorTwiceRestores()
{
    QFETCH(int, style);
    TSurface s;
    // Lime pixels on every third column of row 7 make the background uneven, so restoring is
    // checked over more than one colour.
    for (int x = 0; x < s.canvas.Width(); x += 3)
        s.canvas.SetPixel(x, 7, clLime);
    s.canvas.Brush.Style = bsClear;
    s.canvas.Pen = { clRed, TPenStyle(style), pmNotXor };
    const QImage before = s.canvas.Image().copy();
    for (int pass = 0; pass < 2; ++pass) {
        s.canvas.MoveTo(0, 0);
        s.canvas.LineTo(39, 17);
        s.canvas.Ellipse(3, 3, 30, 25);
        // The first pass must change something, otherwise a canvas that drew nothing would pass
        // the final comparison.
        if (pass == 0)
            QVERIFY(s.canvas.Image() != before);
    }
    QCOMPARE(s.canvas.Image(), before);
}

void TestPlatform::notXorCombinesWithScreen()
{
    TSurface s;
    s.canvas.SetPixel(3, 3, clLime);
    s.canvas.Pen = { clBlue, psSolid, pmNotXor };
    s.canvas.MoveTo(3, 3);
    // The destination (3, 4) is left out, so this line covers exactly the one lime pixel at (3,
    // 3).
    s.canvas.LineTo(3, 4);
    QCOMPARE(s.canvas.Pixel(3, 3), NotXor(clLime, clBlue));
}

void TestPlatform::drawingIsClipped()
{
    TSurface s;
    s.canvas.Pen.Color = clRed;
    s.canvas.MoveTo(-100000, 15);
    s.canvas.LineTo(100000, 15);
    // The canvas lies wholly inside this ellipse, so none of its outline may show; the corner
    // pixel checked at the end confirms it.
    s.canvas.Ellipse(-50, -50, 90, 80);
    // These three points are each one step outside an edge: left of column 0, right of column 39
    // and below row 29.
    s.canvas.SetPixel(-1, 0, clRed);
    s.canvas.SetPixel(40, 0, clRed);
    s.canvas.SetPixel(0, 30, clRed);
    for (int x = 0; x < s.canvas.Width(); ++x)
        QCOMPARE(s.canvas.Pixel(x, 15), clRed);
    QCOMPARE(s.canvas.Pixel(39, 0), Face);
}

void TestPlatform::ellipseOutline()
{
    TCanvas canvas(417, 393);
    canvas.Fill(Face);
    canvas.Pen.Color = clRed;
    canvas.Ellipse(100, 100, 300, 300);
    // Symmetric about the centre (199.5, 199.5), inside the rectangle, right and bottom edges out.
    int drawn = 0;
    for (int y = 0; y < 393; ++y)
        for (int x = 0; x < 417; ++x) {
            if (canvas.Pixel(x, y) != clRed)
                continue;
            ++drawn;
            QVERIFY(x >= 100 && x < 300 && y >= 100 && y < 300);
            // The drawn columns run from 100 to 299, so x mirrors to 399 - x: 100 pairs with 299.
            // Rows mirror the same way.
            QCOMPARE(canvas.Pixel(399 - x, y), clRed);
            QCOMPARE(canvas.Pixel(x, 399 - y), clRed);
            // The radius is (299 - 100) / 2 = 99.5, measured from the centre of the outermost
            // pixels; each drawn pixel may be less than one pixel off it.
            const double r = std::hypot(x - 199.5, y - 199.5);
            QVERIFY2(std::abs(r - 99.5) < 1, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    // Guards against a sparse outline, which the checks in the loop would accept. A connected
    // circle of this radius takes about 4 × √2 × 99.5, or 563 pixels.
    QVERIFY(drawn > 500);
    QCOMPARE(canvas.Pixel(100, 199), clRed);
    QCOMPARE(canvas.Pixel(199, 299), clRed);
    QCOMPARE(canvas.Pixel(199, 199), Face);
}

void TestPlatform::setPixelIgnoresPen()
{
    TSurface s;
    s.canvas.Pen = { clBlue, psDot, pmNotXor };
    s.canvas.SetPixel(4, 4, clLime);
    // Setting the pixel again would expose the pen's mode: a not-xor combination would not leave
    // plain lime after the second call.
    s.canvas.SetPixel(4, 4, clLime);
    QCOMPARE(s.canvas.Pixel(4, 4), clLime);
}

void TestPlatform::changedHandlerFiresOncePerBatch()
{
    TSurface s;
    // Clears the mark that filling the canvas may have left, so that the first SetPixel below
    // begins a new batch.
    s.canvas.TakeChanged();
    int calls = 0;
    s.canvas.SetChangedHandler([&] { ++calls; });
    s.canvas.SetPixel(1, 1, clRed);
    s.canvas.SetPixel(2, 1, clRed);
    QCOMPARE(calls, 1);
    // Taking the change returns true once and resets it, which also arms the handler for the next
    // change.
    QVERIFY(s.canvas.TakeChanged());
    QVERIFY(!s.canvas.TakeChanged());
    s.canvas.SetPixel(3, 1, clRed);
    QCOMPARE(calls, 2);
}

void TestPlatform::memoCounting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << QString() << QStringList {};
    QTest::newRow("one line break") << "\n" << QStringList { "" };
    QTest::newRow("trailing break not counted") << "a\nb\n" << QStringList { "a", "b" };
    QTest::newRow("no trailing break") << "a\nb" << QStringList { "a", "b" };
    QTest::newRow("empty rows inside count") << "a\n\n\nb\n" << QStringList { "a", "", "", "b" };
    // Only the last break is taken as ending a line: the first ends "a", the second ends an empty
    // line, giving two lines and not three.
    QTest::newRow("two breaks at the end") << "a\n\n" << QStringList { "a", "" };
}

void TestPlatform::memoCounting()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    TMemo memo;
    memo.SetText(text);
    QCOMPARE(memo.LineCount(), lines.size());
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(memo.Line(i), lines[i]);
    // An index one past the end or below zero gives an empty string, so a caller can ask without
    // checking the count first.
    QCOMPARE(memo.Line(int(lines.size())), QString());
    QCOMPARE(memo.Line(-1), QString());
}

void TestPlatform::memoAppendAfterTypedLine()
{
    TMemo memo;
    memo.AddLine(QStringLiteral("1"));
    QCOMPARE(memo.TextRange(0, memo.TextLength()), QStringLiteral("1\n"));
    // Text typed without a line break stays its own line.
    memo.InsertText(QStringLiteral("typed"));
    // The text now ends in "typed" with no break, so AddLine has to supply one before its own
    // line; otherwise the two would run together as "typed2".
    memo.AddLine(QStringLiteral("2"));
    QCOMPARE(memo.LineCount(), 3);
    QCOMPARE(memo.Line(1), QStringLiteral("typed"));
    QCOMPARE(memo.Line(2), QStringLiteral("2"));
    memo.ClearLines();
    QCOMPARE(memo.LineCount(), 0);
}

void TestPlatform::memoAddLinesInOneInsertion()
{
    TMemo memo;
    int changes = 0;
    // Counts change signals, since a block of lines must arrive as one edit however many lines it
    // holds.
    connect(&memo, &TMemo::textChanged, this, [&] { ++changes; });
    memo.AddLines(QStringLiteral("1,2\n3,4\n5,6\n"));
    QCOMPARE(changes, 1);
    QCOMPARE(memo.LineCount(), 3);
    QCOMPARE(memo.Line(2), QStringLiteral("5,6"));
    // Adding an empty text must not leave a blank line behind.
    memo.AddLines(QString());
    QCOMPARE(memo.LineCount(), 3);
}

void TestPlatform::shiftStateOfEvents_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<TShiftState>("shift");
    QTest::newRow("left press with ctrl")
        << int(QEvent::MouseButtonPress) << int(Qt::LeftButton) << int(Qt::LeftButton)
        << int(Qt::ControlModifier) << TShiftState(ssCtrl | ssLeft);
    // The state comes from the buttons still held, not from the one that caused the event: left is
    // released while right stays down, so only ssRight is expected.
    QTest::newRow("release reports what is still held")
        << int(QEvent::MouseButtonRelease) << int(Qt::LeftButton) << int(Qt::RightButton)
        << int(Qt::ShiftModifier | Qt::AltModifier) << TShiftState(ssShift | ssAlt | ssRight);
    QTest::newRow("middle press") << int(QEvent::MouseButtonPress) << int(Qt::MiddleButton)
                                  << int(Qt::MiddleButton) << 0 << TShiftState(ssMiddle);
}

void TestPlatform::shiftStateOfEvents()
{
    QFETCH(int, type);
    QFETCH(int, button);
    QFETCH(int, buttons);
    QFETCH(int, modifiers);
    QFETCH(TShiftState, shift);
    const QMouseEvent event(QEvent::Type(type), QPointF(3, 4), QPointF(3, 4), Qt::MouseButton(button),
        Qt::MouseButtons(buttons), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(TPaintBox::ShiftStateOf(event), shift);
}

// A paint of part of the drawing area shows the changes inside it and leaves those outside it to
// the next paint; what is on the screen (the window's backing store) ends up as drawn.
void TestPlatform::partialPaintLeavesNoChangeUnshown()
{
    QWidget window;
    auto* box = new TPaintBox(50, 50, &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Lets the window's first paints finish, so that the two pixels set next are the only changes
    // waiting.
    QCoreApplication::processEvents();
    box->Canvas().SetPixel(40, 40, clRed);
    box->Canvas().SetPixel(2, 2, clRed);
    // The rectangle covers (2, 2) but not (40, 40), which leaves one change shown and one still
    // pending.
    box->repaint(QRect(0, 0, 10, 10));
    const auto shown = [&](int x, int y) {
        return window.screen()
            ->grabWindow(window.winId())
            .toImage()
            .pixelColor(box->mapTo(&window, QPoint(x, y)));
    };
    QCOMPARE(shown(2, 2), QColor(Qt::red));
    // Retried while events run, because the change outside the rectangle is shown by a later
    // paint, whereas repaint has already shown the first one.
    QTRY_COMPARE(shown(40, 40), QColor(Qt::red));
}

void TestPlatform::waitHoldsInputUntilItEnds()
{
    QWidget window;
    auto* box = new TPaintBox(50, 50, &window);
    std::vector<QPoint> presses;
    box->OnMouseDown = [&](TMouseButton, TShiftState, int x, int y) { presses.emplace_back(x, y); };
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Posts to the native window's handle rather than to the box, so the press travels the route
    // of real input. The event queue takes ownership of posted events and deletes them.
    auto press = [&](int x) {
        QWindow* handle = window.windowHandle();
        auto* event = new QMouseEvent(QEvent::MouseButtonPress, QPointF(x, 5),
            handle->mapToGlobal(QPointF(x, 5)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::postEvent(handle, event);
        auto* release = new QMouseEvent(QEvent::MouseButtonRelease, QPointF(x, 5),
            handle->mapToGlobal(QPointF(x, 5)), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::postEvent(handle, release);
    };
    TEventLoopWait wait;
    bool painted = false;
    QTimer::singleShot(5, this, [&] {
        press(10);
        press(20);
        box->Canvas().SetPixel(1, 1, clRed);
        // Runs 5 ms after the pixel is set. TakeChanged returning false means that a paint has
        // already taken the change, while the pause is still going on.
        QTimer::singleShot(5, this, [&] { painted = !box->Canvas().TakeChanged(); });
    });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(wait.Sleep(60));
    QVERIFY(clock.elapsed() >= 60);
    // Drawing is shown during the pause; the presses wait until it is over, then come in order.
    QVERIFY(painted);
    QVERIFY(presses.empty());
    // The held presses are delivered only once the event loop runs again, which this retrying
    // check sees to.
    QTRY_COMPARE(presses.size(), std::size_t(2));
    QCOMPARE(presses, (std::vector<QPoint> { { 10, 5 }, { 20, 5 } }));
}

void TestPlatform::stopEndsOnlyTheCommandUnderWay()
{
    TEventLoopWait wait;
    {
        // The command lasts as long as this object, so each inner block is one command and its end
        // clears the stop.
        const TWait::TCommand command(wait);
        QTimer::singleShot(5, this, [&] { wait.Stop(); });
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!wait.Sleep(10000));
        // A wide margin below the 10 seconds asked for: it shows that Stop cut the pause short
        // without depending on exact timing.
        QVERIFY(clock.elapsed() < 5000);
        // The rest of the command's pauses end at once too.
        QVERIFY(!wait.Sleep(1000));
    }
    {
        const TWait::TCommand command(wait);
        QVERIFY(wait.Sleep(1));
    }
    // With no command under way there is nothing to stop.
    wait.Stop();
    // Begun after the stray Stop, this command must pause normally, so a stop is not saved up for
    // whichever command comes next.
    const TWait::TCommand command(wait);
    QVERIFY(wait.Sleep(1));
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
