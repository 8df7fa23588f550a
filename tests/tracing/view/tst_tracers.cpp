/*
 * Runs the line, arc and circle tracers on a small drawing fixture and checks what each leaves
 * behind. Line and arc tests compare the logged coordinates, which include points off the drawing
 * area, and then read back the pixels those lines name. The circle test has no log to read, so it
 * counts lit pixels through a hook that runs at each pause, which shows the order of drawing and
 * pausing as well as the result. Each test run builds its own fixture, so neither pixels nor log
 * lines carry over between rows.
 */
#include "support/CanvasPanels.h"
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

using TTraceFixture = testing::TCanvasPanels;
using testing::kFace;

// Log lines by their index.
using Points = QList<QPair<int, QString>>;

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for its
// namesake, which then runs once per row and fetches the columns by name, so a renamed column must
// change in both.
class TestTracers : public QObject
{
    Q_OBJECT
private slots:
    void traceLine_data();
    void traceLine();
    void traceLinePlotsDirectlyAndClips();
    void traceArc_data();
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
    // The end point is not logged: four steps from x = 100 stop at 103. Halfway values are pinned
    // as they come out, y = 100.5 logged as 100 but 101.5 as 102, so plain rounding cannot
    // regenerate this row.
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
    TraceLine(f.trace, p0, p1, clLime);
    QCOMPARE(f.LogLines(), log);
    for (const QString& line : log) {
        const QStringList xy = line.split(',');
        const int x = xy[0].toInt(), y = xy[1].toInt();
        // Points with a negative coordinate are logged but have no pixel to read back.
        if (x >= 0 && y >= 0)
            QCOMPARE(f.canvas.Pixel(x, y), clLime);
    }
}

void TestTracers::traceLinePlotsDirectlyAndClips()
{
    TTraceFixture f;
    // The pen plays no part: no inversion, no dots.
    f.canvas.Pen = { clBlue, psDot, pmNotXor };
    // Traced twice because a not-xor pen would restore the background on the second pass; red that
    // survives both shows a direct plot.
    TraceLine(f.trace, { 410, 50 }, { 430, 50 }, clRed);
    TraceLine(f.trace, { 410, 50 }, { 430, 50 }, clRed);
    for (int x = 410; x < 417; ++x)
        QCOMPARE(f.canvas.Pixel(x, 50), clRed);
    // Every pixel is logged, off the area too, twice over.
    QCOMPARE(f.memo3.LineCount(), 40);
    // Index 19 closes the first pass: 20 points from 410 to 429, with the end point 430 left out.
    QCOMPARE(f.memo3.Line(19), QStringLiteral("429,50"));
}

void TestTracers::traceArc_data()
{
    // Lines at known positions of the log, from the exact sines and cosines, truncated towards
    // zero. Angles whose exact coordinate is a whole number are left out unless the centre's
    // offset settles them, since a last-bit difference there decides the pixel.
    QTest::addColumn<TPoint>("centre");
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    // 0 steps the angle up, 1 steps it down.
    QTest::addColumn<int>("dir");
    // One point per degree, the end angle excluded: 30 up to 135 gives 105, 350 up to 10 gives 20,
    // and equal angles give a full 360. Point i lies at start plus or minus i degrees, with y
    // growing downwards: in the first row index 1 is 31 degrees, x = 300 + 51.4 and y = 180 -
    // 30.9, truncated to 351,149.
    QTest::addColumn<int>("count");
    QTest::addColumn<Points>("points");
    QTest::newRow("the arc command's arc")
        << TPoint { 300, 180 } << 60 << 30 << 135 << 0 << 105
        << Points { { 0, "351,150" }, { 1, "351,149" }, { 2, "350,148" }, { 60, "300,120" },
               { 61, "298,120" }, { 103, "259,136" }, { 104, "258,136" } };
    QTest::newRow("down across the x axis") << TPoint { 200, 100 } << 50 << 20 << -20 << 1 << 40
                                            << Points { { 0, "246,82" }, { 1, "247,83" }, { 22, "249,101" },
                                                   { 38, "247,115" }, { 39, "247,116" } };
    QTest::newRow("up across the negative x axis")
        << TPoint { 200, 100 } << 50 << 150 << 210 << 0 << 60
        << Points { { 1, "156,75" }, { 25, "150,95" }, { 58, "155,123" }, { 59, "156,124" } };
    QTest::newRow("down across the negative y axis")
        << TPoint { 200, 100 } << 50 << 300 << 240 << 1 << 60
        << Points { { 1, "224,143" }, { 27, "202,149" }, { 58, "176,144" }, { 59, "175,143" } };
    QTest::newRow("up across 360") << TPoint { 200, 100 } << 50 << 350 << 10 << 0 << 20
                                   << Points { { 0, "249,108" }, { 1, "249,107" }, { 9, "249,100" },
                                          { 18, "249,93" }, { 19, "249,92" } };
    QTest::newRow("full turn up") << TPoint { 200, 100 } << 50 << 0 << 0 << 0 << 360
                                  << Points { { 0, "250,100" }, { 1, "249,99" }, { 188, "150,106" },
                                         { 358, "249,101" }, { 359, "249,100" } };
    QTest::newRow("full turn down from 45") << TPoint { 200, 100 } << 50 << 45 << 45 << 1 << 360
                                            << Points { { 0, "235,64" }, { 1, "235,65" }, { 167, "173,142" },
                                                   { 357, "233,62" }, { 359, "234,64" } };
    // Tells truncation from rounding down: at 100 degrees x is -1.7 and y is -9.8, logged as -1,-9
    // rather than -2,-10.
    QTest::newRow("around the origin, into negative coordinates")
        << TPoint { 0, 0 } << 10 << 100 << 260 << 0 << 160
        << Points { { 0, "-1,-9" }, { 1, "-1,-9" }, { 79, "-9,0" }, { 158, "-2,9" }, { 159, "-1,9" } };
}

void TestTracers::traceArc()
{
    QFETCH(TPoint, centre);
    QFETCH(int, radius);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, dir);
    QFETCH(int, count);
    QFETCH(Points, points);
    TTraceFixture f;
    TraceArc(f.trace, centre, radius, start, end, TDir(dir), clRed);
    const QStringList lines = f.LogLines();
    // Has to come before the loop, which indexes the log by the positions in the table.
    QCOMPARE(lines.size(), count);
    for (const auto& [index, line] : points) {
        QCOMPARE(lines[index], line);
        const QStringList xy = line.split(',');
        const int x = xy[0].toInt(), y = xy[1].toInt();
        if (x >= 0 && y >= 0)
            QCOMPARE(f.canvas.Pixel(x, y), clRed);
    }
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
    TTraceFixture f;
    TCanvas& canvas = f.canvas;
    // Each step is drawn after its pause: record how many lime pixels show as each pause begins.
    TRecordingWait wait;
    std::vector<int> limeAtPause;
    // Runs inside the tracer's pause and scans the whole canvas, so it sees just the steps
    // finished by then.
    wait.OnPause = [&] {
        int lime = 0;
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x)
                lime += canvas.Pixel(x, y) == clLime;
        limeAtPause.push_back(lime);
    };
    QVERIFY(TraceCircle(canvas, wait, 200, 200, radius));
    QCOMPARE(wait.Pauses, std::vector<int>(std::size_t(steps), 20));
    // Each step before the last must light four new pixels: none at the first pause, 4 at the
    // second, 8 at the third. No pause follows the last step, so its pixels are checked by
    // position below.
    for (int i = 0; i < steps; ++i)
        QCOMPARE(limeAtPause[i], i * 4);
    for (const QPoint& p : firstStep + lastStep)
        QCOMPARE(canvas.Pixel(p.x(), p.y()), clLime);
    // The axis points at distance R are never plotted for R >= 2.
    if (radius >= 2)
        QCOMPARE(canvas.Pixel(200, 200 - radius), kFace);
}

void TestTracers::traceCircleStopsWhenWaitIsCut()
{
    TTraceFixture f;
    TCanvas& canvas = f.canvas;
    TRecordingWait wait;
    wait.Allowed = 3;
    QVERIFY(!TraceCircle(canvas, wait, 200, 200, 80));
    // The refused fourth pause is recorded too, hence one more than allowed.
    QCOMPARE(int(wait.Pauses.size()), 4);
    // Three steps drawn, the fourth not.
    QCOMPARE(canvas.Pixel(201, 120), clLime);
    QCOMPARE(canvas.Pixel(204, 120), kFace);
}

QTEST_MAIN(TestTracers)
#include "tst_tracers.moc"
