#include "support/MetaTypes.h"
#include "support/Panel.h"
#include "support/Texts.h"
#include "support/Window.h"
#include "tracing_view/Tracers.h"

#include <QSet>
#include <QtTest>
#include <climits>
#include <cmath>

using namespace twolink;
using namespace twolink::testing;

namespace {

// The tracers drawing on the window's own surface and logging into its point log.
struct TTraceFixture
{
    TForm1 form;
    TCanvas& canvas = form.PaintBox1->Canvas();
    TMemo& log = *form.Memo3;
    TTraceView view { canvas, log };
};

// The points the arc tracer plots for a turn of `travel` degrees in its own direction: the gap
// itself when positive, a full turn when none, and the rest of a turn when the end lies behind.
long long ModelArcPointCount(int radius, long long travel)
{
    if (radius <= 0)
        return 0;
    if (travel > 0)
        return travel;
    if (travel == 0)
        return 360;
    return (travel % 360 + 360) % 360;
}

} // namespace

class TestExtremes : public QObject
{
    Q_OBJECT
private slots:
    void traceLineFarOff_data();
    void traceLineFarOff();
    void traceArcEveryGap_data();
    void traceArcEveryGap();
    void pressAtTheLimits_data();
    void pressAtTheLimits();
};

void TestExtremes::traceLineFarOff_data()
{
    QTest::addColumn<TPoint>("p0");
    QTest::addColumn<TPoint>("p1");
    QTest::newRow("diagonal across the area") << TPoint { -40000, -40000 } << TPoint { 40000, 39999 };
    QTest::newRow("far above, never entering") << TPoint { -40000, -40000 } << TPoint { 40000, -39999 };
    QTest::newRow("upwards, far right") << TPoint { 40000, 40000 } << TPoint { 40000, -40000 };
    QTest::newRow("from the base to a far corner") << TPoint { 200, 200 } << TPoint { -40000, 40000 };
    QTest::newRow("steep, crossing the area") << TPoint { 300, -40000 } << TPoint { 100, 40000 };
}

// Every pixel is logged, one step along the major axis at a time, and exactly those inside the
// area are drawn, however far apart the ends.
void TestExtremes::traceLineFarOff()
{
    QFETCH(TPoint, p0);
    QFETCH(TPoint, p1);
    TTraceFixture f;
    const QImage before = f.canvas.Image().copy();
    TraceLine(f.view, p0, p1, clLime);

    const long long dx = static_cast<long long>(p1.X) - p0.X;
    const long long dy = static_cast<long long>(p1.Y) - p0.Y;
    const bool xMajor = std::llabs(dy) < std::llabs(dx);
    QCOMPARE(f.log.LineCount(), std::max(std::llabs(dx), std::llabs(dy)));
    const auto major = [xMajor](TPoint p) { return xMajor ? p.X : p.Y; };
    const auto minor = [xMajor](TPoint p) { return xMajor ? p.Y : p.X; };
    const int step = major(p1) > major(p0) ? 1 : -1;

    QSet<QPoint> inside;
    TPoint previous;
    const QStringList lines = PanelLines(f.log);
    for (int i = 0; i < lines.size(); ++i) {
        const auto p = ModelLogPoint(lines[i]);
        QVERIFY2(p, qPrintable(lines[i]));
        if (i == 0)
            QCOMPARE(*p, p0);
        else if (major(*p) != major(previous) + step || std::abs(minor(*p) - minor(previous)) > 1)
            QFAIL(qPrintable(QStringLiteral("line %1 \"%2\" does not follow %3,%4")
                                 .arg(i)
                                 .arg(lines[i])
                                 .arg(previous.X)
                                 .arg(previous.Y)));
        if (p->X >= 0 && p->Y >= 0 && p->X < f.canvas.Width() && p->Y < f.canvas.Height())
            inside.insert(QPoint(p->X, p->Y));
        previous = *p;
    }
    // The end itself is left out; the last pixel is the one before it.
    QCOMPARE(major(previous), major(p1) - step);
    QVERIFY(std::abs(minor(previous) - minor(p1)) <= 1);
    for (int y = 0; y < f.canvas.Height(); ++y)
        for (int x = 0; x < f.canvas.Width(); ++x)
            if (f.canvas.Pixel(x, y)
                != (inside.contains(QPoint(x, y)) ? clLime : FromQRgb(before.pixel(x, y))))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
}

void TestExtremes::traceArcEveryGap_data()
{
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("dir");
    // The largest radius whose points still fit 32 bits around the centre.
    for (int radius : { 0, 1, 10000, INT_MAX - 1000 })
        for (int dir : { 0, 1 })
            QTest::addRow("radius %d, %s", radius, dir == 0 ? "up" : "down") << radius << dir;
}

// Every end from 1000 degrees before the start to 1000 after it, in both directions: the arc
// ends after the points its rule gives, and each point lies on the circle.
void TestExtremes::traceArcEveryGap()
{
    QFETCH(int, radius);
    QFETCH(int, dir);
    const TPoint centre { 300, 180 };
    TTraceFixture f;
    for (int gap = -1000; gap <= 1000; ++gap) {
        // Starts spread over several turns either side of 0.
        const int start = (gap * 37) % 1080;
        const int end = start + gap;
        f.log.ClearLines();
        TraceArc(f.view, centre, radius, start, end, TDir(dir), clRed);
        const long long expected = ModelArcPointCount(radius, dir == 0 ? gap : -gap);
        // Points far out take more than the panel's width and wrap, so they are counted as the
        // log's lines, not its rows.
        const QString text = f.log.Text();
        const QStringList points = text.isEmpty() ? QStringList() : text.split(u'\n');
        if (points.size() != expected)
            QFAIL(qPrintable(QStringLiteral("from %1 to %2: %3 points, not %4")
                                 .arg(start)
                                 .arg(end)
                                 .arg(points.size())
                                 .arg(expected)));
        // The first, middle and last points; the sanitizers watch all the others being formed.
        const int n = int(points.size());
        for (int i : { 0, n / 2, n - 1 }) {
            if (n == 0)
                break;
            const QString line = points[i];
            const auto p = ModelLogPoint(line);
            QVERIFY2(p, qPrintable(line));
            // Truncation moves a point by less than a pixel on each axis.
            const long double off = std::hypot(static_cast<long double>(p->X) - centre.X,
                                        static_cast<long double>(p->Y) - centre.Y)
                - radius;
            if (std::fabs(off) >= 1.5L)
                QFAIL(qPrintable(
                    QStringLiteral("from %1 to %2: %3 is off the circle").arg(start).arg(end).arg(line)));
        }
    }
}

void TestExtremes::pressAtTheLimits_data()
{
    QTest::addColumn<TPoint>("at");
    QTest::newRow("most negative") << TPoint { INT_MIN, INT_MIN };
    QTest::newRow("most positive") << TPoint { INT_MAX, INT_MAX };
    QTest::newRow("opposite corners") << TPoint { INT_MIN, INT_MAX };
    QTest::newRow("level with the base") << TPoint { INT_MAX, 200 };
    QTest::newRow("above the base") << TPoint { 200, INT_MIN };
}

// A pointer position at the ends of the 32-bit range reaches the handlers unchanged and moves
// nothing.
void TestExtremes::pressAtTheLimits()
{
    QFETCH(TPoint, at);
    TZeroWait wait;
    TForm1 form;
    form.SetWait(&wait);
    const QImage before = form.PaintBox1->Canvas().Image().copy();
    for (auto button : { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton })
        SendPointer(form, QEvent::MouseButtonPress, button, button, Qt::NoModifier, at.X, at.Y);
    SendPointer(
        form, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, at.X, at.Y);
    QCOMPARE(form.Memo1->LineCount() + form.Memo2->LineCount() + form.Memo4->LineCount(), 0);
    QCOMPARE(form.PaintBox1->Canvas().Image(), before);
    SendPointer(
        form, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier, at.X, at.Y);
    QCOMPARE(form.BandAnchor(), at);
    QCOMPARE(form.BandEnd(), at);
}

QTEST_MAIN(TestExtremes)
#include "tst_extremes.moc"
