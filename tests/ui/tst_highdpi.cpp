// Runs with QT_SCALE_FACTOR=2: every logical pixel is a 2x2 block of device pixels.
#include "support/Layout.h"
#include "support/MetaTypes.h"
#include "support/Window.h"
#include "ui/Unit1.h"

#include <QtTest>

using namespace twolink;
using twolink::testing::TWindow;

namespace {

using TAction = void (*)(TForm1&);

} // namespace

// The macro specialises a Qt template, so it must stand at global scope, outside the unnamed
// namespace. It lets a TAction travel through a test data column; the lambdas below fit because
// they capture nothing and so convert to a plain function pointer.
Q_DECLARE_METATYPE(TAction)

class TestHighDpi : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void layoutStaysLogical_data();
    void layoutStaysLogical();
    void labelStaysInside();
    void canvasPixelsAreSharpBlocks_data();
    void canvasPixelsAreSharpBlocks();
};

void TestHighDpi::initTestCase()
{
    // Everything below would pass unscaled as well, proving nothing.
    TWindow w;
    QCOMPARE(w.form.devicePixelRatio(), 2.0);
}

void TestHighDpi::layoutStaysLogical_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("window") << "Form1" << QRect(QPoint(0, 0), testing::kClientSize);
    for (const char* name : { "PaintBox1", "Button1", "Memo1", "Memo3", "Button4" })
        QTest::newRow(name) << name << testing::Place(name);
}

void TestHighDpi::layoutStaysLogical()
{
    QFETCH(QString, control);
    QFETCH(QRect, geometry);
    TWindow w;
    QWidget* widget = w.Control(control);
    // The form is a window of its own, so its geometry() would carry its place on the screen. Its
    // rect() starts at (0,0), as the "window" row expects; a control is compared by its place
    // within its parent.
    QCOMPARE(widget == &w.form ? widget->rect() : widget->geometry(), geometry);
}

void TestHighDpi::labelStaysInside()
{
    TWindow w;
    // The label sizes itself to its text; text scaled twice over would run into Button2 and below the
    // window's bottom edge.
    const QRect label = w.form.Label1->geometry();
    QCOMPARE(label.topLeft(), QPoint(72, 408));
    QVERIFY(w.form.rect().contains(label));
    QVERIFY(!label.intersects(w.form.Button2->geometry()));
}

void TestHighDpi::canvasPixelsAreSharpBlocks_data()
{
    QTest::addColumn<TAction>("action");
    QTest::addColumn<TPoint>("drawn");
    QTest::addColumn<TColor>("colour");
    // Dotted axes and one-pixel outlines: any smoothing would blend them with their neighbours.
    QTest::newRow("workspace figure") << TAction([](TForm1&) {}) << TPoint { 199, 100 } << clRed;
    QTest::newRow("arm move") << TAction([](TForm1& f) {
        f.PaintBox1MouseDown(TMouseButton::mbLeft, ssLeft, 250, 120);
    }) << TPoint { 200, 200 } << clBlue;
    QTest::newRow("line band") << TAction([](TForm1& f) {
        // The press has to come first: it sets the anchor from which the move then draws.
        // (100,100) is that anchor and the first pixel of the segment.
        f.PaintBox1MouseDown(TMouseButton::mbLeft, ssCtrl | ssLeft, 100, 100);
        f.PaintBox1MouseMove(ssCtrl | ssLeft, 160, 131);
    }) << TPoint { 100, 100 } << clLime;
}

void TestHighDpi::canvasPixelsAreSharpBlocks()
{
    QFETCH(TAction, action);
    QFETCH(TPoint, drawn);
    QFETCH(TColor, colour);
    TWindow w;
    action(w.form);
    const QImage& canvas = w.form.PaintBox1->Canvas().Image();
    // The loop below only compares the screen with the canvas, so an action that drew nothing
    // would pass it. This line proves that the figure, arm or band is there.
    QCOMPARE(canvas.pixel(drawn.X, drawn.Y), ToQRgb(colour));

    const QPixmap shot = w.form.PaintBox1->grab();
    QCOMPARE(shot.devicePixelRatio(), 2.0);
    const QImage shown = shot.toImage().convertToFormat(QImage::Format_RGB32);
    // Checked before the loop, which relies on it to keep its pixel reads in range.
    QCOMPARE(shown.size(), canvas.size() * 2);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            for (const QPoint d : { QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1) }) {
                // Logical pixel (199,100) covers device pixels (398,200), (399,200), (398,201) and
                // (399,201), and all four must have its exact colour. QFAIL returns from the test,
                // so the first mismatch is the one reported.
                const QRgb device = shown.pixel(2 * x + d.x(), 2 * y + d.y());
                if (device != canvas.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("logical pixel (%1,%2) is #%3, device pixel +(%4,%5) #%6")
                                         .arg(x)
                                         .arg(y)
                                         .arg(canvas.pixel(x, y) & 0xFFFFFF, 6, 16, QChar(u'0'))
                                         .arg(d.x())
                                         .arg(d.y())
                                         .arg(device & 0xFFFFFF, 6, 16, QChar(u'0'))));
            }
}

QTEST_MAIN(TestHighDpi)
#include "tst_highdpi.moc"
