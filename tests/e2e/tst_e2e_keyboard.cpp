// The drawing area by keys alone in a real X server with a window manager, against the same
// session with the mouse: xdotool's keys (F6, arrows, Space, Ctrl+Space with Ctrl+arrows, F6 back,
// Tab to Button2, Space) and xdotool's pointer must leave the same panels, point log, band,
// caption and picture.

#include "pause/InputHold.h"
#include "pause/Pause.h"
#include "support/Outcome.h"
#include "support/Polling.h"
#include "support/Xdotool.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QtTest>

using namespace twolink;
using twolink::testing::kPatience;
using twolink::testing::Outcome;
using twolink::testing::PollFor;
using twolink::testing::TOutcome;
using twolink::testing::Xdotool;

namespace {

// Each key on its own, and its events handled before the next: the window sees them as typed.
void Keys(const QStringList& keys)
{
    for (const QString& key : keys) {
        Xdotool({ "key", key });
        QTest::qWait(30);
    }
}

// Joined with + into one list for Keys, so a run of equal steps is still sent as separate key
// presses; n of 0 gives an empty list.
QStringList Times(int n, const QString& key)
{
    QStringList keys;
    for (int i = 0; i < n; ++i)
        keys << key;
    return keys;
}

// xdotool's keys go to whichever window has the focus, so each half must wait here until its form
// is active, or the first keys could land elsewhere.
bool Shown(TForm1& form)
{
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form, kPatience);
}

} // namespace

class TestE2eKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void keysDrawAsTheMouseDoes();
};

void TestE2eKeyboard::keysDrawAsTheMouseDoes()
{
    // Declared outside the block so that the outcome outlives its form: the first form is
    // destroyed before the second is made, and each half starts from a fresh one.
    TOutcome byKeys;
    {
        TForm1 form;
        QVERIFY(Shown(form));
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget() == form.Button1, kPatience);
        Keys({ "F6" });
        QTRY_VERIFY_WITH_TIMEOUT(form.PaintBox1->hasFocus(), kPatience);
        // The counts fit a Shift step of 10 from (200, 200): 5 right and 8 up give (250, 120),
        // where the mouse half clicks, and after Home 10 left and 10 up give (100, 100), checked
        // below.
        Keys(Times(5, "shift+Right") + Times(8, "shift+Up") + QStringList { "space", "Home" }
            + Times(10, "shift+Left") + Times(10, "shift+Up"));
        QCOMPARE(form.PaintBox1->KeyboardPointer(), QPoint(100, 100));
        // Ctrl stays down across the separate xdotool calls of Keys, so Space and the arrows all
        // arrive with it. The steps are now single pixels: 4 right and 2 down end at (104, 102).
        Xdotool({ "keydown", "ctrl" });
        Keys(QStringList { "space" } + Times(4, "Right") + Times(2, "Down"));
        Xdotool({ "keyup", "ctrl" });
        QTest::qWait(30);
        // Letting go of Ctrl is what ends the held button here, as no second Space is sent; F6
        // must wait until the drag is over.
        QTRY_VERIFY_WITH_TIMEOUT(!form.PaintBox1->KeyboardButtonHeld(), kPatience);
        Keys({ "F6" });
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget() == form.Button1, kPatience);
        Keys({ "Tab", "Tab", "Tab" });
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget() == form.Button2, kPatience);
        Keys({ "space" });
        // The caption shows that Button2's work is done; an outcome taken earlier could miss part
        // of it.
        QVERIFY(PollFor([&] { return form.windowTitle() == u"5--5--4"; }));
        byKeys = Outcome(form);
    }
    TOutcome byMouse;
    {
        TForm1 form;
        QVERIFY(Shown(form));
        // Turns a point of the drawing area into the screen coordinates that xdotool's mousemove
        // takes.
        const auto at = [&form](int x, int y) {
            const QPoint p = form.PaintBox1->mapToGlobal(QPoint(x, y));
            return QStringList { "mousemove", QString::number(p.x()), QString::number(p.y()) };
        };
        Xdotool(at(250, 120) + QStringList { "click", "1" });
        QTest::qWait(30);
        Xdotool(at(100, 100) + QStringList { "keydown", "ctrl", "mousedown", "1" });
        // One pixel per move with a wait between, matching the six arrow keys, so that both halves
        // pass through the same points and not just the same ends.
        for (const QPoint p : { QPoint(101, 100), QPoint(102, 100), QPoint(103, 100), QPoint(104, 100),
                 QPoint(104, 101), QPoint(104, 102) }) {
            QTest::qWait(30);
            Xdotool(at(p.x(), p.y()));
        }
        QTest::qWait(30);
        Xdotool({ "mouseup", "1", "keyup", "ctrl" });
        QTest::qWait(30);
        const QPoint button = form.Button2->mapToGlobal(form.Button2->rect().center());
        Xdotool({ "mousemove", QString::number(button.x()), QString::number(button.y()), "click", "1" });
        QVERIFY(PollFor([&] { return form.windowTitle() == u"5--5--4"; }));
        byMouse = Outcome(form);
    }
    QCOMPARE(byKeys.Panels, byMouse.Panels);
    QCOMPARE(byKeys.Band, byMouse.Band);
    QCOMPARE(byKeys.Caption, byMouse.Caption);
    // Fixes the band to a known value, since two halves that both drew nothing would also compare
    // equal.
    QCOMPARE(byKeys.Band, QStringLiteral("1 100,100 104,102"));
    QVERIFY(byKeys.Picture == byMouse.Picture);
}

QTEST_MAIN(TestE2eKeyboard)
#include "tst_e2e_keyboard.moc"
