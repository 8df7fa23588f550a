// The arm move: the pose drawn on the canvas and its texts appended to the panels.
#include "kinematics_view/ArmMove.h"
#include "support/ArmTable.h"
#include "support/CanvasPanels.h"

#include <QtTest>

using namespace twolink;

using TArmFixture = twolink::testing::TCanvasPanels;

class TestArmMove : public QObject
{
    Q_OBJECT
private slots:
    void moveArm_data();
    void moveArm();
    void unreachableTargetsAreIgnored_data();
    void unreachableTargetsAreIgnored();
    void moveArmDrawsArmWithPenLeftBlueDotted();
    void notXorArmDrawnTwiceRestoresPixels();
    void moveArmOnAnArithmeticHandedIn();
};

void TestArmMove::moveArm_data()
{
    // The rows are those of the kinematics test, so each panel must receive exactly the text
    // computed for the pose.
    testing::AddArmTableRows();
}

void TestArmMove::moveArm()
{
    QFETCH(TPoint, target);
    QFETCH(QString, memo1);
    QFETCH(QString, memo2);
    QFETCH(QString, memo4);
    TArmFixture f;
    MoveArmTo(f.arm, target.X, target.Y);
    QCOMPARE(f.memo1.LineCount(), 1);
    QCOMPARE(f.memo2.LineCount(), 1);
    QCOMPARE(f.memo4.LineCount(), 1);
    QCOMPARE(f.memo1.Line(0), memo1);
    QCOMPARE(f.memo2.Line(0), memo2);
    QCOMPARE(f.memo4.Line(0), memo4);
}

void TestArmMove::unreachableTargetsAreIgnored_data()
{
    QTest::addColumn<TPoint>("target");
    QTest::newRow("the base") << TPoint { 200, 200 };
    QTest::newRow("exactly 170") << TPoint { 370, 200 };
    QTest::newRow("exactly 30") << TPoint { 230, 200 };
    QTest::newRow("far outside") << TPoint { -40000, 40000 };
}

void TestArmMove::unreachableTargetsAreIgnored()
{
    QFETCH(TPoint, target);
    TArmFixture f;
    f.canvas.Pen = { clRed, psSolid, pmCopy };
    const QImage before = f.canvas.Image().copy();
    MoveArmTo(f.arm, target.X, target.Y);
    QCOMPARE(f.memo1.LineCount() + f.memo2.LineCount() + f.memo4.LineCount(), 0);
    QCOMPARE(f.canvas.Image(), before);
    QCOMPARE(f.canvas.Pen.Color, clRed);
    QVERIFY(f.canvas.Pen.Style == psSolid);
}

void TestArmMove::moveArmDrawsArmWithPenLeftBlueDotted()
{
    TArmFixture f;
    f.canvas.Brush.Style = bsClear;
    MoveArmTo(f.arm, 250, 120);
    // Link 1 starts at the base, drawn in blue over the ray's first pixel.
    QCOMPARE(f.canvas.Pixel(200, 200), clBlue);
    // Link 2 starts at the target, in red.
    QCOMPARE(f.canvas.Pixel(250, 120), clRed);
    // The elbow is the end of both links and so is left out.
    QCOMPARE(f.canvas.Pixel(182, 102), testing::kFace);
    QCOMPARE(f.canvas.Pen.Color, clBlue);
    QVERIFY(f.canvas.Pen.Style == psDot);
    QVERIFY(f.canvas.Pen.Mode == pmCopy);
}

void TestArmMove::notXorArmDrawnTwiceRestoresPixels()
{
    TArmFixture f;
    f.canvas.Brush.Style = bsClear;
    f.canvas.Pen.Mode = pmNotXor;
    const QImage before = f.canvas.Image().copy();
    MoveArmTo(f.arm, 150, 250);
    QVERIFY(f.canvas.Image() != before);
    MoveArmTo(f.arm, 150, 250);
    QCOMPARE(f.canvas.Image(), before);
    QCOMPARE(f.memo1.LineCount(), 2);
}

// The move another arithmetic is handed to (the benchmarks' soft type) takes its reach, elbow and
// texts from that arithmetic alone: here one that reaches a target the program's cannot.
void TestArmMove::moveArmOnAnArithmeticHandedIn()
{
    const TArmArithmetic madeUp {
        [](TPoint target) {
            return target == TPoint { 10, 10 };
        },
        [](TPoint, std::string_view separator) {
            return TArmSolution { { 10, 200 }, "1" + std::string(separator) + "5", "2", "3" };
        },
    };
    TArmFixture f;
    f.canvas.Brush.Style = bsClear;
    MoveArmTo(f.arm, 10, 10, madeUp);
    QCOMPARE(f.canvas.Pixel(10, 50), clRed);
    QCOMPARE(f.canvas.Pixel(160, 200), clBlue);
    QCOMPARE(testing::PanelLines(f.memo1), QStringList { "1.5" });
    QCOMPARE(testing::PanelLines(f.memo2), QStringList { "2" });
    QCOMPARE(testing::PanelLines(f.memo4), QStringList { "3" });
    MoveArmTo(f.arm, 250, 120, madeUp);
    QCOMPARE(f.memo1.LineCount(), 1);
}

QTEST_MAIN(TestArmMove)
#include "tst_armmove.moc"
