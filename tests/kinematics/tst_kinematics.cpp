#include "kinematics/ArmMove.h"
#include "kinematics/Elbow.h"
#include "platform/Numbers.h"

#include <QLocale>
#include <QtTest>
#include <climits>
#include <cmath>

using namespace twolink;

class TestKinematics : public QObject
{
    Q_OBJECT
private slots:
    void solveElbow_data();
    void solveElbow();
    void vectorAngle_data();
    void vectorAngle();
    void pointDistance_data();
    void pointDistance();
    void moveArm_data();
    void moveArm();
    void unreachableTargetsAreIgnored_data();
    void unreachableTargetsAreIgnored();
    void moveArmDrawsArmWithPenLeftBlueDotted();
    void notXorArmDrawnTwiceRestoresPixels();
};

// The known digits of a coordinate: the text of v starts with them.
static bool Starts(long double v, const QString& digits)
{
    return QString::number(static_cast<double>(v), 'f', 12).startsWith(digits);
}

void TestKinematics::solveElbow_data()
{
    QTest::addColumn<TPoint>("target");
    QTest::addColumn<QStringList>("elbows"); // Elbow1.x, Elbow1.y, Elbow2.x, Elbow2.y
    QTest::newRow("level right") << TPoint { 300, 200 }
                                 << QStringList { "275.5000000", "265.572478", "275.5000000", "134.427521" };
    QTest::newRow("straight up") << TPoint { 200, 100 }
                                 << QStringList { "265.572478", "124.5000000", "134.427521", "124.5000000" };
    QTest::newRow("level left") << TPoint { 100, 200 }
                                << QStringList { "124.5000000", "265.572478", "124.5000000", "134.427521" };
    QTest::newRow("general") << TPoint { 250, 120 }
                             << QStringList { "296.175778", "172.609861", "182.475907", "101.547442" };
    QTest::newRow("general lower left")
        << TPoint { 150, 250 } << QStringList { "198.994949", "299.994949", "100.005050", "201.005050" };
}

void TestKinematics::solveElbow()
{
    QFETCH(TPoint, target);
    QFETCH(QStringList, elbows);
    SolveElbow(target);
    QVERIFY2(Starts(Elbow1.x, elbows[0]), qPrintable(QString::number(double(Elbow1.x), 'f', 12)));
    QVERIFY2(Starts(Elbow1.y, elbows[1]), qPrintable(QString::number(double(Elbow1.y), 'f', 12)));
    QVERIFY2(Starts(Elbow2.x, elbows[2]), qPrintable(QString::number(double(Elbow2.x), 'f', 12)));
    QVERIFY2(Starts(Elbow2.y, elbows[3]), qPrintable(QString::number(double(Elbow2.y), 'f', 12)));
    // Both candidates really are 100 from the base and 70 from the target.
    for (const TExtendedPoint& e : { Elbow1, Elbow2 }) {
        QVERIFY(std::fabs(std::hypot(e.x - 200, e.y - 200) - 100) < 1e-9L);
        QVERIFY(std::fabs(std::hypot(e.x - target.X, e.y - target.Y) - 70) < 1e-9L);
    }
}

void TestKinematics::vectorAngle_data()
{
    QTest::addColumn<TPoint>("vector");
    QTest::addColumn<QString>("digits");
    // The approximate pi scales every angle by about 1 + 1.14e-9.
    QTest::newRow("east") << TPoint { 1, 0 } << "0.000000000000";
    QTest::newRow("north") << TPoint { 0, 1 } << "90.00000010284";
    QTest::newRow("west") << TPoint { -1, 0 } << "180.00000020568";
    QTest::newRow("south, negative plus 360") << TPoint { 0, -1 } << "269.99999989716";
    QTest::newRow("north-east") << TPoint { 1, 1 } << "45.00000005142";
}

void TestKinematics::vectorAngle()
{
    QFETCH(TPoint, vector);
    QFETCH(QString, digits);
    const long double angle = VectorAngle360(vector);
    QVERIFY2(Starts(angle, digits), qPrintable(QString::number(double(angle), 'f', 12)));
    QVERIFY(angle >= 0 && angle < 360);
}

void TestKinematics::pointDistance_data()
{
    QTest::addColumn<TPoint>("a");
    QTest::addColumn<TPoint>("b");
    QTest::addColumn<double>("distance");
    QTest::newRow("outer limit exactly") << TPoint { 200, 200 } << TPoint { 370, 200 } << 170.0;
    QTest::newRow("inner limit exactly") << TPoint { 200, 200 } << TPoint { 230, 200 } << 30.0;
    QTest::newRow("3-4-5 reversed") << TPoint { 3, 4 } << TPoint { 0, 0 } << 5.0;
    // A 32-bit sum would overflow here.
    QTest::newRow("2^31-1 apart on both axes")
        << TPoint { 0, 0 } << TPoint { INT_MAX, INT_MAX } << std::sqrt(2.0) * INT_MAX;
    QTest::newRow("extreme corners") << TPoint { INT_MIN, INT_MIN } << TPoint { INT_MAX, INT_MAX }
                                     << std::sqrt(2.0) * 4294967295.0;
}

void TestKinematics::pointDistance()
{
    QFETCH(TPoint, a);
    QFETCH(TPoint, b);
    QFETCH(double, distance);
    QCOMPARE(static_cast<double>(PointDistance(a, b)), distance);
    QCOMPARE(PointDistance(a, b), PointDistance(b, a));
}

struct TArmFixture
{
    TCanvas canvas { 417, 393 };
    TMemo memo1, memo2, memo4;
    TArmView view { canvas, memo1, memo2, memo4 };
    TArmFixture() { canvas.Fill(0xF0F0F0); }
};

void TestKinematics::moveArm_data()
{
    QTest::addColumn<TPoint>("target");
    QTest::addColumn<QString>("memo1");
    QTest::addColumn<QString>("memo2");
    QTest::addColumn<QString>("memo4");
    QTest::newRow("level right, 275.5 ties to 276") << TPoint { 300, 200 } << "40.9717363803319"
                                                    << "289.983106441894"
                                                    << "110.988629938438";
    QTest::newRow("level left, 124.5 ties to 124") << TPoint { 100, 200 } << "220.971736174652"
                                                   << "109.983106647574"
                                                   << "110.988629527078";
    QTest::newRow("above the base takes Elbow2") << TPoint { 200, 100 } << "130.971736483172"
                                                 << "19.983106544734"
                                                 << "110.988629938438";
    QTest::newRow("below the base takes Elbow1") << TPoint { 200, 300 } << "310.971736277492"
                                                 << "199.983106339054"
                                                 << "110.988629938438";
    QTest::newRow("general") << TPoint { 250, 120 } << "100.407711427223"
                             << "345.173520012703"
                             << "115.23419141452";
    QTest::newRow("lower left") << TPoint { 150, 250 } << "269.427061198822"
                                << "134.421274587991"
                                << "135.005786610831";
    QTest::newRow("near the outer limit") << TPoint { 369, 200 } << "5.14276456376071"
                                          << "352.568592020336"
                                          << "12.5741725434248";
    QTest::newRow("near the inner limit") << TPoint { 231, 200 } << "12.0947570908324"
                                          << "197.402703945562"
                                          << "174.692053145271";
}

void TestKinematics::moveArm()
{
    QFETCH(TPoint, target);
    QFETCH(QString, memo1);
    QFETCH(QString, memo2);
    QFETCH(QString, memo4);
    TArmFixture f;
    MoveArmTo(f.view, target.X, target.Y);
    QCOMPARE(f.memo1.LineCount(), 1);
    QCOMPARE(f.memo2.LineCount(), 1);
    QCOMPARE(f.memo4.LineCount(), 1);
    QCOMPARE(f.memo1.Line(0), memo1);
    QCOMPARE(f.memo2.Line(0), memo2);
    QCOMPARE(f.memo4.Line(0), memo4);
}

void TestKinematics::unreachableTargetsAreIgnored_data()
{
    QTest::addColumn<TPoint>("target");
    QTest::newRow("the base") << TPoint { 200, 200 };
    QTest::newRow("exactly 170") << TPoint { 370, 200 };
    QTest::newRow("exactly 30") << TPoint { 230, 200 };
    QTest::newRow("far outside") << TPoint { -40000, 40000 };
}

void TestKinematics::unreachableTargetsAreIgnored()
{
    QFETCH(TPoint, target);
    TArmFixture f;
    f.canvas.Pen = { clRed, psSolid, pmCopy };
    const QImage before = f.canvas.Image().copy();
    MoveArmTo(f.view, target.X, target.Y);
    QCOMPARE(f.memo1.LineCount() + f.memo2.LineCount() + f.memo4.LineCount(), 0);
    QCOMPARE(f.canvas.Image(), before);
    QCOMPARE(f.canvas.Pen.Color, clRed);
    QVERIFY(f.canvas.Pen.Style == psSolid);
}

void TestKinematics::moveArmDrawsArmWithPenLeftBlueDotted()
{
    TArmFixture f;
    f.canvas.Brush.Style = bsClear;
    MoveArmTo(f.view, 250, 120);
    // Link 1 starts at the base, drawn in blue over the ray's first pixel.
    QCOMPARE(f.canvas.Pixel(200, 200), clBlue);
    // Link 2 starts at the target, in red.
    QCOMPARE(f.canvas.Pixel(250, 120), clRed);
    // The elbow is the end of both links and so is left out.
    QCOMPARE(f.canvas.Pixel(182, 102), TColor(0xF0F0F0));
    QCOMPARE(f.canvas.Pen.Color, clBlue);
    QVERIFY(f.canvas.Pen.Style == psDot);
    QVERIFY(f.canvas.Pen.Mode == pmCopy);
}

void TestKinematics::notXorArmDrawnTwiceRestoresPixels()
{
    TArmFixture f;
    f.canvas.Brush.Style = bsClear;
    f.canvas.Pen.Mode = pmNotXor;
    const QImage before = f.canvas.Image().copy();
    MoveArmTo(f.view, 150, 250);
    QVERIFY(f.canvas.Image() != before);
    MoveArmTo(f.view, 150, 250);
    QCOMPARE(f.canvas.Image(), before);
    QCOMPARE(f.memo1.LineCount(), 2);
}

QTEST_MAIN(TestKinematics)
#include "tst_kinematics.moc"
