// Drag and drop between two programs in a real X server: this test is the drag's source, a small
// window of its own, and the built program the target. The pointer moves through xdotool, so the
// drag goes through the X server's XDND protocol as one from any other program would.

#include "support/Layout.h"
#include "support/Xdotool.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QDrag>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <QtTest>

#include <memory>
#include <optional>

using namespace twolink::testing;

namespace {

constexpr QPoint kDrawingArea = twolink::testing::Place("PaintBox1").topLeft();
constexpr QRect kMemo3 = twolink::testing::Place("Memo3");
constexpr QRect kButton4 = twolink::testing::Place("Button4");

// A step of the circle command near its start, and its last one, in the drawing area.
constexpr QPoint kCircleFirstStep { 201, 120 };
constexpr QPoint kCircleLastStep { 257, 144 };
// The circle's colour as a screenshot holds it.
constexpr QRgb kLime = qRgb(0, 255, 0);

const QString kFirstDrop = QStringLiteral("120,80\n");

QStringList Args(QPoint p)
{
    return { QString::number(p.x()), QString::number(p.y()) };
}

// The drag's source: a press starts a drag of its text, offered for copying only.
class TDragSource final : public QWidget
{
public:
    TDragSource()
    {
        setWindowTitle(QStringLiteral("drag source"));
        setGeometry(40, 40, 160, 120);
        // With no window manager, a window shown takes the keyboard, and the program's window
        // must keep it for the copying of its panel.
        setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    }
    QString Text;
    // What the drop came to, as the source sees it; empty until the drag has ended.
    std::optional<Qt::DropAction> Result;

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* data = new QMimeData;
        data->setText(Text);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        Result = drag->exec(Qt::CopyAction);
    }
};

} // namespace

class TestE2eDrop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dropWithNoCommandIsInserted();
    void dropDuringCommandIsRefused();
    void cleanupTestCase();

private:
    QPoint Screen(QPoint client) const { return window_.topLeft() + client; }
    // Drags the source's text onto the middle of Memo3 in a few steps, without waiting.
    std::unique_ptr<QProcess> DragOntoMemo3();
    // Whether a step of the circle command is on screen.
    bool CircleShows(QPoint step) const
    {
        const QPoint p = Screen(kDrawingArea + step);
        return QGuiApplication::primaryScreen()->grabWindow(0, p.x(), p.y(), 1, 1).toImage().pixel(0, 0)
            == kLime;
    }
    QString Memo3Text();

    QTemporaryDir runtimeDir_;
    QProcess program_;
    QRect window_;
    TDragSource source_;
    int copies_ = 0;
};

void TestE2eDrop::initTestCase()
{
    const QString executable = qEnvironmentVariable("TWOLINK_EXE");
    QVERIFY2(QFileInfo(executable).isExecutable(), "TWOLINK_EXE must name the built twolink");
    QVERIFY(runtimeDir_.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_.path());
    program_.setProcessEnvironment(environment);
    program_.start(executable, {});
    QVERIFY2(program_.waitForStarted(kPatience), qPrintable(program_.errorString()));

    const QString pid = QString::number(program_.processId());
    QStringList windows;
    PollFor([&] {
        windows = Xdotool({ "search", "--all", "--onlyvisible", "--pid", pid, "--name", "^Form1$" })
                      .split(u'\n', Qt::SkipEmptyParts);
        return !windows.isEmpty() || program_.state() == QProcess::NotRunning;
    });
    QCOMPARE(windows.size(), 1);
    const QString shell = Xdotool({ "getwindowgeometry", "--shell", windows.front() });
    const auto field = [&shell](const char* name) {
        const QRegularExpression line(
            QStringLiteral("^%1=(-?\\d+)$").arg(QLatin1String(name)), QRegularExpression::MultilineOption);
        return line.match(shell).captured(1).toInt();
    };
    window_ = { field("X"), field("Y"), field("WIDTH"), field("HEIGHT") };
    QVERIFY2(window_.contains(Screen(kMemo3.bottomRight())), qPrintable(shell));

    source_.show();
    QVERIFY(QTest::qWaitForWindowExposed(&source_));
    QVERIFY2(!source_.frameGeometry().intersects(window_), "the source must not cover the program");
}

std::unique_ptr<QProcess> TestE2eDrop::DragOntoMemo3()
{
    source_.Result.reset();
    const QPoint from = source_.mapToGlobal(source_.rect().center());
    const QPoint to = Screen(kMemo3.center());
    // The source needs a moment to start the drag after the press, and the target to answer the
    // last position before the release, or the drag is cancelled whatever the target does.
    QStringList args
        = QStringList { "mousemove" } + Args(from) + QStringList { "mousedown", "1", "sleep", "0.1" };
    constexpr int kSteps = 4;
    for (int i = 1; i <= kSteps; ++i)
        args << QStringList { "mousemove" } + Args(from + (to - from) * i / kSteps)
             << QStringList { "sleep", "0.03" };
    args << QStringList { "sleep", "0.15", "mouseup", "1" };
    return StartXdotool(args);
}

// The whole text of Memo3, copied with Ctrl+A, Ctrl+C; for a panel that holds text.
QString TestE2eDrop::Memo3Text()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString unchanged = QStringLiteral("(not copied, attempt %1)").arg(++copies_);
    clipboard->setText(unchanged);
    Xdotool(QStringList { "mousemove" } + Args(Screen(kMemo3.center()))
        + QStringList { "click", "1", "key", "ctrl+a", "ctrl+c" });
    // Just after the program takes the clipboard over, a read may come back empty.
    QString text;
    PollFor([&] {
        text = clipboard->text();
        return text != unchanged && !text.isEmpty();
    });
    return text.isEmpty() ? unchanged : text;
}

void TestE2eDrop::dropWithNoCommandIsInserted()
{
    // Without this, a refused drop below could as well be a drag that never works here.
    source_.Text = kFirstDrop;
    const std::unique_ptr<QProcess> drag = DragOntoMemo3();
    QVERIFY(PollFor([&] { return source_.Result.has_value(); }));
    QVERIFY(Finished(*drag));
    QCOMPARE(*source_.Result, Qt::CopyAction);
    QCOMPARE(Memo3Text(), kFirstDrop);
}

void TestE2eDrop::dropDuringCommandIsRefused()
{
    QVERIFY(!CircleShows(kCircleLastStep));
    // The circle, 57 steps after pauses of 20 ms; the drag starts once its first step shows.
    QElapsedTimer clock;
    clock.start();
    const std::unique_ptr<QProcess> click = StartXdotool(
        QStringList { "mousemove" } + Args(Screen(kButton4.center())) + QStringList { "click", "1" });
    QVERIFY(PollFor([&] { return CircleShows(kCircleFirstStep); }, kPatience, 1));
    const qint64 shown = clock.elapsed();
    source_.Text = QStringLiteral("340,210\n");
    const std::unique_ptr<QProcess> drag = DragOntoMemo3();
    QVERIFY(PollFor([&] { return source_.Result.has_value(); }, kPatience, 1));
    const qint64 dragged = clock.elapsed();
    // The drag ends once the program has answered its last position: while the circle ran, if
    // the circle's last step is not drawn yet.
    const bool inTime = !CircleShows(kCircleLastStep);
    QVERIFY(PollFor([&] { return CircleShows(kCircleLastStep); }, kPatience, 1));
    qInfo("circle: first step after %lld ms, drag over after %lld ms, last step after %lld ms", shown,
        dragged, clock.elapsed());
    QVERIFY2(inTime, "the drag ended after the command and tests nothing");
    QVERIFY(Finished(*drag));
    QVERIFY(Finished(*click));

    QCOMPARE(Memo3Text(), kFirstDrop);
    QCOMPARE(*source_.Result, Qt::IgnoreAction);
}

void TestE2eDrop::cleanupTestCase()
{
    if (program_.state() != QProcess::NotRunning) {
        program_.kill();
        program_.waitForFinished(kPatience);
    }
}

QTEST_MAIN(TestE2eDrop)
#include "tst_e2e_drop.moc"
