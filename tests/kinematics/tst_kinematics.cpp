// The arm's geometry as values, with no QApplication: kinematics links no Qt.
#include "kinematics/Arm.h"
#include "kinematics/Elbow.h"
#include "support/ArmTable.h"

#include <QtTest>
#include <climits>
#include <cmath>

using namespace twolink;

class TestKinematics : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs a slot once for each row that the slot of the same name ending in _data adds;
    // QFETCH picks up that row's columns by name.
    void solveElbow_data();
    void solveElbow();
    void vectorAngle_data();
    void vectorAngle();
    void pointDistance_data();
    void pointDistance();
    void solveArm_data();
    void solveArm();
    void solveArmNeedsNoState();
    void unreachableTargets_data();
    void unreachableTargets();
};

// Twelve decimals are more than any expected text holds, so the rounding of the last one seldom
// reaches the digits compared.
static QString Shown(Extended v)
{
    return QString::number(static_cast<double>(ToLongDouble(v)), 'f', 12);
}

// The known digits of a coordinate: the text of v starts with them.
static bool Starts(Extended v, const QString& digits)
{
    return Shown(v).startsWith(digits);
}

void TestKinematics::solveElbow_data()
{
    QTest::addColumn<TPoint>("target");
    QTest::addColumn<QStringList>("elbows"); // Elbow1.x, Elbow1.y, Elbow2.x, Elbow2.y
    // The target is 100 from the base at (200, 200). The elbow lies (100² - 70² + 100²) / (2 ·
    // 100) = 75.5 along the line to it and √(100² - 75.5²) = 65.572478 to either side, which gives
    // x 275.5 and y 265.57 or 134.43.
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
    // The result is left in the globals Elbow1 and Elbow2, so they have to be read before anything
    // solves again.
    SolveElbow(target);
    QVERIFY2(Starts(Elbow1.x, elbows[0]), qPrintable(Shown(Elbow1.x)));
    QVERIFY2(Starts(Elbow1.y, elbows[1]), qPrintable(Shown(Elbow1.y)));
    QVERIFY2(Starts(Elbow2.x, elbows[2]), qPrintable(Shown(Elbow2.x)));
    QVERIFY2(Starts(Elbow2.y, elbows[3]), qPrintable(Shown(Elbow2.y)));
    // Both candidates really are 100 from the base and 70 from the target.
    for (const TExtendedPoint& e : { Elbow1, Elbow2 }) {
        // The difference is taken in Extended and only then converted, so the conversion cannot
        // blur the small tolerance.
        QVERIFY(std::fabs(std::hypot(ToLongDouble(e.x - 200), ToLongDouble(e.y - 200)) - 100) < 1e-9L);
        QVERIFY(
            std::fabs(std::hypot(ToLongDouble(e.x - target.X), ToLongDouble(e.y - target.Y)) - 70) < 1e-9L);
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
    // The raw angle is about -90.0000001; adding 360 gives 269.9999999, a little under 270 where
    // north is a little over 90.
    QTest::newRow("south, negative plus 360") << TPoint { 0, -1 } << "269.99999989716";
    QTest::newRow("north-east") << TPoint { 1, 1 } << "45.00000005142";
}

void TestKinematics::vectorAngle()
{
    QFETCH(TPoint, vector);
    QFETCH(QString, digits);
    const Extended angle = VectorAngle360(vector);
    QVERIFY2(Starts(angle, digits), qPrintable(Shown(angle)));
    // The range is half open: 360 itself must never come out.
    QVERIFY(angle >= 0 && angle < 360);
}

void TestKinematics::pointDistance_data()
{
    QTest::addColumn<TPoint>("a");
    QTest::addColumn<TPoint>("b");
    QTest::addColumn<double>("distance");
    // The two links, 100 and 70 long, reach 100 + 70 = 170 when stretched out and 100 - 70 = 30
    // when folded. The distance must be exact here, since the reach test turns on these values.
    QTest::newRow("outer limit exactly") << TPoint { 200, 200 } << TPoint { 370, 200 } << 170.0;
    QTest::newRow("inner limit exactly") << TPoint { 200, 200 } << TPoint { 230, 200 } << 30.0;
    QTest::newRow("3-4-5 reversed") << TPoint { 3, 4 } << TPoint { 0, 0 } << 5.0;
    // A 32-bit sum would overflow here.
    QTest::newRow("2^31-1 apart on both axes")
        << TPoint { 0, 0 } << TPoint { INT_MAX, INT_MAX } << std::sqrt(2.0) * INT_MAX;
    // Here even the difference on one axis, 2^32 - 1, is too large for a 32-bit integer.
    QTest::newRow("extreme corners") << TPoint { INT_MIN, INT_MIN } << TPoint { INT_MAX, INT_MAX }
                                     << std::sqrt(2.0) * 4294967295.0;
}

void TestKinematics::pointDistance()
{
    QFETCH(TPoint, a);
    QFETCH(TPoint, b);
    QFETCH(double, distance);
    QCOMPARE(static_cast<double>(ToLongDouble(PointDistance(a, b))), distance);
    QCOMPARE(ToLongDouble(PointDistance(a, b)), ToLongDouble(PointDistance(b, a)));
}

void TestKinematics::solveArm_data()
{
    // The same rows feed the arm move tests, so the pose's texts and the panels' lines are held to
    // one table.
    testing::AddArmTableRows();
}

void TestKinematics::solveArm()
{
    QFETCH(TPoint, target);
    QFETCH(QString, memo1);
    QFETCH(QString, memo2);
    QFETCH(QString, memo4);
    const std::optional<TArmPose> pose = SolveArm(target);
    QVERIFY(pose);
    QCOMPARE(pose->Target, target);
    const TArmTexts texts = ArmTexts(*pose, ".");
    QCOMPARE(QString::fromStdString(texts.Link1), memo1);
    QCOMPARE(QString::fromStdString(texts.Link2), memo2);
    QCOMPARE(QString::fromStdString(texts.Difference), memo4);
    // The rounded elbow is within a pixel of the circle of link 1.
    QVERIFY(std::abs(std::hypot(pose->Elbow.X - 200.0, pose->Elbow.Y - 200.0) - 100) < 1);
}

void TestKinematics::solveArmNeedsNoState()
{
    // Whatever the last solve left behind plays no part in a pose.
    SolveElbow({ 150, 250 });
    // A copy, to show afterwards that SolveArm did not write to the global.
    const TExtendedPoint left1 = Elbow1;
    const std::optional<TArmPose> pose = SolveArm({ 300, 200 });
    QVERIFY(pose);
    // This is the second candidate of the "level right" row, (275.5, 134.43), rounded to whole
    // pixels.
    QCOMPARE(pose->Elbow, (TPoint { 276, 134 }));
    QCOMPARE(ToLongDouble(Elbow1.x), ToLongDouble(left1.x));
    // With nonsense in both globals the pose must still come out the same, so SolveArm cannot be
    // reading them.
    Elbow1 = { 1e6, -1e6 };
    Elbow2 = { -1e6, 1e6 };
    QCOMPARE(SolveArm({ 300, 200 })->Elbow, (TPoint { 276, 134 }));
}

void TestKinematics::unreachableTargets_data()
{
    QTest::addColumn<TPoint>("target");
    QTest::newRow("the base") << TPoint { 200, 200 };
    // Both limits are exclusive: a target at exactly 170 or 30 is refused, although the distances
    // themselves are computed exactly.
    QTest::newRow("exactly 170") << TPoint { 370, 200 };
    QTest::newRow("exactly 30") << TPoint { 230, 200 };
    QTest::newRow("far outside") << TPoint { -40000, 40000 };
    // The offsets from the base do not fit 32 bits on either axis, and a wrapped distance could
    // pass for a reachable one.
    QTest::newRow("32-bit corner") << TPoint { INT_MIN, INT_MAX };
}

void TestKinematics::unreachableTargets()
{
    QFETCH(TPoint, target);
    QVERIFY(!Reachable(target));
    QVERIFY(!SolveArm(target));
}

QTEST_APPLESS_MAIN(TestKinematics)
#include "tst_kinematics.moc"
