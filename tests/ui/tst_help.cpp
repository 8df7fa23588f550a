/*
 * Checks the help window and the about boxes of the main form. One test opens the help with F1 and
 * keeps using the main window beside it, and another compares the form's widgets, geometry and
 * focus chain before and after the help is shown. The about boxes are table driven: each row pairs
 * a stored trigger, a menu entry or a button in the help window, with what it must open. The
 * trigger runs inside NextModal(), whose report of the modal dialog is then compared with the row.
 */
#include "support/Modal.h"
#include "support/Window.h"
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
        // Must come first: there is no help window to search until the help has been shown once.
        Help(w.form).ShowHelp();
        for (QPushButton* button : Help(w.form).HelpWindow()->findChildren<QPushButton*>())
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
};

void TestHelp::f1OpensTheHelp()
{
    TWindow w(true);
    QCOMPARE(Help(w.form).HelpWindow(), nullptr);
    QTest::keyClick(w.form.Memo3, Qt::Key_F1);
    QDialog* help = Help(w.form).HelpWindow();
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QVERIFY(help->isWindow());
    // A modal help would block the press on the main window below.
    QVERIFY(!help->isModal());
    const QString text = help->findChild<QTextBrowser*>()->toPlainText();
    for (const char* topic :
        { "A press", "Keys", "The panels", "How the angles are measured", "Which elbow" })
        QVERIFY2(text.contains(QLatin1String(topic)), topic);
    // The main window goes on taking input: a press moves the arm.
    w.Press(Qt::LeftButton, Qt::NoModifier, 250, 120);
    QCOMPARE(w.form.Memo1->LineCount(), 1);
    // Pressed again, F1 brings back the same window.
    help->close();
    w.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    QTest::keyClick(&w.form, Qt::Key_F1);
    QCOMPARE(Help(w.form).HelpWindow(), help);
    QTRY_VERIFY(help->isVisible());
}

void TestHelp::helpLeavesTheWindowAsDesigned()
{
    TWindow w;
    const QList<QWidget*> before = w.form.findChildren<QWidget*>();
    const QRect geometry = w.form.geometry();
    Help(w.form).ShowHelp();
    QVERIFY(QTest::qWaitForWindowExposed(Help(w.form).HelpWindow()));
    QList<QWidget*> after = w.form.findChildren<QWidget*>();
    // findChildren() also finds widgets inside a dialog owned by the form. Those belong to another
    // window and are dropped, so that just additions to the form itself count.
    after.removeIf([&](QWidget* child) { return child->window() != &w.form; });
    QCOMPARE(after, before);
    QCOMPARE(w.form.geometry(), geometry);
    // The focus chain from Clear is the designed one.
    QWidget* focus = w.form.Button1;
    QList<QWidget*> chain;
    // Seven steps from Button1 give the tab order. A widget slipped in between would shift the
    // list.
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
        // The help is not modal, so NextModal() must have seen nothing, and the window is checked
        // directly.
        QVERIFY(!seen.Opened);
        QVERIFY(Help(w.form).HelpWindow() && Help(w.form).HelpWindow()->isVisible());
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

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
