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

TRun Run(const QStringList& arguments, const QProcessEnvironment& environment, const QByteArray& input = {},
    const QString& outputFile = {})
{
    QProcess program;
    program.setProcessEnvironment(environment);
    if (!outputFile.isEmpty())
        program.setStandardOutputFile(outputFile);
    program.start(qEnvironmentVariable("TWOLINK_EXE"), arguments);
    program.write(input);
    program.closeWriteChannel();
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
    void commandsNeedNoDisplay_data();
    void commandsNeedNoDisplay();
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

void TestApp::commandsNeedNoDisplay_data()
{
    const QString right = QStringLiteral("100.407711427223\t345.173520012703\t115.23419141452\n");
    const QString hint = QStringLiteral("Try 'twolink --help' for more information.\n");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("outputFile");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("--version") << QStringList { "--version" } << QByteArray() << "C.UTF-8"
                               << "" << 0 << "twolink " TWOLINK_VERSION "\n"
                               << "";
    QTest::newRow("unknown option") << QStringList { "--bogus" } << QByteArray() << "C.UTF-8"
                                    << "" << 2 << ""
                                    << "twolink: Unknown option 'bogus'.\n" + hint;
    QTest::newRow("solve one") << QStringList { "solve", "250", "120" } << QByteArray() << "C.UTF-8"
                               << "" << 0 << right << "";
    QTest::newRow("solve one, out of reach")
        << QStringList { "solve", "-5", "-5" } << QByteArray() << "C.UTF-8"
        << "" << 1 << "unreachable\n"
        << "";
    // The window writes commas under this locale; the command line's output is for programs.
    QTest::newRow("solve under a comma locale")
        << QStringList { "solve", "250", "120" } << QByteArray() << "de_DE.UTF-8"
        << "" << 0 << right << "";
    QTest::newRow("solve from standard input")
        << QStringList { "solve" } << QByteArray("250 120\n250 120 0\n200,200\n") << "C.UTF-8"
        << "" << 1 << right + "unreachable\n"
        << "twolink: line 2: not two integers \"X Y\"\n";
    QTest::newRow("trace") << QStringList { "trace", "line", "100", "100", "104", "102" } << QByteArray()
                           << "C.UTF-8"
                           << "" << 0 << "100,100\n101,100\n102,101\n103,102\n"
                           << "";
    QTest::newRow("trace to a full disk")
        << QStringList { "trace", "line", "0", "0", "100000", "0" } << QByteArray() << "C.UTF-8"
        << "/dev/full" << 1 << ""
        << "twolink: write error\n";
}

void TestApp::commandsNeedNoDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, locale);
    QFETCH(QString, outputFile);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcessEnvironment environment = NoDisplay();
    environment.insert(QStringLiteral("LC_ALL"), locale);
    const TRun run = Run(arguments, environment, input, outputFile);
    QCOMPARE(run.exit, QProcess::NormalExit);
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, err);
}

QTEST_GUILESS_MAIN(TestApp)
#include "tst_app.moc"
