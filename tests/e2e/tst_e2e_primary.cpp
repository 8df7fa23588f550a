// The X11 primary selection of a text panel in a real X server, against QPlainTextEdit: what
// another client reads (this test run again as a second program) and what a middle-click pastes,
// after the selected text has changed.

#include "platform/Memo.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTextStream>
#include <QtTest>

using namespace twolink;

namespace {

constexpr char kPrintPrimary[] = "--print-primary";

// The caret's point at p in each widget, in the coordinates its mouse events take.
QPoint PointIn(TMemo& memo, int p)
{
    const qint64 caret = memo.CaretPosition();
    const qint64 anchor = memo.AnchorPosition();
    memo.SetCaretPosition(p);
    const QPoint at = memo.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    memo.Select(anchor, caret);
    return at;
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

// Selects [from, to) with a drag, changes the text, then reads the primary selection and
// middle-clicks at the start.
template <typename Widget>
TOutcome Run(Widget& widget, QWidget* surface, int from, int to, const QString& change)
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
        // A click at the start leaves the selection offered; then typing there.
        QTest::mouseClick(surface, Qt::LeftButton, {}, PointIn(widget, 0), 1000);
        QTest::keyClicks(&widget, change);
    }
    TOutcome outcome;
    outcome.read = PrimaryFromAnotherClient();
    QTest::mouseClick(surface, Qt::MiddleButton, {}, PointIn(widget, 0), 1000);
    outcome.text = widget.toPlainText();
    widget.hide();
    return outcome;
}

// TMemo's text under the name QPlainTextEdit gives it.
struct TMemoUnderTest : TMemo
{
    QString toPlainText() const { return Text(); }
};

} // namespace

class TestPrimarySelection : public QObject
{
    Q_OBJECT
private slots:
    void keepsWhatWasSelected_data();
    void keepsWhatWasSelected();
};

void TestPrimarySelection::keepsWhatWasSelected_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("change");
    QTest::newRow("the selection deleted") << QStringLiteral("alpha beta gamma delta") << 6 << 10 << "delete";
    QTest::newRow("typing before the selection")
        << QStringLiteral("alpha beta gamma delta") << 6 << 10 << "XYZ";
}

void TestPrimarySelection::keepsWhatWasSelected()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, change);
    QVERIFY(QGuiApplication::clipboard()->supportsSelection());
    TMemoUnderTest memo;
    memo.resize(300, 200);
    memo.SetText(text);
    const TOutcome ours = Run(memo, &memo, from, to, change);
    QPlainTextEdit qt;
    qt.resize(300, 200);
    qt.setPlainText(text);
    const TOutcome theirs = Run(qt, qt.viewport(), from, to, change);
    QCOMPARE(ours.read, theirs.read);
    QCOMPARE(ours.text, theirs.text);
    // What Qt's widget offers is the selected text itself.
    QCOMPARE(theirs.read, text.mid(from, to - from));
}

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], kPrintPrimary) == 0) {
        QGuiApplication app(argc, argv);
        QTextStream(stdout) << QGuiApplication::clipboard()->text(QClipboard::Selection);
        return 0;
    }
    QApplication app(argc, argv);
    TestPrimarySelection test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_primary.moc"
