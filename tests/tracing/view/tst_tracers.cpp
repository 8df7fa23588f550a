/*
 * Draws lines, arcs and circles on an in-memory canvas and compares the coloured pixels and the
 * logged coordinates with what is expected. Lines and arcs go through a view that joins a canvas
 * to a log panel, while circles take a canvas and a wait object and are paced by its pauses. A
 * recording wait stands in for real delays, so the tests can look at the canvas between steps or
 * cut the drawing short.
 */
#include "support/CircleTable.h"
#include "support/MetaTypes.h"
#include "support/Panel.h"
#include "support/Waits.h"
#include "tracing_view/Tracers.h"

#include <QtTest>
#include <vector>

using namespace twolink;
using twolink::testing::TRecordingWait;

namespace {

// Background that differs from the drawing colours, so a pixel still showing it was not drawn on.
constexpr TColor Face { 0xF0F0F0 };

// The view works on the canvas and log beside it. Members are initialised in the order declared,
// so view has to stay below both.
struct TTraceFixture
{
    TCanvas canvas { 417, 393 };
    TMemo log;
    TTraceView view { canvas, log };
    TTraceFixture() { canvas.Fill(Face); }
    QStringList Lines() const { return testing::PanelLines(log); }
};

} // namespace

class TestTracers : public QObject
{
    Q_OBJECT
private slots:
    void traceLine_data();
    void traceLine();
    void traceLinePlotsDirectlyAndClips();
    void traceArc();
    void traceCircle_data();
    void traceCircle();
    void traceCircleStopsWhenWaitIsCut();
};

void TestTracers::traceLine_data()
{
    QTest::addColumn<TPoint>("p0");
    QTest::addColumn<TPoint>("p1");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("slope 0.5") << TPoint { 100, 100 } << TPoint { 104, 102 }
                               << QStringList { "100,100", "101,100", "102,101", "103,102" };
    QTest::newRow("equal points") << TPoint { 50, 50 } << TPoint { 50, 50 } << QStringList {};
    QTest::newRow("beyond the top-left edge")
        << TPoint { 2, 1 } << TPoint { -2, -1 } << QStringList { "2,1", "1,1", "0,0", "-1,-1" };
}

void TestTracers::traceLine()
{
    QFETCH(TPoint, p0);
    QFETCH(TPoint, p1);
    QFETCH(QStringList, log);
    TTraceFixture f;
    TraceLine(f.view, p0, p1, clLime);
    QCOMPARE(f.Lines(), log);
    for (const QString& line : log) {
        const QStringList xy = line.split(',');
        const int x = xy[0].toInt(), y = xy[1].toInt();
        // Points left of or above the canvas are logged but have no pixel to read. The rows stay
        // far from the right and bottom edges, so those need no test.
        if (x >= 0 && y >= 0)
            QCOMPARE(f.canvas.Pixel(x, y), clLime);
    }
}

// The line runs from x = 410 to 429 on a canvas 417 wide, so only 410 to 416 can show. It is drawn
// twice because an inverting pen would undo the first pass with the second.
void TestTracers::traceLinePlotsDirectlyAndClips()
{
    TTraceFixture f;
    // The pen plays no part: no inversion, no dots.
    f.canvas.Pen = { clBlue, psDot, pmNotXor };
    TraceLine(f.view, { 410, 50 }, { 430, 50 }, clRed);
    TraceLine(f.view, { 410, 50 }, { 430, 50 }, clRed);
    for (int x = 410; x < 417; ++x)
        QCOMPARE(f.canvas.Pixel(x, 50), clRed);
    // Every pixel is logged, off the area too, twice over.
    QCOMPARE(f.log.LineCount(), 40);
    // Index 19 is the last point of the first pass; the end point 430 is not logged.
    QCOMPARE(f.log.Line(19), QStringLiteral("429,50"));
}

void TestTracers::traceArc()
{
    TTraceFixture f;
    TraceArc(f.view, { 300, 180 }, 60, 30, 135, TDir::Up, clRed);
    QStringList expected;
    // The expected points come from ArcPoints itself, so this checks the drawing and logging of an
    // arc, not its geometry.
    ArcPoints({ 300, 180 }, 60, 30, 135, TDir::Up, [&](TPixel p) {
        expected << QStringLiteral("%1,%2").arg(p.X).arg(p.Y);
        QCOMPARE(f.canvas.Pixel(int(p.X), int(p.Y)), clRed);
    });
    // Keeps two empty lists from passing as equal.
    QCOMPARE(expected.size(), 105);
    QCOMPARE(f.Lines(), expected);
}

void TestTracers::traceCircle_data()
{
    testing::AddCircleTableRows();
}

void TestTracers::traceCircle()
{
    QFETCH(int, radius);
    QFETCH(int, steps);
    QFETCH(QList<QPoint>, firstStep);
    QFETCH(QList<QPoint>, lastStep);
    TCanvas canvas(417, 393);
    canvas.Fill(Face);
    // Each step is drawn after its pause: record how many lime pixels show as each pause begins.
    TRecordingWait wait;
    std::vector<int> limeAtPause;
    wait.OnPause = [&] {
        int lime = 0;
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x)
                lime += canvas.Pixel(x, y) == clLime;
        limeAtPause.push_back(lime);
    };
    QVERIFY(TraceCircle(canvas, wait, 200, 200, radius));
    // One pause of 20 for each step, with none before or after the circle.
    QCOMPARE(wait.Pauses, std::vector<int>(std::size_t(steps), 20));
    // Before step i the i earlier steps must show four pixels each: 0, 4, 8 and so on. A step
    // drawn ahead of its pause, or one covering earlier pixels, would break the sequence.
    for (int i = 0; i < steps; ++i)
        QCOMPARE(limeAtPause[i], i * 4);
    for (const QPoint& p : firstStep + lastStep)
        QCOMPARE(canvas.Pixel(p.x(), p.y()), clLime);
    // The axis points at distance R are never plotted for R >= 2.
    if (radius >= 2)
        QCOMPARE(canvas.Pixel(200, 200 - radius), Face);
}

void TestTracers::traceCircleStopsWhenWaitIsCut()
{
    TCanvas canvas(417, 393);
    canvas.Fill(Face);
    TRecordingWait wait;
    // Three pauses run through and the fourth is cut short. The cut one is recorded too, hence
    // four entries.
    wait.Allowed = 3;
    QVERIFY(!TraceCircle(canvas, wait, 200, 200, 80));
    QCOMPARE(int(wait.Pauses.size()), 4);
    // Three steps drawn, the fourth not.
    QCOMPARE(canvas.Pixel(201, 120), clLime);
    QCOMPARE(canvas.Pixel(204, 120), Face);
}

// The log panel is a widget, so a QApplication has to exist before the fixture is built.
QTEST_MAIN(TestTracers)
#include "tst_tracers.moc"
