// The built program in a real X server, driven as a user would: the pointer and the keys through
// xdotool, the panels read back through the clipboard, the drawing area through screenshots.
// The test functions run in order against one window and build on what the earlier ones left.

#include "core/PointLog.h"
#include "kinematics/Arm.h"
#include "support/Xdotool.h"
#include "tracing/Paths.h"

#include "support/Layout.h"
#include "support/MetaTypes.h"
#include <QClipboard>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include <QtTest>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

using namespace twolink;
using namespace twolink::testing;

namespace {

// The arc's 105 pauses and the drawing between them. A sanitizer build draws several times slower
// than a release one and gets 1 ms more per point.
#ifdef TWOLINK_SANITIZED_BUILD
constexpr qint64 kArcReplayAtMost = 52700 + 105;
#else
constexpr qint64 kArcReplayAtMost = 52700;
#endif

// The designed layout, in the window's client coordinates.
using testing::kWindowPlace;
constexpr QPoint kDrawingArea = testing::Place("PaintBox1").topLeft();
constexpr QSize kDrawingSize = testing::Place("PaintBox1").size();
constexpr QRect kMemo1 = testing::Place("Memo1");
constexpr QRect kMemo2 = testing::Place("Memo2");
constexpr QRect kMemo4 = testing::Place("Memo4");
constexpr QRect kMemo3 = testing::Place("Memo3");
constexpr QRect kClear = testing::Place("Button1");
constexpr QRect kButton2 = testing::Place("Button2");
constexpr QRect kButton3 = testing::Place("Button3");
constexpr QRect kButton4 = testing::Place("Button4");

// The test's own connection to the X server, for what xdotool cannot do, or not fast enough to
// time a command by.
class TDisplay
{
public:
    static TDisplay& Instance()
    {
        static TDisplay display;
        return display;
    }
    TDisplay(const TDisplay&) = delete;
    TDisplay& operator=(const TDisplay&) = delete;

    QString Caption(xcb_window_t window)
    {
        const xcb_get_property_cookie_t cookie
            = xcb_get_property(connection_, 0, window, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 0, 1024);
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection_, cookie, nullptr), &std::free);
        if (!reply)
            return {};
        return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
            xcb_get_property_value_length(reply.get()));
    }

    // Asks a window to close the way a window manager does when the user closes it. xdotool's
    // windowclose destroys the window instead, which no user can do.
    bool RequestClose(xcb_window_t window)
    {
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = Atom("WM_PROTOCOLS");
        message.data.data32[0] = Atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(
            connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        return xcb_flush(connection_) > 0;
    }

private:
    TDisplay()
        : connection_(xcb_connect(nullptr, nullptr))
    {
    }
    ~TDisplay() { xcb_disconnect(connection_); }

    xcb_atom_t Atom(const char* name)
    {
        const xcb_intern_atom_cookie_t cookie
            = xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name);
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection_, cookie, nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
    }

    xcb_connection_t* connection_;
};

// A twolink process and its window, reached only through the X server.
class TProgram
{
public:
    explicit TProgram(const QProcessEnvironment& environment) { process_.setProcessEnvironment(environment); }
    ~TProgram()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    // Starts the program and waits for its window; returns what went wrong, empty if nothing.
    QString Start(const QString& executable)
    {
        process_.start(executable, {});
        if (!process_.waitForStarted(kPatience))
            return process_.errorString();
        const QString pid = QString::number(process_.processId());
        QStringList windows;
        PollFor([&] {
            windows = Xdotool({ "search", "--all", "--onlyvisible", "--pid", pid, "--name", "^Form1$" })
                          .split(u'\n', Qt::SkipEmptyParts);
            return !windows.isEmpty() || process_.state() == QProcess::NotRunning;
        });
        if (windows.size() != 1)
            return QStringLiteral("expected one window captioned Form1, found %1").arg(windows.size());
        window_ = windows.front();
        const QString shell = Xdotool({ "getwindowgeometry", "--shell", window_ });
        const auto field = [&shell](const QString& name) {
            const QRegularExpression line(
                u'^' + name + QStringLiteral("=(-?\\d+)$"), QRegularExpression::MultilineOption);
            return line.match(shell).captured(1).toInt();
        };
        geometry_ = { field("X"), field("Y"), field("WIDTH"), field("HEIGHT") };
        return {};
    }

    QProcess& Process() { return process_; }
    QRect Geometry() const { return geometry_; }
    QString Caption() const { return TDisplay::Instance().Caption(window_.toUInt()); }
    bool RequestClose() const { return TDisplay::Instance().RequestClose(window_.toUInt()); }

    void Click(QRect control) const { ClickAt(control.center()); }
    // Clicks without waiting: xdotool takes tens of milliseconds to start and to end, too long
    // to time a command from its return. The caller waits for the process.
    std::unique_ptr<QProcess> ClickLater(QRect control) const
    {
        const QPoint p = Screen(control.center());
        return StartXdotool({ "mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1" });
    }
    // A plain left press and release at a point of the drawing area.
    void Press(TPoint p) const { ClickAt(kDrawingArea + QPoint(p.X, p.Y)); }
    // Ctrl and the left button held from `from`, one move to `to`, then both let go.
    void CtrlDrag(TPoint from, TPoint to) const
    {
        const QPoint a = Screen(kDrawingArea + QPoint(from.X, from.Y));
        const QPoint b = Screen(kDrawingArea + QPoint(to.X, to.Y));
        Xdotool({ "mousemove", QString::number(a.x()), QString::number(a.y()), "keydown", "ctrl", "mousedown",
            "1", "mousemove", QString::number(b.x()), QString::number(b.y()), "mouseup", "1", "keyup",
            "ctrl" });
    }

    // The whole text of a panel, copied with Ctrl+A, Ctrl+C. An empty panel copies nothing, so
    // this is for panels that hold text; anything else gives a "(not copied …)" text.
    QString PanelText(QRect panel)
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        const QString unchanged = QStringLiteral("(not copied, attempt %1)").arg(++copies_);
        clipboard->setText(unchanged);
        const QPoint p = Screen(panel.center());
        Xdotool({ "mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1", "key", "ctrl+a",
            "ctrl+c" });
        // Just after the program takes the clipboard over, a read may come back empty; a panel
        // that copies always holds text, so only its text ends the wait.
        QString text;
        PollFor([&] {
            text = clipboard->text();
            return text != unchanged && !text.isEmpty();
        });
        return text.isEmpty() ? unchanged : text;
    }

    // Memo1, Memo2 and Memo4, left to right as they stand.
    QStringList AngleTexts() { return { PanelText(kMemo1), PanelText(kMemo2), PanelText(kMemo4) }; }

    // A screenshot of the drawing area.
    QImage Drawing() const
    {
        const QPoint p = Screen(kDrawingArea);
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, p.x(), p.y(), kDrawingSize.width(), kDrawingSize.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // One pixel of the drawing area, grabbed on its own: quick enough to poll for.
    QRgb DrawingPixel(TPoint point) const
    {
        const QPoint p = Screen(kDrawingArea + QPoint(point.X, point.Y));
        return QGuiApplication::primaryScreen()->grabWindow(0, p.x(), p.y(), 1, 1).toImage().pixel(0, 0);
    }

private:
    QPoint Screen(QPoint client) const { return geometry_.topLeft() + client; }
    void ClickAt(QPoint client) const
    {
        const QPoint p = Screen(client);
        Xdotool({ "mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1" });
    }

    QProcess process_;
    QString window_;
    QRect geometry_;
    int copies_ = 0;
};

QRgb Pixel(const QImage& image, TPoint p)
{
    return image.pixel(p.X, p.Y);
}

// A colour as the screenshot holds it.
QRgb ToQRgb(TColor colour)
{
    return qRgb(colour.Value & 0xFF, (colour.Value >> 8) & 0xFF, (colour.Value >> 16) & 0xFF);
}

// True if the pixel at p or one of its eight neighbours has the colour.
bool ColourNear(const QImage& image, QPointF p, TColor colour)
{
    const int cx = qRound(p.x());
    const int cy = qRound(p.y());
    for (int y = cy - 1; y <= cy + 1; ++y)
        for (int x = cx - 1; x <= cx + 1; ++x)
            if (image.valid(x, y) && image.pixel(x, y) == ToQRgb(colour))
                return true;
    return false;
}

// The points of a..b between the fractions from and to of its length, one per pixel of its
// major axis, that have no pixel of the colour nearby: empty when the line is drawn there,
// whichever pixels the rasteriser chose and however it dots.
QStringList Gaps(const QImage& image, TPoint a, TPoint b, double from, double to, TColor colour)
{
    QStringList gaps;
    const int steps = std::max(std::abs(b.X - a.X), std::abs(b.Y - a.Y));
    for (int i = qCeil(from * steps); i <= qFloor(to * steps); ++i) {
        const double t = double(i) / steps;
        const QPointF p(a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y));
        if (!ColourNear(image, p, colour))
            gaps << QStringLiteral("no #%1 near %2,%3")
                        .arg(ToQRgb(colour) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                        .arg(qRound(p.x()))
                        .arg(qRound(p.y()));
    }
    return gaps;
}

constexpr TPoint kBase { 200, 200 };

// Link 2 from the target towards the elbow, and link 1 from the base, clear of the inner circle,
// to just short of the elbow's circle: empty when both are drawn.
QStringList ArmGaps(const QImage& image, TPoint target, TPoint elbow)
{
    return Gaps(image, target, elbow, 0.1, 0.9, clRed) + Gaps(image, kBase, elbow, 0.35, 0.9, clBlue);
}

// The start-up figure with its black axes drawn in another colour, as a later repaint draws it.
QImage FigureWithAxes(const QImage& startup, TColor colour)
{
    QImage figure = startup;
    for (int y = 0; y < figure.height(); ++y)
        for (int x = 0; x < figure.width(); ++x)
            if (figure.pixel(x, y) == ToQRgb(clBlack))
                figure.setPixel(x, y, ToQRgb(colour));
    return figure;
}

TPoint PointOf(const QString& logLine)
{
    const QStringList fields = logLine.split(u',');
    return { fields.value(0).toInt(), fields.value(1).toInt() };
}

// What the program's own arithmetic gives for a run of arm moves: the expected texts of Memo1,
// Memo2 and Memo4.
class TExpectedMoves
{
public:
    explicit TExpectedMoves(const QStringList& log)
    {
        for (const QString& line : log)
            MoveTo(PointOf(line));
    }
    void MoveTo(TPoint p)
    {
        const std::optional<TArmPose> pose = SolveArm(p);
        if (!pose)
            return;
        const TArmTexts texts = ArmTexts(*pose, ".");
        link1_ += QString::fromStdString(texts.Link1) + u'\n';
        link2_ += QString::fromStdString(texts.Link2) + u'\n';
        difference_ += QString::fromStdString(texts.Difference) + u'\n';
    }
    QStringList Texts() const { return { link1_, link2_, difference_ }; }

private:
    QString link1_, link2_, difference_;
};

// The arc command's path as the tracer logs it.
QStringList ArcLog()
{
    QStringList lines;
    ArcPoints({ 300, 180 }, 60, 30, 135, TDir::Up,
        [&](TPixel p) { lines << QString::fromStdString(PointLogLine(p.X, p.Y)); });
    return lines;
}

QStringList ErrorLines(QProcess& process)
{
    return QString::fromLocal8Bit(process.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
}

// A reachable press whose panel lines show that nothing came before it.
constexpr TPoint kFence { 300, 200 };
constexpr TPoint kFenceElbow { 276, 134 };
const QStringList kFenceTexts { "40.9717363803319\n", "289.983106441894\n", "110.988629938438\n" };

// A command started by a click and timed twice: from before the click, which is early, and from
// the moment its first drawing shows, which is late.
class TTimedCommand
{
public:
    template <typename Shown> bool Start(const TProgram& program, QRect button, Shown shown)
    {
        early_.start();
        const std::unique_ptr<QProcess> click = program.ClickLater(button);
        const bool started = PollFor(shown, kPatience, 1);
        late_.start();
        return started && Finished(*click);
    }
    qint64 AtMost() const { return early_.elapsed(); }
    qint64 AtLeast() const { return late_.elapsed(); }

private:
    QElapsedTimer early_;
    QElapsedTimer late_;
};

} // namespace

class TestE2e : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsWithFigure();
    void reachablePresses_data();
    void reachablePresses();
    void unreachablePressesAddNothing_data();
    void unreachablePressesAddNothing();
    void ctrlDragAndLineCommand();
    void arcCommandInRealTime();
    void circleCommandKeepsCaption();
    void closingDuringReplay();
    void cleanupTestCase();

private:
    // Clicks Clear and waits for the repaint: the start-up figure with its axes in the pen's
    // last colour. False if it does not come.
    bool ClearTo(TColor axes);

    QString executable_;
    QTemporaryDir runtimeDir_;
    QProcessEnvironment environment_;
    std::unique_ptr<TProgram> program_;
    QImage startup_;
    // The pen colour the next repaint draws the axes in: green after a paint, blue after a move.
    TColor axes_ = clGreen;
};

void TestE2e::initTestCase()
{
    executable_ = qEnvironmentVariable("TWOLINK_EXE");
    QVERIFY2(QFileInfo(executable_).isExecutable(), "TWOLINK_EXE must name the built twolink");
    QVERIFY(runtimeDir_.isValid());
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_.path());
    program_ = std::make_unique<TProgram>(environment_);
    const QString failure = program_->Start(executable_);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestE2e::startsWithFigure()
{
    QCOMPARE(program_->Caption(), QStringLiteral("Form1"));
    QCOMPARE(Xdotool({ "search", "--name", "^Form1$" }).split(u'\n', Qt::SkipEmptyParts).size(), 1);
    const QRect window = program_->Geometry();
    QCOMPARE(window.topLeft(), kWindowPlace);
    QVERIFY2(window.width() >= kMemo3.right() + 1 && window.height() >= kClear.bottom() + 1,
        "the client area holds every control");

    // The first paint may come a moment after the window is mapped.
    QVERIFY(PollFor([&] {
        startup_ = program_->Drawing();
        return Pixel(startup_, { 0, 200 }) == ToQRgb(clBlack) && ColourNear(startup_, { 200, 100 }, clRed)
            && ColourNear(startup_, { 200, 30 }, clGreen);
    }));
    const QRgb windowColour = startup_.pixel(10, 10);
    QVERIFY2(windowColour != ToQRgb(clWhite), "the drawing area takes the window's colour, not white");

    // Dotted axes through the base: black dots, gaps in the window's colour.
    int dots = 0, gaps = 0;
    for (int i = 0; i < 30; ++i) {
        for (const TPoint p : { TPoint { i, 200 }, TPoint { 200, i } }) {
            const QRgb c = Pixel(startup_, p);
            QVERIFY2(c == ToQRgb(clBlack) || c == windowColour, qPrintable(QString::number(c, 16)));
            (c == windowColour ? gaps : dots)++;
        }
    }
    QVERIFY(dots >= 20 && gaps >= 20);

    // The three reach circles, at their top, left, bottom and right, hollow inside.
    struct
    {
        int radius;
        TColor colour;
    } const circles[] = { { 100, clRed }, { 30, clBlue }, { 170, clGreen } };
    for (const auto& circle : circles) {
        const int r = circle.radius;
        for (const QPointF p :
            { QPointF(200, 200 - r), QPointF(200 - r, 200), QPointF(200, 200 + r), QPointF(200 + r, 200) })
            QVERIFY2(ColourNear(startup_, p, circle.colour),
                qPrintable(QStringLiteral("radius %1 at %2,%3").arg(r).arg(p.x()).arg(p.y())));
        QCOMPARE(startup_.pixel(200 - r + 4, 203), windowColour);
    }
}

bool TestE2e::ClearTo(TColor axes)
{
    program_->Click(kClear);
    const QImage expected = FigureWithAxes(startup_, axes);
    axes_ = clGreen;
    return PollFor([&] { return program_->Drawing() == expected; });
}

void TestE2e::reachablePresses_data()
{
    QTest::addColumn<TPoint>("target");
    QTest::addColumn<TPoint>("elbow");
    QTest::addColumn<QString>("link1");
    QTest::addColumn<QString>("link2");
    QTest::addColumn<QString>("difference");
    QTest::newRow("level right, 275.5 rounds to even")
        << TPoint { 300, 200 } << TPoint { 276, 134 } << "40.9717363803319"
        << "289.983106441894"
        << "110.988629938438";
    QTest::newRow("level left, 124.5 rounds to even")
        << TPoint { 100, 200 } << TPoint { 124, 266 } << "220.971736174652"
        << "109.983106647574"
        << "110.988629527078";
    QTest::newRow("straight above takes Elbow2")
        << TPoint { 200, 100 } << TPoint { 134, 124 } << "130.971736483172"
        << "19.983106544734"
        << "110.988629938438";
    QTest::newRow("straight below takes Elbow1")
        << TPoint { 200, 300 } << TPoint { 266, 276 } << "310.971736277492"
        << "199.983106339054"
        << "110.988629938438";
    QTest::newRow("general case, right") << TPoint { 250, 120 } << TPoint { 182, 102 } << "100.407711427223"
                                         << "345.173520012703"
                                         << "115.23419141452";
    QTest::newRow("general case, left") << TPoint { 150, 250 } << TPoint { 199, 300 } << "269.427061198822"
                                        << "134.421274587991"
                                        << "135.005786610831";
    QTest::newRow("just inside the outer limit")
        << TPoint { 369, 200 } << TPoint { 300, 191 } << "5.14276456376071"
        << "352.568592020336"
        << "12.5741725434248";
    QTest::newRow("just outside the inner limit")
        << TPoint { 231, 200 } << TPoint { 298, 179 } << "12.0947570908324"
        << "197.402703945562"
        << "174.692053145271";
}

void TestE2e::reachablePresses()
{
    QFETCH(TPoint, target);
    QFETCH(TPoint, elbow);
    QFETCH(QString, link1);
    QFETCH(QString, link2);
    QFETCH(QString, difference);

    // The second Clear follows a paint, so its axes are green and no blue is left for link 1.
    QVERIFY(ClearTo(axes_));
    QVERIFY(ClearTo(clGreen));
    program_->Press(target);
    axes_ = clBlue;

    // One line each: Clear emptied the panels.
    QCOMPARE(program_->AngleTexts(), QStringList({ link1 + u'\n', link2 + u'\n', difference + u'\n' }));

    QImage arm;
    PollFor([&] { return ArmGaps(arm = program_->Drawing(), target, elbow).isEmpty(); });
    QCOMPARE(ArmGaps(arm, target, elbow), QStringList());
    QCOMPARE(Pixel(arm, target), ToQRgb(clRed));
}

void TestE2e::unreachablePressesAddNothing_data()
{
    QTest::addColumn<TPoint>("target");
    QTest::newRow("on the outer limit") << TPoint { 370, 200 };
    QTest::newRow("on the inner limit") << TPoint { 230, 200 };
    QTest::newRow("the base") << TPoint { 200, 200 };
}

void TestE2e::unreachablePressesAddNothing()
{
    QFETCH(TPoint, target);
    QVERIFY(ClearTo(axes_));
    program_->Press(kFence);
    axes_ = clBlue;
    QCOMPARE(program_->PanelText(kMemo1), kFenceTexts[0]);
    QImage before;
    QVERIFY(PollFor([&] { return ArmGaps(before = program_->Drawing(), kFence, kFenceElbow).isEmpty(); }));

    program_->Press(target);
    // Reading the panels comes after the press in the window's input, so it has been handled.
    QCOMPARE(program_->AngleTexts(), kFenceTexts);
    QVERIFY(program_->Drawing() == before);
}

void TestE2e::ctrlDragAndLineCommand()
{
    QVERIFY(ClearTo(axes_));
    program_->CtrlDrag({ 100, 100 }, { 104, 102 });
    // The first move traces the band's empty previous position, then the new one.
    const QString band = QStringLiteral("100,100\n101,100\n102,101\n103,102\n");
    const QStringList points = band.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(program_->PanelText(kMemo3), band);
    QImage drawn;
    QVERIFY(PollFor([&] { return Pixel(drawn = program_->Drawing(), { 100, 100 }) == ToQRgb(clLime); }));
    for (const QString& point : points)
        QCOMPARE(Pixel(drawn, PointOf(point)), ToQRgb(clLime));
    QVERIFY(Pixel(drawn, { 104, 102 }) != ToQRgb(clLime));

    // The segment is traced in red before the first pause.
    TTimedCommand command;
    QVERIFY(command.Start(*program_, kButton2, [&] {
        return program_->DrawingPixel({ 103, 102 }) == ToQRgb(clRed);
    }));
    QString caption;
    QVERIFY(PollFor([&] { return (caption = program_->Caption()) != QLatin1String("Form1"); }, kPatience, 1));
    const qint64 atMost = command.AtMost();
    const qint64 atLeast = command.AtLeast();
    qInfo("line command: caption after %lld to %lld ms", atLeast, atMost);
    QCOMPARE(caption, QStringLiteral("4--4--4"));
    // Four pauses of 500 ms, each to within 2 ms.
    QVERIFY2(atMost >= 4 * 500 && atLeast <= 4 * 502, qPrintable(QString::number(atLeast)));
    axes_ = clBlue;

    // The segment is traced afresh into the emptied log and replayed point by point.
    QCOMPARE(program_->PanelText(kMemo3), band);
    QCOMPARE(program_->AngleTexts(), TExpectedMoves(points).Texts());
}

void TestE2e::arcCommandInRealTime()
{
    // The band left the pen in not-xor, so the figure is no longer the start-up one; Clear has
    // repainted once the band's pixels are gone.
    program_->Click(kClear);
    const QRgb windowColour = startup_.pixel(10, 10);
    QImage cleared;
    QVERIFY(PollFor([&] {
        cleared = program_->Drawing();
        return Pixel(cleared, { 100, 100 }) == windowColour && Pixel(cleared, { 103, 102 }) == windowColour;
    }));

    // The arc is traced in red before the first pause, and its last point is replayed last.
    const QStringList log = ArcLog();
    TTimedCommand command;
    QVERIFY(command.Start(
        *program_, kButton3, [&] { return program_->DrawingPixel(PointOf(log.back())) == ToQRgb(clRed); }));

    QTest::qWait(3000);
    const QImage during = program_->Drawing();
    // A press during the replay waits until the replay has ended.
    program_->Press(kFence);
    TExpectedMoves expected(log);
    expected.MoveTo(kFence);

    // The whole arc is on screen at once; the first points have had their arms drawn over them
    // (link 2 starts at its target, in not-xor red over red) while the last are untouched.
    QSet<QPoint> arc;
    for (const QString& point : log)
        arc << QPoint(PointOf(point).X, PointOf(point).Y);
    for (int i = 0; i < 4; ++i)
        QVERIFY2(Pixel(during, PointOf(log[i])) != ToQRgb(clRed), qPrintable(log[i]));
    for (int i = 60; i < log.size(); ++i)
        QVERIFY2(Pixel(during, PointOf(log[i])) == ToQRgb(clRed), qPrintable(log[i]));
    int armPixels = 0;
    for (int y = 0; y < during.height(); ++y)
        for (int x = 0; x < during.width(); ++x)
            armPixels += !arc.contains({ x, y }) && during.pixel(x, y) != cleared.pixel(x, y);
    // ... and the arms drawn so far changed the screen besides.
    QVERIFY2(armPixels > 100, qPrintable(QString::number(armPixels)));

    // Polled coarsely until just before the caption is due, then closely.
    const QString lineCaption = program_->Caption();
    QString caption;
    QVERIFY(
        PollFor([&] { return (caption = program_->Caption()) != lineCaption || command.AtLeast() > 52300; },
            60000, 100));
    QVERIFY(PollFor([&] { return (caption = program_->Caption()) != lineCaption; }, kPatience, 1));
    const qint64 atMost = command.AtMost();
    const qint64 atLeast = command.AtLeast();
    qInfo("arc command: caption after %lld to %lld ms", atLeast, atMost);
    QCOMPARE(caption, QStringLiteral("105--105--105"));
    QVERIFY2(atMost >= 105 * 500, qPrintable(QString::number(atMost)));
    QVERIFY2(atLeast <= kArcReplayAtMost, qPrintable(QString::number(atLeast)));
    axes_ = clBlue;

    QCOMPARE(program_->PanelText(kMemo3), log.join(u'\n') + u'\n');
    QCOMPARE(program_->AngleTexts(), expected.Texts());
}

void TestE2e::circleCommandKeepsCaption()
{
    const QString caption = program_->Caption();
    const std::vector<TPoint> firstStep { { 201, 120 }, { 120, 199 }, { 199, 280 }, { 280, 201 } };
    const std::vector<TPoint> lastStep { { 257, 144 }, { 144, 143 }, { 143, 256 }, { 256, 257 } };
    const auto lime = [this](const std::vector<TPoint>& points) {
        return std::all_of(points.begin(), points.end(),
            [this](TPoint p) { return program_->DrawingPixel(p) == ToQRgb(clLime); });
    };
    QVERIFY(!lime(firstStep) && !lime(lastStep));

    TTimedCommand command;
    QVERIFY(command.Start(*program_, kButton4, [&] { return lime(firstStep); }));
    QVERIFY(PollFor([&] { return lime(lastStep); }, kPatience, 1));
    const qint64 atMost = command.AtMost();
    const qint64 atLeast = command.AtLeast();
    qInfo("circle command: last step %lld ms after the first, %lld ms after the click", atLeast, atMost);
    // 57 steps, each after a pause of 20 ms to within 2 ms.
    QVERIFY2(atMost >= 57 * 20 && atLeast <= 56 * 22, qPrintable(QString::number(atLeast)));
    QCOMPARE(program_->Caption(), caption);
}

void TestE2e::closingDuringReplay()
{
    TProgram second(environment_);
    const QString failure = second.Start(executable_);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    second.Click(kButton3);
    QTest::qWait(2000);
    QCOMPARE(second.Process().state(), QProcess::Running);

    QElapsedTimer clock;
    clock.start();
    QVERIFY(second.RequestClose());
    QVERIFY2(second.Process().waitForFinished(3000), "the program ends when its window is closed");
    const qint64 elapsed = clock.elapsed();
    qInfo("closed during the arc replay: ended after %lld ms", elapsed);
    QVERIFY2(elapsed <= 1000, qPrintable(QString::number(elapsed)));
    QCOMPARE(second.Process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.Process().exitCode(), 0);
    const QStringList errors = ErrorLines(second.Process());
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
}

void TestE2e::cleanupTestCase()
{
    if (!program_ || program_->Process().state() != QProcess::Running)
        return;
    // Closing an idle window ends the program cleanly too.
    QVERIFY(program_->RequestClose());
    QVERIFY(program_->Process().waitForFinished(kPatience));
    QCOMPARE(program_->Process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(program_->Process().exitCode(), 0);
    const QStringList errors = ErrorLines(program_->Process());
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
}

QTEST_MAIN(TestE2e)
#include "tst_e2e.moc"
