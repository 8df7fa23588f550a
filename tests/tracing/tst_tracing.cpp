// The traced paths' pixels as values, with no QApplication: tracing links no Qt.
#include "core/PointLog.h"
#include "support/CircleTable.h"
#include "support/MetaTypes.h"
#include "tracing/Paths.h"

#include <QSet>
#include <QtTest>
#include <vector>

using namespace twolink;

namespace {

// Records what LinePoints hands its callback as log text, in plotting order, so one list
// comparison checks the pixels, their order and their number.
QStringList LineLog(TPoint p0, TPoint p1)
{
    QStringList lines;
    LinePoints(p0, p1, [&](TPixel p) { lines << QString::fromStdString(PointLogLine(p.X, p.Y)); });
    return lines;
}

// Arc counterpart of LineLog. Repeated pixels stay in the list, because the arc tests count them.
QStringList ArcLog(TPoint c, int r, int start, int end, TDir dir)
{
    QStringList lines;
    ArcPoints(
        c, r, start, end, dir, [&](TPixel p) { lines << QString::fromStdString(PointLogLine(p.X, p.Y)); });
    return lines;
}

} // namespace

// Qt Test runs a slot once for each row that its _data partner adds, and a failed check ends only
// that row.
class TestTracing : public QObject
{
    Q_OBJECT
private slots:
    void traceLine_data();
    void traceLine();
    void traceArc();
    void traceArcTurns_data();
    void traceArcTurns();
    void traceCircle_data();
    void traceCircle();
    void traceCircleStopsWhenAsked();
};

void TestTracing::traceLine_data()
{
    QTest::addColumn<TPoint>("p0");
    QTest::addColumn<TPoint>("p1");
    QTest::addColumn<QStringList>("log");
    // The end point is left out, so 100 to 104 gives four pixels. The offsets from the start are
    // 0, 0.5, 1 and 1.5, and ties go to the even number: 0, 0, 1, 2.
    QTest::newRow("slope 0.5, ties to even") << TPoint { 100, 100 } << TPoint { 104, 102 }
                                             << QStringList { "100,100", "101,100", "102,101", "103,102" };
    QTest::newRow("reverse") << TPoint { 104, 102 } << TPoint { 100, 100 }
                             << QStringList { "104,102", "103,102", "102,101", "101,100" };
    QTest::newRow("slope 0.5 over six")
        << TPoint { 100, 100 } << TPoint { 106, 103 }
        << QStringList { "100,100", "101,100", "102,101", "103,102", "104,102", "105,102" };
    // Shows that the offset from p0 is rounded, not the coordinate itself. At x = 105 the offset
    // is -0.5, which rounds to 0 and gives 103; rounding 102.5 directly would give 102. So a line
    // traced backwards need not cover the pixels of the forward one.
    QTest::newRow("slope 0.5 over six, reverse")
        << TPoint { 106, 103 } << TPoint { 100, 100 }
        << QStringList { "106,103", "105,103", "104,102", "103,101", "102,101", "101,101" };
    QTest::newRow("diagonal is y-major")
        << TPoint { 100, 100 } << TPoint { 103, 103 } << QStringList { "100,100", "101,101", "102,102" };
    QTest::newRow("vertical") << TPoint { 100, 100 } << TPoint { 100, 103 }
                              << QStringList { "100,100", "100,101", "100,102" };
    QTest::newRow("leftwards") << TPoint { 100, 100 } << TPoint { 97, 100 }
                               << QStringList { "100,100", "99,100", "98,100" };
    // With the end point excluded, a line of no length has nothing left to plot.
    QTest::newRow("equal points") << TPoint { 50, 50 } << TPoint { 50, 50 } << QStringList {};
    // 0.1 as a double lies just above 0.1; 5 * m in extended precision then lies above 0.5.
    QTest::newRow("extended product rounds up")
        << TPoint { 100, 100 } << TPoint { 110, 101 }
        << QStringList { "100,100", "101,100", "102,100", "103,100", "104,100", "105,101", "106,101",
               "107,101", "108,101", "109,101" };
    QTest::newRow("beyond the top-left edge")
        << TPoint { 2, 1 } << TPoint { -2, -1 } << QStringList { "2,1", "1,1", "0,0", "-1,-1" };
}

void TestTracing::traceLine()
{
    QFETCH(TPoint, p0);
    QFETCH(TPoint, p1);
    QFETCH(QStringList, log);
    QCOMPARE(LineLog(p0, p1), log);
    // The count is worked out apart from the tracing, so it has to agree with the number of
    // callbacks in every row, zero included.
    QCOMPARE(LinePointCount(p0, p1), log.size());
}

// One pixel per degree from 30 up to but not including 135, hence 105. Index i holds the pixel for
// 30 + i degrees, which is why the lookups below subtract 30.
void TestTracing::traceArc()
{
    const QStringList lines = ArcLog({ 300, 180 }, 60, 30, 135, TDir::Up);
    QCOMPARE(lines.size(), 105);
    // At 30 degrees x is 300 + 51.96 and y is 180 - 30, cut to 351,150.
    QCOMPARE(lines.mid(0, 3), (QStringList { "351,150", "351,149", "350,148" }));
    QCOMPARE(lines[90 - 30], QStringLiteral("300,120"));
    // Truncation towards zero: 298.95 gives 298.
    QCOMPARE(lines[91 - 30], QStringLiteral("298,120"));
    QCOMPARE(lines.mid(103), (QStringList { "259,136", "258,136" }));
    // Neighbouring degrees can truncate to the same pixel, and both are reported. At 37 and 38
    // degrees x is 347.9 and 347.3, y 143.9 and 143.1, so 347,143 comes twice.
    QStringList repeated;
    for (int i = 1; i < lines.size(); ++i)
        if (lines[i] == lines[i - 1])
            repeated << lines[i];
    QCOMPARE(repeated, (QStringList { "347,143", "336,132", "330,128", "263,132" }));
    // 105 points less the 4 repeats: no pixel comes back later in the arc.
    QCOMPARE(QSet<QString>(lines.begin(), lines.end()).size(), 101);
}

void TestTracing::traceArcTurns_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("dir");
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("first");
    QTest::newRow("equal angles, up: full turn") << 0 << 0 << 0 << 50 << 360 << "250,100";
    // 450 degrees in radians lands a hair left of the vertical, which truncates to 199.
    QTest::newRow("equal angles, down: full turn from start + 360") << 90 << 90 << 1 << 50 << 360 << "199,50";
    QTest::newRow("down from 90 to 0") << 90 << 0 << 1 << 50 << 90 << "200,50";
    // The end becomes 370, which leaves 20 degrees to plot from 350.
    QTest::newRow("up across 360") << 350 << 10 << 0 << 50 << 20 << "249,108";
    // Only angles that are equal as given make a full turn. Here 40 becomes 400 after one turn is
    // added, which meets the start and leaves nothing.
    QTest::newRow("gap of a turn plots nothing") << 400 << 40 << 0 << 50 << 0 << "";
    QTest::newRow("gap of a turn down plots nothing") << 40 << 400 << 1 << 50 << 0 << "";
    // More than a turn behind: the end moves on by whole turns.
    QTest::newRow("start 450 past end, up") << 480 << 30 << 0 << 50 << 270 << "174,56";
    // Going down, 480 less two turns is -240, and from 30 that is 270 steps.
    QTest::newRow("end 450 past start, down") << 30 << 480 << 1 << 50 << 270 << "243,75";
    QTest::newRow("two turns behind plots nothing") << 750 << 30 << 0 << 50 << 0 << "";
    QTest::newRow("radius 0") << 0 << 90 << 0 << 0 << 0 << "";
    QTest::newRow("negative radius") << 0 << 90 << 0 << -5 << 0 << "";
}

void TestTracing::traceArcTurns()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, dir);
    QFETCH(int, radius);
    QFETCH(int, points);
    QFETCH(QString, first);
    const QStringList lines = ArcLog({ 200, 100 }, radius, start, end, TDir(dir));
    QCOMPARE(lines.size(), points);
    // value(0) tolerates an empty list, so the rows that plot nothing pass through the same check.
    QCOMPARE(lines.value(0), first);
    QCOMPARE(ArcPointCount(radius, start, end, TDir(dir)), points);
}

void TestTracing::traceCircle_data()
{
    testing::AddCircleTableRows();
}

void TestTracing::traceCircle()
{
    QFETCH(int, radius);
    QFETCH(int, steps);
    QFETCH(QList<QPoint>, firstStep);
    QFETCH(QList<QPoint>, lastStep);
    std::vector<TCircleStep> got;
    // The callback returns true to go on, and CircleSteps returns true when it was not stopped.
    QVERIFY(CircleSteps(200, 200, radius, [&](const TCircleStep& step) {
        got.push_back(step);
        return true;
    }));
    QCOMPARE(int(got.size()), steps);
    const auto points = [](const TCircleStep& step) {
        QList<QPoint> list;
        for (const TPixel& p : step)
            list << QPoint(int(p.X), int(p.Y));
        return list;
    };
    // Without steps there is no front or back to read. The size check above has already ended the
    // test if the count differs.
    if (steps > 0) {
        QCOMPARE(points(got.front()), firstStep);
        QCOMPARE(points(got.back()), lastStep);
    }
    // The axis points at distance R are never plotted for R >= 2.
    for (const TCircleStep& step : got)
        for (const TPixel& p : step)
            QVERIFY(radius < 2 || p != (TPixel { 200, 200 - radius }));
}

// The callback answers true three times and false on the fourth call. CircleSteps must then report
// false and make no fifth call.
void TestTracing::traceCircleStopsWhenAsked()
{
    int steps = 0;
    QVERIFY(!CircleSteps(200, 200, 80, [&](const TCircleStep&) { return ++steps < 4; }));
    QCOMPARE(steps, 4);
}

QTEST_APPLESS_MAIN(TestTracing)
#include "tst_tracing.moc"
