/*
 * Drives the drawing area by key events alone and checks that this has the same effect as a mouse:
 * the same handler calls, the same panels, band, caption and picture. Type turns a short script
 * into key presses and releases sent to PaintBox1, and Focus must come before it. TCalls sits
 * between the box and the form's handlers, logging each call and passing it on, so the program
 * still behaves as usual while it is watched. Further tests cover the pointer's limits and
 * drawing, the focus order, keys typed during a running command, and the text given to screen
 * readers. Each test body builds its own window, so no arm or pointer position carries over from
 * one row to the next.
 */
#include "support/Layout.h"
#include "support/MetaTypes.h"
#include "support/Outcome.h"
#include "support/Window.h"
#include "ui/FileActions.h"
#include "ui/Unit1.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTemporaryDir>
#include <QtTest>
#include <vector>

using namespace twolink;
using twolink::testing::Outcome;
using twolink::testing::TOutcome;
using twolink::testing::TWindow;

namespace {

// The handler calls a drawing area made, one text each: "down CL 100,100", "move CL 101,100",
// "up C 104,102"; the shift state as S, A, C, L, R, M, D.
class TCalls
{
public:
    // Replaces the box's three handlers with ones that log first and then call the form's own
    // method, so a logged press still moves the arm or starts a band. The handlers keep this and
    // form by address: the object has to stay where it is, and alive, for as long as the box
    // receives input.
    explicit TCalls(TForm1& form)
    {
        TPaintBox* box = form.PaintBox1;
        box->OnMouseDown = [this, &form](TMouseButton b, TShiftState s, int x, int y) {
            Calls << Call("down", s, x, y);
            form.PaintBox1MouseDown(b, s, x, y);
        };
        box->OnMouseMove = [this, &form](TShiftState s, int x, int y) {
            Calls << Call("move", s, x, y);
            form.PaintBox1MouseMove(s, x, y);
        };
        box->OnMouseUp = [this, &form](TMouseButton b, TShiftState s, int x, int y) {
            Calls << Call("up", s, x, y);
            form.PaintBox1MouseUp(b, s, x, y);
        };
    }
    QStringList Calls;

private:
    // Letters come out in the order of the table, not the order of pressing, so Shift, Ctrl and
    // the left button read "SCL"; an empty state becomes "-". The first arg fills %1 and %2
    // together, then x and y take %3 and %4, giving for example "down SCL 200,200".
    static QString Call(const char* kind, TShiftState s, int x, int y)
    {
        QString keys;
        const std::pair<ShiftKey, char> names[] = { { ssShift, 'S' }, { ssAlt, 'A' }, { ssCtrl, 'C' },
            { ssLeft, 'L' }, { ssRight, 'R' }, { ssMiddle, 'M' }, { ssDouble, 'D' } };
        for (const auto& [key, name] : names)
            if (s & key)
                keys += QLatin1Char(name);
        return QStringLiteral("%1 %2 %3,%4")
            .arg(QLatin1String(kind), keys.isEmpty() ? QStringLiteral("-") : keys)
            .arg(x)
            .arg(y);
    }
};

// The event can live on the stack because sendEvent delivers it before returning and takes no
// ownership. It goes straight to the given widget, so the caller has to see to the focus itself.
void Key(QWidget* to, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers mods)
{
    QKeyEvent event(type, key, mods);
    QCoreApplication::sendEvent(to, &event);
}

// Types a script of keys into the drawing area: "Home", "S-Left*10" (Shift, ten times),
// "C-Space" (Ctrl), "^C" (Ctrl let go), separated by spaces. A modifier stays down from one key
// to the next until "^C": no key events of its own are sent for it but that release.
void Type(QWidget* to, const QString& script)
{
    // "C-S-Left*10" is taken apart from the end: the count 10 is cut off first, then "C-" and "S-"
    // are stripped into modifiers, and "Left" remains as the key name.
    for (const QString& word : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (word == u"^C") {
            // The release carries no modifiers, as Ctrl is already up by then; that is why the
            // expected "up" call after "^C" shows "-" and not "C".
            Key(to, QEvent::KeyRelease, Qt::Key_Control, {});
            continue;
        }
        QString name = word;
        int times = 1;
        if (const qsizetype star = name.indexOf(QLatin1Char('*')); star >= 0) {
            times = name.mid(star + 1).toInt();
            name.truncate(star);
        }
        Qt::KeyboardModifiers mods;
        // A prefix other than "C-" counts as Shift. The size check keeps at least one character
        // for the key name.
        while (name.size() > 2 && name[1] == QLatin1Char('-')) {
            mods |= name[0] == QLatin1Char('C') ? Qt::ControlModifier : Qt::ShiftModifier;
            name.remove(0, 2);
        }
        const QKeySequence sequence = QKeySequence::fromString(name);
        // A failed check returns from Type only: the rest of the script is not typed, and the
        // calling test runs on although it is marked as failed.
        QVERIFY2(sequence.count() == 1, qPrintable(word));
        const auto key = Qt::Key(sequence[0].key());
        // Each repeat is a full press and release with the modifiers still set, so "S-Left*10"
        // makes ten separate moves, and letting go of Space does not look like letting go of Ctrl.
        for (int i = 0; i < times; ++i) {
            Key(to, QEvent::KeyPress, key, mods);
            Key(to, QEvent::KeyRelease, key, mods);
        }
    }
}

// The call is a toggle: a second one hands the focus back, so use this only while the drawing area
// does not have it. The focus may arrive only after events have been processed, hence the waiting
// check.
void Focus(TWindow& w)
{
    w.form.PaintBox1->ToggleKeyboardFocus();
    QTRY_VERIFY(w.form.PaintBox1->hasFocus());
}

} // namespace

// Qt Test runs the _data slot first, then the slot of the same name once for each row, so the two
// names must keep matching.
class TestKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void keysMakeTheCallsAMouseMakes_data();
    void keysMakeTheCallsAMouseMakes();
    void keySessionEqualsMouseSession();
    void pointerStaysWhereAMouseCanBe_data();
    void pointerStaysWhereAMouseCanBe();
    void pointerIsDrawnOverThePicture();
    void windowKeepsItsDesign();
    void f6GoesAndComesBack_data();
    void f6GoesAndComesBack();
    void keysWaitForACommand();
    void screenReaderIsTold_data();
    void screenReaderIsTold();
    void numbersAsThePanelsShowThem_data();
    void numbersAsThePanelsShowThem();
};

void TestKeyboard::keysMakeTheCallsAMouseMakes_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("arrows and Home move")
        << "Right S-Down Home" << QStringList { "move - 201,200", "move - 201,210", "move - 200,200" };
    // A plain arrow moves the pointer by 1 and Shift makes it 10: five steps right from 200 reach
    // 250, and eight steps up reach 120, as y grows downwards. Every step is a call of its own, so
    // the list needs all thirteen moves before the press.
    QTest::newRow("Space presses and releases")
        << "S-Right*5 S-Up*8 Space"
        << QStringList { "move - 210,200", "move - 220,200", "move - 230,200", "move - 240,200",
               "move - 250,200", "move - 250,190", "move - 250,180", "move - 250,170", "move - 250,160",
               "move - 250,150", "move - 250,140", "move - 250,130", "move - 250,120", "down L 250,120",
               "up - 250,120" };
    // Return and the keypad's Enter are different key codes in Qt, so both are typed.
    QTest::newRow("Enter is Space") << "Return Enter"
                                    << QStringList { "down L 200,200", "up - 200,200", "down L 200,200",
                                           "up - 200,200" };
    QTest::newRow("Shift+Space reports Shift")
        << "S-Space" << QStringList { "down SL 200,200", "up S 200,200" };
    // The L in the moves shows that the button counts as held after Space itself has been
    // released; only the release of Ctrl ends it.
    QTest::newRow("Ctrl+Space holds, Ctrl up lets go")
        << "C-Space C-Right C-Down ^C"
        << QStringList { "down CL 200,200", "move CL 201,200", "move CL 201,201", "up - 201,201" };
    QTest::newRow("Ctrl+Shift+arrows drag by 10")
        << "C-Space C-S-Left ^C" << QStringList { "down CL 200,200", "move CL 190,200", "up - 190,200" };
    // Here "up" still shows C because Ctrl is down, and the last move has lost its L: the hold is
    // over although the modifier is not.
    QTest::newRow("Escape lets go with Ctrl still down")
        << "C-Space C-Up C-Escape C-Up"
        << QStringList { "down CL 200,200", "move CL 200,199", "up C 200,199", "move C 200,198" };
    // Two presses without a release between them are something a mouse cannot do, so "up" has to
    // come before the second "down", at the same point.
    QTest::newRow("a second Ctrl+Space lets go first")
        << "C-Space C-Right C-Space"
        << QStringList { "down CL 200,200", "move CL 201,200", "up C 201,200", "down CL 201,200" };
    QTest::newRow("Ctrl+Shift+Space moves the arm and holds")
        << "C-S-Space ^C" << QStringList { "down SCL 200,200", "up - 200,200" };
    QTest::newRow("Escape unheld does nothing") << "Escape" << QStringList {};
}

void TestKeyboard::keysMakeTheCallsAMouseMakes()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, calls);
    TWindow w(true);
    // Hooked in before the focus moves, so a handler call caused by taking the focus would show up
    // in the list and fail the row.
    TCalls made(w.form);
    Focus(w);
    Type(w.form.PaintBox1, keys);
    QCOMPARE(made.Calls, calls);
}

void TestKeyboard::keySessionEqualsMouseSession()
{
    // A press within reach, a band from (100,100) to (104,102) and Button2, by keys and by mouse.
    TWindow mouse;
    mouse.Press(Qt::LeftButton, {}, 250, 120);
    mouse.Send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {}, 250, 120);
    // The drag names every point the keys pass through, four to the right and two down, because
    // each one is a separate move call and a shortcut would give a different session.
    mouse.CtrlDrag(
        { 100, 100 }, { { 101, 100 }, { 102, 100 }, { 103, 100 }, { 104, 100 }, { 104, 101 }, { 104, 102 } });
    mouse.form.Button2Click();

    TWindow keys(true);
    Focus(keys);
    // The first press is at (250,120). Home then returns to (200,200), and ten Shift steps left
    // and up lead to (100,100), where the band starts.
    Type(keys.form.PaintBox1, "S-Right*5 S-Up*8 Space Home S-Left*10 S-Up*10 C-Space C-Right*4 C-Down*2 ^C");
    keys.form.PaintBox1->ToggleKeyboardFocus();
    QTest::keyClick(keys.form.Button2, Qt::Key_Space);
    // The outcome may be read only once the line command has finished.
    QTRY_VERIFY(!keys.form.Busy());

    const TOutcome a = Outcome(mouse.form);
    const TOutcome b = Outcome(keys.form);
    QCOMPARE(b.Panels, a.Panels);
    QCOMPARE(b.Band, a.Band);
    QCOMPARE(b.Caption, a.Caption);
    // Checked against a fixed text as well, so that two sessions that are wrong in the same way do
    // not pass.
    QCOMPARE(b.Caption, QStringLiteral("5--5--4"));
    QVERIFY(b.Picture == a.Picture);
}

void TestKeyboard::pointerStaysWhereAMouseCanBe_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QPoint>("pointer");
    // 25 steps of 10 would lead to -50, so the pointer has to stop at 0; the next two rows
    // overshoot the bottom and right edges in the same way.
    QTest::newRow("unheld, held to the left edge") << "S-Left*25" << QPoint(0, 200);
    QTest::newRow("unheld, held to the bottom edge") << "S-Down*25" << QPoint(200, 392);
    QTest::newRow("unheld, held to the right edge") << "S-Right*25" << QPoint(416, 200);
    // While the button is held the pointer may leave the area, as a captured mouse can: 200 - 21 *
    // 10 = -10. The next row lets go and expects it back at 0.
    QTest::newRow("held, beyond the left edge") << "C-Space C-S-Left*21" << QPoint(-10, 200);
    QTest::newRow("let go beyond it, back on the edge") << "C-Space C-S-Left*21 ^C" << QPoint(0, 200);
}

void TestKeyboard::pointerStaysWhereAMouseCanBe()
{
    QFETCH(QString, keys);
    QFETCH(QPoint, pointer);
    TWindow w(true);
    Focus(w);
    Type(w.form.PaintBox1, keys);
    QCOMPARE(w.form.PaintBox1->KeyboardPointer(), pointer);
}

void TestKeyboard::pointerIsDrawnOverThePicture()
{
    TWindow w(true);
    TPaintBox* box = w.form.PaintBox1;
    // A deep copy, so that later drawing on the canvas cannot alter the reference. The script
    // below only moves the pointer and presses nothing, so the canvas has no reason to change.
    const QImage before = box->Canvas().Image().copy();
    Focus(w);
    Type(box, "S-Left*5 S-Up*5");
    const QPoint at(150, 150);
    QCOMPARE(box->KeyboardPointer(), at);
    // On screen: the cross at the pointer and the frame.
    const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Three pixels right of the pointer and three above it lie on the arms of the cross; the pixel
    // at (0,100) further down lies on the frame at the left edge.
    QCOMPARE(QColor(shown.pixel(at + QPoint(3, 0))), QColor(Qt::white));
    QCOMPARE(QColor(shown.pixel(at + QPoint(0, -3))), QColor(Qt::white));
    QVERIFY(shown.pixel(0, 100) != before.pixel(0, 100));
    // Not in the canvas, nor in a saved picture.
    QVERIFY(box->Canvas().Image() == before);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    // Saved while the pointer is still showing, which is the case that matters; this must stay
    // ahead of the toggle below.
    QVERIFY(w.form.FileActions().SavePictureTo(path));
    // QImage compares unequal when the formats differ, and a loaded file may have another one, so
    // it is converted first.
    QVERIFY(QImage(path).convertToFormat(QImage::Format_RGB32) == before);
    // Gone with the focus.
    box->ToggleKeyboardFocus();
    QTRY_VERIFY(!box->hasFocus());
    QTRY_VERIFY(box->grab().toImage().convertToFormat(QImage::Format_RGB32) == before);
}

void TestKeyboard::windowKeepsItsDesign()
{
    TWindow w(true);
    w.form.Button1->setFocus();
    // F6 in and out, and a click in the drawing area, change nothing of it.
    w.form.PaintBox1->ToggleKeyboardFocus();
    w.form.PaintBox1->ToggleKeyboardFocus();
    w.form.Memo2->setFocus();
    QTest::mouseClick(w.form.PaintBox1, Qt::LeftButton, {}, QPoint(250, 120));
    // The click must leave the focus on Memo2; the drawing area takes it only through the toggle,
    // which its NoFocus policy does not prevent.
    QCOMPARE(QApplication::focusWidget(), w.form.Memo2);
    QCOMPARE(w.form.PaintBox1->focusPolicy(), Qt::NoFocus);

    QStringList children;
    // Child windows such as dialogs are left out; what remains is compared in the order of the
    // form's child list, so an added or reordered control fails here.
    for (QObject* child : w.form.children())
        if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
            children << QString::fromLatin1(widget->metaObject()->className());
    QCOMPARE(children,
        QStringList({ "twolink::TPaintBox", "QLabel", "QPushButton", "twolink::TMemo", "twolink::TMemo",
            "QPushButton", "twolink::TMemo", "QPushButton", "twolink::TMemo", "QPushButton" }));
    for (const auto& place : testing::kLayout)
        QCOMPARE(w.Control(QString::fromLatin1(place.Name.data(), qsizetype(place.Name.size())))->geometry(),
            place.Geometry);

    // Tab goes round the designed order, the drawing area not in it.
    w.form.Button1->setFocus();
    QStringList order;
    // Nine steps for eight controls: each name is noted before Tab is pressed, so the ninth entry
    // is Button1 again and proves that the round closes.
    for (int i = 0; i < 9; ++i) {
        order << QApplication::focusWidget()->accessibleName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const QStringList designed { w.form.Button1->accessibleName(), w.form.Memo1->accessibleName(),
        w.form.Memo2->accessibleName(), w.form.Button2->accessibleName(), w.form.Memo3->accessibleName(),
        w.form.Button3->accessibleName(), w.form.Memo4->accessibleName(), w.form.Button4->accessibleName(),
        w.form.Button1->accessibleName() };
    QCOMPARE(order, designed);
}

void TestKeyboard::f6GoesAndComesBack_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::newRow("F6 from Memo2") << "Memo2" << Qt::KeyboardModifiers();
    QTest::newRow("Shift+F6 from Button3") << "Button3" << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

// The rows start from different controls, so returning to one fixed control would fail. Shift+F6
// is expected to do the same as F6 in both directions.
void TestKeyboard::f6GoesAndComesBack()
{
    QFETCH(QString, from);
    QFETCH(Qt::KeyboardModifiers, mods);
    TWindow w(true);
    QWidget* control = w.Control(from);
    control->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), control);
    QTest::keyClick(control, Qt::Key_F6, mods);
    QTRY_COMPARE(QApplication::focusWidget(), w.form.PaintBox1);
    QTest::keyClick(w.form.PaintBox1, Qt::Key_F6, mods);
    QTRY_COMPARE(QApplication::focusWidget(), control);
}

void TestKeyboard::keysWaitForACommand()
{
    TWindow w(true);
    TEventLoopWait quick(50);
    w.form.SetWait(&quick);
    w.CtrlDrag({ 240, 150 }, { { 244, 150 } });
    Focus(w);
    Type(w.form.PaintBox1, "S-Right*5 S-Up*8");
    // Typed while the line command replays its four points: the press waits for it.
    QTimer::singleShot(20, &w.form, [&w] { QTest::keyClick(w.form.windowHandle(), Qt::Key_Space); });
    w.form.Button2Click();
    const int replayed = w.form.Memo1->LineCount();
    // Read as soon as the command returns: four lines are the replayed points alone. The fifth
    // appears only when events are processed again, and its angle is the one for a press at
    // (250,120), which shows that the key was delayed and not lost.
    QCOMPARE(replayed, 4);
    QTRY_COMPARE(w.form.Memo1->LineCount(), 5);
    QCOMPARE(w.form.Memo1->Line(4), QStringLiteral("100.407711427223"));
    // quick is declared after w and so is destroyed before it; the form must let go of it first.
    w.form.SetWait(nullptr);
}

void TestKeyboard::screenReaderIsTold_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("told");
    QTest::newRow("at the shoulder") << "Home"
                                     << "Pointer at x 200, y 200, out of reach, 0 from the shoulder.";
    // The distance is taken from the shoulder at (200,200): the square root of 50 * 50 + 80 * 80 =
    // 8900, which is 94.3398.
    QTest::newRow("within reach")
        << "S-Right*5 S-Up*8"
        << "Pointer at x 250, y 120, within reach, 94.339811320566 from the shoulder.";
    // Exactly 30 still counts as out of reach, so the inner limit itself is excluded.
    QTest::newRow("on the inner limit") << "S-Right*3"
                                        << "Pointer at x 230, y 200, out of reach, 30 from the shoulder.";
    // What happened comes first and where the pointer is comes last. The difference is brought
    // into the positive range: 100.4077 - 345.1735 = -244.7658, and adding 360 gives 115.2342.
    QTest::newRow("a press")
        << "S-Right*5 S-Up*8 Space"
        << "Arm moved: link 1 at 100.407711427223 degrees, link 2 at 345.173520012703 degrees, difference "
           "115.23419141452 degrees. Pointer at x 250, y 120, within reach, 94.339811320566 from the "
           "shoulder.";
    QTest::newRow("a press out of reach")
        << "Space"
        << "Out of reach: the arm did not move. Pointer at x 200, y 200, out of reach, 0 from the shoulder.";
    QTest::newRow("a band start")
        << "C-Space"
        << "Band started at x 200, y 200. Pointer at x 200, y 200, out of reach, 0 from the shoulder.";
    QTest::newRow("a band move")
        << "S-Left*10 S-Up*10 C-Space C-Right*3 C-Down"
        << "Band from x 100, y 100 to x 103, y 101, points logged: 6. Pointer at x 103, y 101, within reach, "
           "138.600144300069 from the shoulder.";
    QTest::newRow("the band let go")
        << "C-Space C-Right ^C"
        << "Left button released. Pointer at x 201, y 200, out of reach, 1 from the shoulder.";
}

void TestKeyboard::screenReaderIsTold()
{
    // What the description says; that it is raised as a change, a screen reader's client hears
    // (tests/atspi/keyboard.py).
    QFETCH(QString, keys);
    QFETCH(QString, told);
    TWindow w(true);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w.form.PaintBox1);
    QCOMPARE(face->role(), QAccessible::Canvas);
    QVERIFY(face->state().focusable);
    // Without the focus the interface gives the widget's fixed description; the pointer text
    // replaces it only once the drawing area has the focus.
    const QString unfocused = face->text(QAccessible::Description);
    QCOMPARE(unfocused, w.form.PaintBox1->accessibleDescription());
    Focus(w);
    Type(w.form.PaintBox1, keys);
    QCOMPARE(face->text(QAccessible::Description), told);
    QVERIFY(face->state().focused);
}

void TestKeyboard::numbersAsThePanelsShowThem_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("told");
    QTest::newRow("English")
        << QLocale(QLocale::English, QLocale::UnitedStates)
        << "Arm moved: link 1 at 100.407711427223 degrees, link 2 at 345.173520012703 degrees, difference "
           "115.23419141452 degrees. Pointer at x 250, y 120, within reach, 94.339811320566 from the "
           "shoulder.";
    QTest::newRow("German")
        << QLocale(QLocale::German, QLocale::Germany)
        << "Arm moved: link 1 at 100,407711427223 degrees, link 2 at 345,173520012703 degrees, "
           "difference 115,23419141452 degrees. Pointer at x 250, y 120, within reach, "
           "94,339811320566 from the shoulder.";
}

void TestKeyboard::numbersAsThePanelsShowThem()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, told);
    const QLocale before;
    // Set before the window is built, so that the form and its panels work under this locale from
    // the start.
    QLocale::setDefault(locale);
    TWindow w(true);
    Focus(w);
    Type(w.form.PaintBox1, "S-Right*5 S-Up*8 Space");
    const QString description = w.form.PaintBox1->PointerDescription();
    // Restored before the checks, since a failing one returns at once and would leave the locale
    // in force for the tests after it.
    QLocale::setDefault(before);
    QCOMPARE(description, told);
    // Ties the spoken number to the panel's own line, digit for digit and with the same decimal
    // sign.
    QVERIFY(description.contains(w.form.Memo1->Line(0)));
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
