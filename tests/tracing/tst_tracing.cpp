#include "support/Waits.h"
#include "tracing/Tracers.h"

#include <QSet>
#include <QtTest>
#include <vector>

using namespace twolink;
using twolink::testing::TRecordingWait;

namespace {

constexpr TColor Face = 0xF0F0F0;

struct TTraceFixture
{
    TCanvas canvas { 417, 393 };
    TMemo log;
    TTraceView view { canvas, log };
    TTraceFixture() { canvas.Fill(Face); }
    QStringList Lines() const
    {
        QStringList lines;
        for (int i = 0; i < log.LineCount(); ++i)
            lines << log.Line(i);
        return lines;
    }
};

} // namespace

class TestTracing : public QObject
{
    Q_OBJECT
private slots:
    void traceLine_data();
    void traceLine();
    void traceLinePlotsDirectlyAndClips();
    void traceArc();
    void traceArcTurns_data();
    void traceArcTurns();
    void traceCircle_data();
    void traceCircle();
    void traceCircleStopsWhenWaitIsCut();
};

void TestTracing::traceLine_data()
{
    QTest::addColumn<TPoint>("p0");
    QTest::addColumn<TPoint>("p1");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("slope 0.5, ties to even") << TPoint { 100, 100 } << TPoint { 104, 102 }
                                             << QStringList { "100,100", "101,100", "102,101", "103,102" };
    QTest::newRow("reverse") << TPoint { 104, 102 } << TPoint { 100, 100 }
                             << QStringList { "104,102", "103,102", "102,101", "101,100" };
    QTest::newRow("slope 0.5 over six")
        << TPoint { 100, 100 } << TPoint { 106, 103 }
        << QStringList { "100,100", "101,100", "102,101", "103,102", "104,102", "105,102" };
    QTest::newRow("slope 0.5 over six, reverse")
        << TPoint { 106, 103 } << TPoint { 100, 100 }
        << QStringList { "106,103", "105,103", "104,102", "103,101", "102,101", "101,101" };
    QTest::newRow("diagonal is y-major")
        << TPoint { 100, 100 } << TPoint { 103, 103 } << QStringList { "100,100", "101,101", "102,102" };
    QTest::newRow("vertical") << TPoint { 100, 100 } << TPoint { 100, 103 }
                              << QStringList { "100,100", "100,101", "100,102" };
    QTest::newRow("leftwards") << TPoint { 100, 100 } << TPoint { 97, 100 }
                               << QStringList { "100,100", "99,100", "98,100" };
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
    TTraceFixture f;
    TraceLine(f.view, p0, p1, clLime);
    QCOMPARE(f.Lines(), log);
    for (const QString& line : log) {
        const QStringList xy = line.split(',');
        const int x = xy[0].toInt(), y = xy[1].toInt();
        if (x >= 0 && y >= 0)
            QCOMPARE(f.canvas.Pixel(x, y), clLime);
    }
}

void TestTracing::traceLinePlotsDirectlyAndClips()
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
    QCOMPARE(f.log.Line(19), QStringLiteral("429,50"));
}

void TestTracing::traceArc()
{
    TTraceFixture f;
    TraceArc(f.view, { 300, 180 }, 60, 30, 135, 0, clRed);
    const QStringList lines = f.Lines();
    QCOMPARE(lines.size(), 105);
    QCOMPARE(lines.mid(0, 3), (QStringList { "351,150", "351,149", "350,148" }));
    QCOMPARE(lines[90 - 30], QStringLiteral("300,120"));
    // Truncation towards zero: 298.95 gives 298.
    QCOMPARE(lines[91 - 30], QStringLiteral("298,120"));
    QCOMPARE(lines.mid(103), (QStringList { "259,136", "258,136" }));
    QStringList repeated;
    for (int i = 1; i < lines.size(); ++i)
        if (lines[i] == lines[i - 1])
            repeated << lines[i];
    QCOMPARE(repeated, (QStringList { "347,143", "336,132", "330,128", "263,132" }));
    QCOMPARE(QSet<QString>(lines.begin(), lines.end()).size(), 101);
    QCOMPARE(f.canvas.Pixel(300, 120), clRed);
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
    QTest::newRow("up across 360") << 350 << 10 << 0 << 50 << 20 << "249,108";
    QTest::newRow("gap of a turn plots nothing") << 400 << 40 << 0 << 50 << 0 << "";
    QTest::newRow("gap of a turn down plots nothing") << 40 << 400 << 1 << 50 << 0 << "";
    // More than a turn behind: the end moves on by whole turns.
    QTest::newRow("start 450 past end, up") << 480 << 30 << 0 << 50 << 270 << "174,56";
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
    TTraceFixture f;
    TraceArc(f.view, { 200, 100 }, radius, start, end, std::uint8_t(dir), clRed);
    QCOMPARE(f.log.LineCount(), points);
    QCOMPARE(f.log.Line(0), first);
}

void TestTracing::traceCircle_data()
{
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QList<QPoint>>("firstStep");
    QTest::addColumn<QList<QPoint>>("lastStep");
    QTest::newRow("radius 80") << 80 << 57
                               << QList<QPoint> { { 201, 120 }, { 120, 199 }, { 199, 280 }, { 280, 201 } }
                               << QList<QPoint> { { 257, 144 }, { 144, 143 }, { 143, 256 }, { 256, 257 } };
    QTest::newRow("radius 1") << 1 << 1
                              << QList<QPoint> { { 201, 200 }, { 200, 199 }, { 199, 200 }, { 200, 201 } }
                              << QList<QPoint> { { 201, 200 }, { 200, 199 }, { 199, 200 }, { 200, 201 } };
    QTest::newRow("radius 0") << 0 << 0 << QList<QPoint> {} << QList<QPoint> {};
}

void TestTracing::traceCircle()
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
    QCOMPARE(wait.Pauses, std::vector<int>(std::size_t(steps), 20));
    for (int i = 0; i < steps; ++i)
        QCOMPARE(limeAtPause[i], i * 4);
    for (const QPoint& p : firstStep + lastStep)
        QCOMPARE(canvas.Pixel(p.x(), p.y()), clLime);
    // The axis points at distance R are never plotted for R >= 2.
    if (radius >= 2)
        QCOMPARE(canvas.Pixel(200, 200 - radius), Face);
}

void TestTracing::traceCircleStopsWhenWaitIsCut()
{
    TCanvas canvas(417, 393);
    canvas.Fill(Face);
    TRecordingWait wait;
    wait.Allowed = 3;
    QVERIFY(!TraceCircle(canvas, wait, 200, 200, 80));
    QCOMPARE(int(wait.Pauses.size()), 4);
    // Three steps drawn, the fourth not.
    QCOMPARE(canvas.Pixel(201, 120), clLime);
    QCOMPARE(canvas.Pixel(204, 120), Face);
}

QTEST_MAIN(TestTracing)
#include "tst_tracing.moc"
