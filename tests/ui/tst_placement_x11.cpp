// The built program on a real X server whose screen is 1366 x 768 (see CMakeLists.txt), as a new
// user with a small laptop screen would start it. xdotool finds the window and reads its place.
#include "support/Xdotool.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using twolink::testing::kPatience;
using twolink::testing::Xdotool;

namespace {

constexpr QRect kScreen { 0, 0, 1366, 768 };

} // namespace

class TestPlacementX11 : public QObject
{
    Q_OBJECT
private slots:
    void opensOnScreen_data();
    void opensOnScreen();
};

void TestPlacementX11::opensOnScreen_data()
{
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QRect>("window");
    // No window manager: the frame is the client area. The designed 943 x 464 frame is moved up
    // so that its bottom meets the screen's.
    QTest::newRow("designed size") << "1" << QRect(293, 768 - 464, 927, 425);
    // 927 x 425 logical pixels are 1854 x 850 on screen, more than the screen in both directions.
    QTest::newRow("QT_SCALE_FACTOR=2") << "2" << QRect(0, 0, 1854, 850);
}

void TestPlacementX11::opensOnScreen()
{
    QFETCH(QString, scale);
    QFETCH(QRect, window);
    const QString executable = qEnvironmentVariable("TWOLINK_EXE");
    QVERIFY2(QFileInfo(executable).isExecutable(), "TWOLINK_EXE must name the built twolink");
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(executable, {});
    QVERIFY(program.waitForStarted(kPatience));
    const QString id = Xdotool({ "search", "--sync", "--onlyvisible", "--pid",
        QString::number(program.processId()), "--name", "^Form1$" });
    const QString shell = id.isEmpty() ? QString() : Xdotool({ "getwindowgeometry", "--shell", id });
    program.kill();
    program.waitForFinished(kPatience);
    QVERIFY2(!id.isEmpty(), "the window was not found");

    const auto field = [&shell](const char* name) {
        const QRegularExpression line(
            QStringLiteral("^%1=(-?\\d+)$").arg(QLatin1String(name)), QRegularExpression::MultilineOption);
        return line.match(shell).captured(1).toInt();
    };
    const QRect actual(field("X"), field("Y"), field("WIDTH"), field("HEIGHT"));
    QCOMPARE(actual, window);
    if (window.width() <= kScreen.width() && window.height() <= kScreen.height())
        QVERIFY(kScreen.contains(actual));
}

QTEST_GUILESS_MAIN(TestPlacementX11)
#include "tst_placement_x11.moc"
