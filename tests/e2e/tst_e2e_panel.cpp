// A text panel in a real X server, against QPlainTextEdit: the primary selection, as another
// client reads it (this test run again as a second program) and as a middle-click pastes it after
// the selected text has changed; and a drag of the selection, made with the X pointer (xdotool).

#include "panel/Memo.h"
#include "support/Panel.h"
#include "support/Polling.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTextStream>
#include <QtTest>

using namespace twolink;
using twolink::testing::PollFor;

namespace {

constexpr char kPrintPrimary[] = "--print-primary";

// The caret's point at p in each widget, in the coordinates its mouse events take.
QPoint PointIn(TMemo& memo, int p)
{
    return testing::CaretPoint(memo, p);
}

QPoint PointIn(QPlainTextEdit& edit, int p)
{
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(p);
    return edit.cursorRect(cursor).center();
}

void Send(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// The primary selection as another program reads it; this process serves it meanwhile.
QString PrimaryFromAnotherClient()
{
    QProcess reader;
    reader.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(kPrintPrimary) });
    if (!reader.waitForStarted())
        return QStringLiteral("(no reader)");
    QElapsedTimer waited;
    waited.start();
    while (reader.state() != QProcess::NotRunning && waited.elapsed() < 20000)
        QTest::qWait(10);
    return QString::fromUtf8(reader.readAllStandardOutput());
}

struct TOutcome
{
    QString read; // by another client after the change
    QString text; // after a middle-click at the start
};

// Selects [from, to) with a drag, changes the text (typing at `at`), then reads the primary
// selection and middle-clicks at the start.
template <typename Widget>
TOutcome Run(Widget& widget, QWidget* surface, int from, int to, const QString& change, int at)
{
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget))
        return { QStringLiteral("(not shown)"), {} };
    const QPoint a = PointIn(widget, from);
    const QPoint b = PointIn(widget, to);
    Send(surface, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    Send(surface, QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
    Send(surface, QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
    if (change == u"delete") {
        QTest::keyClick(&widget, Qt::Key_Delete);
    } else {
        // A click leaves the selection offered; then typing there.
        QTest::mouseClick(surface, Qt::LeftButton, {}, PointIn(widget, at), 1000);
        QTest::keyClicks(&widget, change);
    }
    TOutcome outcome;
    outcome.read = PrimaryFromAnotherClient();
    QTest::mouseClick(surface, Qt::MiddleButton, {}, PointIn(widget, 0), 1000);
    outcome.text = widget.toPlainText();
    widget.hide();
    return outcome;
}

QStringList Args(QPoint p)
{
    return { QString::number(p.x()), QString::number(p.y()) };
}

// The text, the anchor and the caret.
QString StateOf(TMemo& memo)
{
    return QStringLiteral("%1 [%2, %3]")
        .arg(memo.Text())
        .arg(memo.AnchorPosition())
        .arg(memo.CaretPosition());
}

QString StateOf(QPlainTextEdit& edit)
{
    return QStringLiteral("%1 [%2, %3]")
        .arg(edit.toPlainText())
        .arg(edit.textCursor().anchor())
        .arg(edit.textCursor().position());
}

void Select(TMemo& memo, int from, int to)
{
    memo.Select(from, to);
}

void Select(QPlainTextEdit& edit, int from, int to)
{
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
}

// Drags the selection [from, to) from its middle to `at` with the X pointer, Ctrl held when asked.
template <typename Widget>
QString Dragged(Widget& widget, QWidget* surface, const QString& text, int from, int to, int at, bool ctrl)
{
    widget.setGeometry(100, 100, 300, 200);
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget))
        return QStringLiteral("(not shown)");
    widget.setPlainText(text);
    const QPoint a = surface->mapToGlobal(PointIn(widget, (from + to) / 2));
    const QPoint b = surface->mapToGlobal(PointIn(widget, at));
    Select(widget, from, to);
    // The widget needs a moment to start the drag after the press, and to answer the last
    // position before the release.
    QStringList args
        = QStringList { "mousemove" } + Args(a) + QStringList { "mousedown", "1", "sleep", "0.1" };
    if (ctrl)
        args << QStringList { "keydown", "ctrl" };
    constexpr int kSteps = 4;
    for (int i = 1; i <= kSteps; ++i)
        args << QStringList { "mousemove" } + Args(a + (b - a) * i / kSteps)
             << QStringList { "sleep", "0.03" };
    args << QStringList { "sleep", "0.15", "mouseup", "1" };
    if (ctrl)
        args << QStringList { "keyup", "ctrl" };
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), args);
    if (!PollFor([&] { return xdotool.state() == QProcess::NotRunning; }))
        return QStringLiteral("(xdotool did not finish)");
    QTest::qWait(50);
    const QString state = StateOf(widget);
    widget.hide();
    return state;
}

// TMemo's text under the name QPlainTextEdit gives it.
struct TMemoUnderTest : TMemo
{
    QString toPlainText() const { return Text(); }
    void setPlainText(const QString& text) { SetText(text); }
};

} // namespace

class TestPanelUnderX : public QObject
{
    Q_OBJECT
private slots:
    void keepsWhatWasSelected_data();
    void keepsWhatWasSelected();
    void dragOfTheSelection_data();
    void dragOfTheSelection();
};

void TestPanelUnderX::keepsWhatWasSelected_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("at");
    const QString plain = QStringLiteral("alpha beta gamma delta");
    // Letters of two, three and four bytes in UTF-8, a client reading them as bytes.
    const QString wide = QStringLiteral("caf\u00E9 \u03A9\u4E2D\U0001F600 \u00FF end");
    QTest::newRow("the selection deleted") << plain << 6 << 10 << "delete" << 0;
    QTest::newRow("typing before the selection") << plain << 6 << 10 << "XYZ" << 0;
    QTest::newRow("typing inside the selection") << plain << 6 << 16 << "XYZ" << 8;
    QTest::newRow("typing after the selection") << plain << 6 << 10 << "XYZ" << 22;
    QTest::newRow("typing inside wide letters") << wide << 3 << 14 << "XY" << 7;
}

void TestPanelUnderX::keepsWhatWasSelected()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, change);
    QFETCH(int, at);
    QVERIFY(QGuiApplication::clipboard()->supportsSelection());
    TMemoUnderTest memo;
    memo.resize(300, 200);
    memo.SetText(text);
    const TOutcome ours = Run(memo, &memo, from, to, change, at);
    QPlainTextEdit qt;
    qt.resize(300, 200);
    qt.setPlainText(text);
    const TOutcome theirs = Run(qt, qt.viewport(), from, to, change, at);
    QCOMPARE(ours.read, theirs.read);
    QCOMPARE(ours.text, theirs.text);
    // What Qt's widget offers is the selected text itself.
    QCOMPARE(theirs.read, text.mid(from, to - from));
}

void TestPanelUnderX::dragOfTheSelection_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("at");
    QTest::addColumn<bool>("ctrl");
    QTest::newRow("moved on") << 6 << 10 << 17 << false;
    QTest::newRow("moved back") << 11 << 16 << 0 << false;
    QTest::newRow("copied with Ctrl") << 6 << 10 << 17 << true;
    QTest::newRow("dropped on itself") << 6 << 16 << 9 << false;
}

void TestPanelUnderX::dragOfTheSelection()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, at);
    QFETCH(bool, ctrl);
    const QString text = QStringLiteral("alpha beta gamma delta");
    TMemoUnderTest memo;
    const QString ours = Dragged(memo, &memo, text, from, to, at, ctrl);
    QPlainTextEdit qt;
    const QString theirs = Dragged(qt, qt.viewport(), text, from, to, at, ctrl);
    QCOMPARE(ours, theirs);
    // The drag reached both: the text changed, unless dropped on itself.
    QCOMPARE(theirs.startsWith(text + QStringLiteral(" [")), at > from && at < to);
}

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], kPrintPrimary) == 0) {
        QGuiApplication app(argc, argv);
        QTextStream(stdout) << QGuiApplication::clipboard()->text(QClipboard::Selection);
        return 0;
    }
    QApplication app(argc, argv);
    TestPanelUnderX test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_panel.moc"
