// Commands never nest: while one pauses, requests that come with no input event to hold back
// wait for it to end, drops are refused, and stopping belongs to the command under way only.
// The real event-loop pause runs here, shortened, so the nested event loop is the program's own.
#include "kinematics/Arm.h"
#include "support/Window.h"
#include "ui/Unit1.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTimer>
#include <QtTest>

using namespace twolink;
using testing::TWindow;

namespace {

// Pauses a hundred times shorter than the program's: the arc's replay takes about half a second.
constexpr int kSpeedUp = 100;

// A screen reader's press of a button: Qt's action interface clicks it directly, with no input
// event on the way.
void AccessiblePress(QWidget* button)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    QVERIFY(accessible && accessible->actionInterface());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// Offers text to the window at a point of a control, as a drag from another program does.
bool DropText(TForm1& form, QWidget* control, const QString& text)
{
    QMimeData data;
    data.setText(text);
    const QPointF at = control->mapTo(&form, control->rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.windowHandle(), &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.windowHandle(), &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.windowHandle(), &drop);
    return enter.isAccepted() || move.isAccepted() || drop.isAccepted();
}

struct TRealPauses : TWindow
{
    TEventLoopWait pauses { kSpeedUp };
    TRealPauses() { form.SetWait(&pauses); }
    // Runs once the command under way has reached its first pause.
    void DuringFirstPause(std::function<void()> act) { QTimer::singleShot(0, &form, std::move(act)); }
};

} // namespace

class TestNesting : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void accessiblePressWaitsForTheCommand();
    void dropDuringReplayIsRefused();
    void inputMethodTextWaitsForTheReplay();
    void closeWithNoCommandStopsNothing();
    void stopEndsTheCommandUnderWay();
};

void TestNesting::initTestCase()
{
    // The press below is a screen reader's; make sure Qt's action interface is what it reaches.
    QAccessible::setActive(true);
    // A close here tests the command's stop alone, not the application's quitting.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestNesting::accessiblePressWaitsForTheCommand()
{
    TRealPauses w;
    // Qt's press action clicks a tenth of a second later: the circle must outlast that.
    TEventLoopWait circlePauses { 4 };
    w.form.SetWait(&circlePauses);
    bool pressed = false;
    bool nested = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, &w.form, [&] {
        const bool circleDone = w.Canvas().Pixel(257, 144) == clLime;
        if (!circleDone && w.form.Memo3->LineCount() > 0)
            nested = true;
        if (!pressed && !circleDone && w.form.Busy()) {
            pressed = true;
            AccessiblePress(w.form.Button3);
            // The circle keeps the pauses it started with; the arc, once it runs, takes the short ones.
            w.form.SetWait(&w.pauses);
        }
    });
    watch.start(0);
    AccessiblePress(w.form.Button4);
    QTRY_COMPARE_WITH_TIMEOUT(w.form.windowTitle(), QStringLiteral("105--105--105"), 20000);
    QVERIFY(pressed);
    QVERIFY2(!nested, "the arc command ran inside the circle's pauses");
    QCOMPARE(w.Canvas().Pixel(257, 144), clLime);
    QCOMPARE(w.form.Memo3->LineCount(), 105);
}

void TestNesting::dropDuringReplayIsRefused()
{
    TRealPauses w;
    bool accepted = true;
    w.DuringFirstPause([&] { accepted = DropText(w.form, w.form.Memo3, QStringLiteral("300,200\n")); });
    w.form.Button3->click();
    QVERIFY(!accepted);
    // The replay followed the arc it traced, and only that.
    QCOMPARE(w.form.windowTitle(), QStringLiteral("105--105--105"));
    QCOMPARE(w.form.Memo3->LineCount(), 105);
    QCOMPARE(w.form.Memo3->Line(0), QStringLiteral("351,150"));
    QCOMPARE(w.form.Memo3->Line(104), QStringLiteral("258,136"));
}

void TestNesting::inputMethodTextWaitsForTheReplay()
{
    TRealPauses w;
    w.form.Memo3->setFocus();
    w.DuringFirstPause([&] {
        // An input method commits a point, with its line break, at the panel's caret.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("300,200\n"));
        QCoreApplication::sendEvent(w.form.Memo3, &commit);
    });
    w.form.Button3->click();
    // Had the text gone in during the replay, every later point would have moved down a line and
    // the last move would have gone to the point before the arc's last.
    const TArmTexts last = ArmTexts(*SolveArm({ 258, 136 }), ".");
    QCOMPARE(w.form.Memo1->Line(104), QString::fromStdString(last.Link1));
    QCOMPARE(w.form.windowTitle(), QStringLiteral("105--105--105"));
    // Afterwards the input method's text arrives.
    QTRY_COMPARE(w.form.Memo3->LineCount(), 106);
}

void TestNesting::closeWithNoCommandStopsNothing()
{
    TRealPauses w;
    w.form.close();
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    w.form.Button4->click();
    // Every one of the circle's 57 steps was drawn, the last included.
    QCOMPARE(w.Canvas().Pixel(257, 144), clLime);
}

void TestNesting::stopEndsTheCommandUnderWay()
{
    TRealPauses w;
    w.DuringFirstPause([&] { w.form.close(); });
    w.form.Button3->click();
    // Cut after its first point: no caption.
    QCOMPARE(w.form.Memo1->LineCount(), 1);
    QCOMPARE(w.form.windowTitle(), QStringLiteral("Form1"));
    // The next command is not stopped by the last one's stop.
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    w.form.Button3->click();
    QCOMPARE(w.form.windowTitle(), QStringLiteral("106--106--105"));
}

QTEST_MAIN(TestNesting)
#include "tst_nesting.moc"
