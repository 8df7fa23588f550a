#include "support/Modal.h"
#include "support/Window.h"
#include "ui/DrawingMenu.h"
#include "ui/FileActions.h"
#include "ui/Help.h"

#include <QDialogButtonBox>
#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>
#include <memory>

using namespace twolink;
using namespace twolink::testing;

namespace {

using TTrigger = std::function<void(TWindow&)>;
enum class TOpens { HelpWindow, AboutTwolink, AboutQt };

// Triggers the entry with this text in a panel's context menu, as a click on it does.
TTrigger FromMenu(TMemo* TForm1::*panel, const QString& text)
{
    // Captured by value, since the row's trigger runs long after this function has returned. The
    // pointer to member picks the panel of whichever window the test builds.
    return [panel, text](TWindow& w) {
        // The menu is built but not shown, and it is deleted on return, after its action has been
        // triggered.
        const std::unique_ptr<QMenu> menu((w.form.*panel)->CreateContextMenu());
        for (QAction* action : menu->actions())
            if (action->text() == text) {
                action->trigger();
                return;
            }
        // QFAIL leaves just this lambda. It records the failure, and the calling test goes on.
        QFAIL(qPrintable(QStringLiteral("no menu entry ") + text));
    };
}

// Clicks the help window's button with this text.
TTrigger FromHelpWindow(const QString& text)
{
    return [text](TWindow& w) {
        w.form.Help().ShowHelp();
        for (QPushButton* button : w.form.Help().HelpWindow()->findChildren<QPushButton*>())
            if (button->text() == text) {
                button->click();
                return;
            }
        QFAIL(qPrintable(QStringLiteral("no help button ") + text));
    };
}

} // namespace

// Qt Test keeps column values in QVariants, which need both types declared as metatypes.
Q_DECLARE_METATYPE(TTrigger)
Q_DECLARE_METATYPE(TOpens)

class TestHelp : public QObject
{
    Q_OBJECT
private slots:
    void f1OpensTheHelp();
    void helpLeavesTheWindowAsDesigned();
    void aboutBoxes_data();
    void aboutBoxes();
    void savePictureOnMenus_data();
    void savePictureOnMenus();
    void rightButtonOpensTheDrawingMenu_data();
    void rightButtonOpensTheDrawingMenu();
};

void TestHelp::f1OpensTheHelp()
{
    TWindow w(true);
    QCOMPARE(w.form.Help().HelpWindow(), nullptr);
    QTest::keyClick(w.form.Memo3, Qt::Key_F1);
    QDialog* help = w.form.Help().HelpWindow();
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QVERIFY(help->isWindow());
    QVERIFY(!help->isModal());
    const QString text = help->findChild<QTextBrowser*>()->toPlainText();
    for (const char* topic :
        { "A press", "The circles", "Keys", "The panels", "How the angles are measured", "Which elbow",
            "link 2 dotted red, link 1 dotted blue", "The red circle, 100 pixels out, is where the elbow",
            "the bend at the elbow: the first minus the second", "Started as twolink FILE",
            "Save Picture keeps the drawing", "The drawing area without a mouse" })
        QVERIFY2(text.contains(QLatin1String(topic)), topic);
    // The main window goes on taking input: a press moves the arm.
    w.Press(Qt::LeftButton, Qt::NoModifier, 250, 120);
    QCOMPARE(w.form.Memo1->LineCount(), 1);
    // Pressed again, F1 brings back the same window.
    help->close();
    w.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    QTest::keyClick(&w.form, Qt::Key_F1);
    QCOMPARE(w.form.Help().HelpWindow(), help);
    QTRY_VERIFY(help->isVisible());
}

void TestHelp::helpLeavesTheWindowAsDesigned()
{
    TWindow w;
    const QList<QWidget*> before = w.form.findChildren<QWidget*>();
    const QRect geometry = w.form.geometry();
    w.form.Help().ShowHelp();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.Help().HelpWindow()));
    QList<QWidget*> after = w.form.findChildren<QWidget*>();
    after.removeIf([&](QWidget* child) { return child->window() != &w.form; });
    QCOMPARE(after, before);
    QCOMPARE(w.form.geometry(), geometry);
    // The focus chain from Clear is the designed one.
    QWidget* focus = w.form.Button1;
    QList<QWidget*> chain;
    for (int i = 0; i < 7; ++i)
        chain << (focus = focus->nextInFocusChain());
    QCOMPARE(chain,
        QList<QWidget*>({ w.form.Memo1, w.form.Memo2, w.form.Button2, w.form.Memo3, w.form.Button3,
            w.form.Memo4, w.form.Button4 }));
}

void TestHelp::aboutBoxes_data()
{
    QTest::addColumn<TTrigger>("trigger");
    QTest::addColumn<TOpens>("opens");
    // The texts include the & of the mnemonic, because the triggers compare them exactly.
    QTest::newRow("help window: About twolink") << FromHelpWindow("&About twolink") << TOpens::AboutTwolink;
    QTest::newRow("help window: About Qt") << FromHelpWindow("About &Qt") << TOpens::AboutQt;
    QTest::newRow("link-1 panel menu: About twolink")
        << FromMenu(&TForm1::Memo1, "&About twolink") << TOpens::AboutTwolink;
    QTest::newRow("difference panel menu: About Qt")
        << FromMenu(&TForm1::Memo4, "About &Qt") << TOpens::AboutQt;
    QTest::newRow("point log menu: About twolink")
        << FromMenu(&TForm1::Memo3, "&About twolink") << TOpens::AboutTwolink;
    QTest::newRow("point log menu: Help") << FromMenu(&TForm1::Memo3, "&Help") << TOpens::HelpWindow;
}

void TestHelp::aboutBoxes()
{
    QFETCH(TTrigger, trigger);
    QFETCH(TOpens, opens);
    TWindow w;
    const TModalSeen seen = NextModal([&] { trigger(w); });
    switch (opens) {
    case TOpens::HelpWindow:
        QVERIFY(!seen.Opened);
        QVERIFY(w.form.Help().HelpWindow() && w.form.Help().HelpWindow()->isVisible());
        break;
    case TOpens::AboutQt:
        QCOMPARE(seen.Title, QStringLiteral("About Qt"));
        break;
    case TOpens::AboutTwolink:
        QCOMPARE(seen.Title, QStringLiteral("About twolink"));
        // The version, the program's licence and the built-in font's.
        for (const char* fact : { "twolink " TWOLINK_VERSION, "MIT licence", "DejaVu Sans Condensed",
                 "Bitstream Vera licence", "public domain" })
            QVERIFY2(seen.Text.contains(QLatin1String(fact)), fact);
        break;
    }
}

namespace {

// The menus that hold Save Picture: the point log's and the drawing area's.
using TMenuOf = std::function<QMenu*(TForm1&)>;

} // namespace

Q_DECLARE_METATYPE(TMenuOf)

void TestHelp::savePictureOnMenus_data()
{
    QTest::addColumn<TMenuOf>("menuOf");
    QTest::newRow("point log") << TMenuOf([](TForm1& f) { return f.Memo3->CreateContextMenu(); });
    QTest::newRow("drawing area") << TMenuOf(
        [](TForm1& f) { return CreateDrawingMenu(*f.PaintBox1, f.FileActions(), f.Help()); });
}

// The entry is the window's own command: its shortcut, and its dialog when chosen.
void TestHelp::savePictureOnMenus()
{
    QFETCH(TMenuOf, menuOf);
    TWindow w;
    const std::unique_ptr<QMenu> menu(menuOf(w.form));
    QAction* entry = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("Save &Picture…"))
            entry = action;
    QVERIFY(entry);
    QCOMPARE(entry, w.form.FileActions().SavePictureAction());
    QCOMPARE(entry->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    const TModalSeen seen = NextModal([&] { entry->trigger(); });
    QVERIFY(seen.Opened);
    QCOMPARE(seen.Title, QStringLiteral("Save Picture"));
}

void TestHelp::rightButtonOpensTheDrawingMenu_data()
{
    QTest::addColumn<int>("held"); // pressed before the right button, and kept down
    QTest::addColumn<int>("keys");
    QTest::addColumn<bool>("opens");
    QTest::newRow("the right button alone") << int(Qt::NoButton) << int(Qt::NoModifier) << true;
    QTest::newRow("with Ctrl") << int(Qt::NoButton) << int(Qt::ControlModifier) << true;
    QTest::newRow("drawing a band: Ctrl and the left button held")
        << int(Qt::LeftButton) << int(Qt::ControlModifier) << false;
    QTest::newRow("the left button held") << int(Qt::LeftButton) << int(Qt::NoModifier) << false;
}

// Through the window, as the window system's press arrives: the press moves the arm as every press
// does, and the menu follows unless another button is down.
void TestHelp::rightButtonOpensTheDrawingMenu()
{
    QFETCH(int, held);
    QFETCH(int, keys);
    QFETCH(bool, opens);
    TWindow w(true);
    QWindow* window = w.form.windowHandle();
    const QPoint target = w.form.PaintBox1->mapTo(&w.form, QPoint(250, 120));
    const auto modifiers = Qt::KeyboardModifiers(keys);
    if (held != Qt::NoButton)
        QTest::mousePress(window, Qt::MouseButton(held), modifiers, target);
    const int moves = w.form.Memo1->LineCount();
    QTest::mousePress(window, Qt::RightButton, modifiers, target);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu) {
        // Read before the release, which may choose an entry or close it.
        const bool hasSavePicture = menu->actions().contains(w.form.FileActions().SavePictureAction());
        menu->close();
        QVERIFY(hasSavePicture);
    } else {
        QTest::mouseRelease(window, Qt::RightButton, modifiers, target);
    }
    // The right button's release reached the drawing area: with Ctrl and the left button still
    // down, it ended the band.
    const int bandAfterRight = w.form.BandActive();
    if (held != Qt::NoButton)
        QTest::mouseRelease(window, Qt::MouseButton(held), modifiers, target);
    QCOMPARE(menu != nullptr, opens);
    QCOMPARE(bandAfterRight, 0);
    // The right press moved the arm, whether or not the menu followed.
    QCOMPARE(w.form.Memo1->LineCount(), moves + 1);
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
