#include "support/Window.h"
#include "ui/ApplicationId.h"
#include "ui/Unit1.h"

#include <QAccessible>
#include <QtTest>

using namespace twolink;

namespace {

// A shown, active main window whose commands do not pause.
struct TActiveWindow : testing::TWindow
{
    TActiveWindow()
        : TWindow(true)
    {
    }
};

} // namespace

class TestDesktop : public QObject
{
    Q_OBJECT
private slots:
    void controlsAreDescribed_data();
    void controlsAreDescribed();
    void keysPressTheFocusedButton_data();
    void keysPressTheFocusedButton();
    void returnInAPanelStaysThere();
    void tabWalksTheControls();
    void windowIconIsTheProgramsOwn_data();
    void windowIconIsTheProgramsOwn();
    void windowShownWhileBuiltIsTheSame();
};

void TestDesktop::controlsAreDescribed_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    // Compared for buttons only; the panels and the drawing area leave it empty.
    QTest::addColumn<QString>("caption");
    // Memo4 sits left of Memo3, so these two are the easiest to mix up.
    QTest::newRow("drawing area") << "PaintBox1"
                                  << "Drawing area"
                                  << "";
    QTest::newRow("link-1 panel") << "Memo1"
                                  << "Link-1 angles"
                                  << "";
    QTest::newRow("link-2 panel") << "Memo2"
                                  << "Link-2 angles"
                                  << "";
    QTest::newRow("difference panel") << "Memo4"
                                      << "Angle differences"
                                      << "";
    QTest::newRow("point log") << "Memo3"
                               << "Point log"
                               << "";
    QTest::newRow("Clear") << "Button1"
                           << "Clear"
                           << "Clear";
    // The accessible name begins with the visible caption and adds what the command does, so both
    // have to change together if a button is renamed.
    QTest::newRow("line command") << "Button2"
                                  << "Button2: follow line"
                                  << "Button2";
    QTest::newRow("arc command") << "Button3"
                                 << "Button3: follow arc"
                                 << "Button3";
    QTest::newRow("circle command") << "Button4"
                                    << "Button4: draw circle"
                                    << "Button4";
}

void TestDesktop::controlsAreDescribed()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    TActiveWindow w;
    QWidget* widget = w.Control(control);
    // What assistive technology is told, read back through Qt's accessibility bridge.
    QAccessibleInterface* ai = QAccessible::queryAccessibleInterface(widget);
    // The query gives null for an object without an accessible interface, so this has to come
    // before the first use of ai.
    QVERIFY(ai);
    QCOMPARE(ai->text(QAccessible::Name), name);
    const QString description = ai->text(QAccessible::Description);
    QVERIFY(!description.isEmpty());
    // A description that merely repeated the name would tell the user nothing more.
    QVERIFY(description != name);
    // The cast is null for the panels and the drawing area, which skips the caption and tooltip
    // checks. For buttons the tooltip and the accessible description must be the same text.
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->toolTip(), description);
    }
}

void TestDesktop::keysPressTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("clicks");
    for (const char* button : { "Button1", "Button2", "Button3", "Button4" }) {
        // addRow formats its name, giving each button and key pair a row of its own: four buttons
        // by three keys, 12 rows.
        QTest::addRow("%s Space", button) << button << int(Qt::Key_Space) << Qt::KeyboardModifiers() << 1;
        QTest::addRow("%s Return", button) << button << int(Qt::Key_Return) << Qt::KeyboardModifiers() << 1;
        // A real keypad Enter arrives with KeypadModifier set, so that modifier must not make it
        // count as a modified key.
        QTest::addRow("%s keypad Enter", button)
            << button << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 1;
    }
    // As in a dialog, a modified Return is left to whoever has a shortcut for it.
    QTest::newRow("Ctrl+Return") << "Button1" << int(Qt::Key_Return)
                                 << Qt::KeyboardModifiers(Qt::ControlModifier) << 0;
}

void TestDesktop::keysPressTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, clicks);
    TActiveWindow w;
    auto* target = qobject_cast<QPushButton*>(w.Control(button));
    target->setFocus(Qt::TabFocusReason);
    // Makes sure the focus arrived; otherwise the key would go to another widget and the click
    // count would mean nothing.
    QCOMPARE(QApplication::focusWidget(), target);
    QSignalSpy clicked(target, &QPushButton::clicked);
    // Sends a press and a release. Both are needed, as a Qt button reacts to Space on the release.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    QCOMPARE(clicked.count(), clicks);

    // Holding the key down presses the button once, not once per repeat.
    QSignalSpy repeated(target, &QPushButton::clicked);
    // The last argument marks the press as an auto-repeat. The second spy starts at zero, so the
    // click from the first press is not counted again.
    QKeyEvent repeat(QEvent::KeyPress, key, modifiers, QString(), true);
    QCoreApplication::sendEvent(target, &repeat);
    QCOMPARE(repeated.count(), 0);
}

void TestDesktop::returnInAPanelStaysThere()
{
    TActiveWindow w;
    QSignalSpy clicked(w.form.Button1, &QPushButton::clicked);
    w.form.Memo1->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w.form.Memo1, QStringLiteral("12"));
    QTest::keyClick(w.form.Memo1, Qt::Key_Return);
    QTest::keyClicks(w.form.Memo1, QStringLiteral("34"));
    QCOMPARE(w.form.Memo1->Text(), QStringLiteral("12\n34"));
    QCOMPARE(clicked.count(), 0);
}

// Eight Tabs visit the other seven controls and come back to Button1, where the walk began. The
// order alternates between panels and buttons and is part of what is tested.
void TestDesktop::tabWalksTheControls()
{
    TActiveWindow w;
    w.form.Button1->setFocus(Qt::TabFocusReason);
    // Tab leaves a panel instead of typing into it, and after the last button comes the first.
    const std::vector<QWidget*> expected { w.form.Memo1, w.form.Memo2, w.form.Button2, w.form.Memo3,
        w.form.Button3, w.form.Memo4, w.form.Button4, w.form.Button1 };
    std::vector<QWidget*> visited;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The focused widget is looked up again for each press, because the Tab before has moved
        // the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    QCOMPARE(visited, expected);
    // An empty panel counts no lines, so a Tab character typed into one would show up here.
    for (TMemo* memo : { w.form.Memo1, w.form.Memo2, w.form.Memo3, w.form.Memo4 })
        QCOMPARE(memo->LineCount(), 0);
}

void TestDesktop::windowIconIsTheProgramsOwn_data()
{
    QTest::addColumn<bool>("themeHasOne");
    // As when the program runs uninstalled.
    QTest::newRow("no icon theme") << false;
    // The window takes its icon straight from the program, never from a theme: a lookup would
    // delay the first frame.
    QTest::newRow("a theme with another icon of that name") << true;
}

void TestDesktop::windowIconIsTheProgramsOwn()
{
    QFETCH(bool, themeHasOne);
    QTemporaryDir themes;
    QVERIFY(themes.isValid());
    QIcon::setFallbackSearchPaths({});
    QIcon::setThemeSearchPaths({});
    if (themeHasOne) {
        const QDir theme(themes.filePath(QStringLiteral("hicolor")));
        QVERIFY(theme.mkpath(QStringLiteral("128x128/apps")));
        QFile index(theme.filePath(QStringLiteral("index.theme")));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=hicolor\nDirectories=128x128/apps\n\n"
                    "[128x128/apps]\nSize=128\nType=Fixed\n");
        index.close();
        QImage other(128, 128, QImage::Format_ARGB32);
        other.fill(Qt::red);
        QVERIFY(other.save(theme.filePath(QStringLiteral("128x128/apps/%1.png").arg(ApplicationId()))));
        QIcon::setThemeSearchPaths({ themes.path() });
        QIcon::setThemeName(QStringLiteral("hicolor"));
        QVERIFY(!QIcon::fromTheme(ApplicationId()).isNull());
    } else {
        QVERIFY(QIcon::fromTheme(ApplicationId()).isNull());
    }
    TForm1 form;
    // Nothing for the window system to read while it maps the window: the icon comes once the
    // first frame is out.
    QVERIFY(form.windowIcon().isNull());
    form.show();
    QTRY_VERIFY(!form.windowIcon().isNull());
    const QImage icon = form.windowIcon().pixmap(QSize(128, 128)).toImage();
    const QImage installed(QStringLiteral(TWOLINK_ICON_PNG));
    QVERIFY(!installed.isNull());
    QCOMPARE(icon.size(), installed.size());
    // Every pixel as the installed icon has it, transparency included.
    QCOMPARE(icon.convertToFormat(QImage::Format_ARGB32_Premultiplied),
        installed.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void TestDesktop::windowShownWhileBuiltIsTheSame()
{
    // The program shows its window as it builds it. It must come out as a window built, then
    // shown: every control there and shown, in its place, in the same tab order, the same pixels.
    const auto controls = [](const TForm1& form) {
        QStringList lines;
        for (const QWidget* w : form.findChildren<QWidget*>()) {
            const QRect g = w->geometry();
            lines << QStringLiteral("%1 %2,%3 %4x%5 %6")
                         .arg(QString::fromLatin1(w->metaObject()->className()))
                         .arg(g.x())
                         .arg(g.y())
                         .arg(g.width())
                         .arg(g.height())
                         .arg(w->isVisibleTo(&form) ? "shown" : "hidden");
        }
        lines << QStringLiteral("window %1,%2 %3x%4")
                     .arg(form.x())
                     .arg(form.y())
                     .arg(form.width())
                     .arg(form.height());
        for (const QWidget* w = form.nextInFocusChain(); w != &form; w = w->nextInFocusChain())
            lines << QStringLiteral("tab %1 %2,%3")
                         .arg(QString::fromLatin1(w->metaObject()->className()))
                         .arg(w->x())
                         .arg(w->y());
        return lines;
    };
    TForm1 after;
    after.show();
    TForm1 during(nullptr, TForm1::TShow::WhileBuilding);
    QVERIFY(during.isVisible());
    QCOMPARE(controls(during), controls(after));
    // Taken before the event loop runs, so that neither window has been activated and focused.
    QCOMPARE(during.grab().toImage(), after.grab().toImage());
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
