// The built program started as a user starts it, with its exit status and both output streams read
// back.
#include <QProcess>
#include <QtTest>

namespace {

struct TRun
{
    int status = -1;
    QProcess::ExitStatus exit = QProcess::CrashExit;
    QString out;
    QString err;
};

TRun Run(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(qEnvironmentVariable("TWOLINK_EXE"), arguments);
    TRun run;
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        run.err = QStringLiteral("(did not finish)");
        return run;
    }
    run.status = program.exitCode();
    run.exit = program.exitStatus();
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

// The tests' environment with no display of any kind.
QProcessEnvironment NoDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QLatin1String(name));
    return environment;
}

} // namespace

class TestApp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void noDisplay_data();
    void noDisplay();
    void startMessagesPassOn();
};

void TestApp::initTestCase()
{
    QVERIFY2(QFileInfo(qEnvironmentVariable("TWOLINK_EXE")).isExecutable(),
        "TWOLINK_EXE must name the built twolink");
}

void TestApp::noDisplay_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::newRow("no DISPLAY") << ""
                                << "";
    QTest::newRow("DISPLAY names no server") << "DISPLAY"
                                             << ":987";
    QTest::newRow("xcb asked for, no DISPLAY") << "QT_QPA_PLATFORM"
                                               << "xcb";
    QTest::newRow("wayland asked for, no WAYLAND_DISPLAY") << "QT_QPA_PLATFORM"
                                                           << "wayland";
}

void TestApp::noDisplay()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QProcessEnvironment environment = NoDisplay();
    if (!variable.isEmpty())
        environment.insert(variable, value);
    const TRun run = Run({}, environment);
    QCOMPARE(run.exit, QProcess::NormalExit);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.endsWith(u'\n') && run.err.count(u'\n') == 1, qPrintable(run.err));
    QVERIFY2(run.err.contains(QLatin1String("xvfb-run -a twolink")), qPrintable(run.err));
}

void TestApp::startMessagesPassOn()
{
    // Held back while the start might still fail, Qt's messages come out once it has succeeded.
    QProcessEnvironment environment = NoDisplay();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.qpa.plugin.debug=true"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(qEnvironmentVariable("TWOLINK_EXE"), {});
    QString err;
    const bool passed = QTest::qWaitFor([&] {
        err += QString::fromUtf8(program.readAllStandardError());
        return err.contains(QLatin1String("Successfully loaded Qt platform plugin"));
    });
    program.kill();
    program.waitForFinished();
    QVERIFY2(passed, qPrintable(err));
}

QTEST_GUILESS_MAIN(TestApp)
#include "tst_app.moc"
