// The built program started as a user starts it, with its exit status and both output streams read
// back: from the test, through a shell's pipes, at a terminal, and in the X server the test runs in
// (xvfb-run) for a file given to the window.
#include "support/Layout.h"
#include "support/Xdotool.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <pty.h>
#include <unistd.h>

using namespace twolink::testing;

namespace {

// What one run of a program left behind. The defaults describe a run that did not end properly, so
// a test that compares exit with NormalExit fails after a timeout without a check of its own.
struct TRun
{
    int status = -1;
    QProcess::ExitStatus exit = QProcess::CrashExit;
    QString out;
    QString err;
};

// Runs a program to its end: the whole input is written at once, then both streams are read after
// the exit. With an outputFile, standard output goes to that file instead, so out stays empty.
TRun RunProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
    const QByteArray& input = {}, const QString& outputFile = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // The redirection is part of starting the child, so it has to be set before start().
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(program, arguments);
    process.write(input);
    // The channel closes once the written bytes have gone out. Without this, a program that reads
    // standard input to its end would wait until the timeout.
    process.closeWriteChannel();
    TRun run;
    // False also when the program could not be started. The second wait collects the killed child
    // before process is destroyed; status and exit keep their defaults, and err gets a note that
    // shows up in the failed comparison.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("(did not finish)");
        return run;
    }
    run.status = process.exitCode();
    run.exit = process.exitStatus();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Empty when the variable is not set; initTestCase() stops the whole test then.
QString Executable()
{
    return qEnvironmentVariable("TWOLINK_EXE");
}

TRun Run(const QStringList& arguments, const QProcessEnvironment& environment, const QByteArray& input = {},
    const QString& outputFile = {})
{
    return RunProgram(Executable(), arguments, environment, input, outputFile);
}

// The tests' environment with no display of any kind.
QProcessEnvironment NoDisplay()
{
    // Starts from the full environment so that PATH and the like stay. The three names removed are
    // those that point at a display server or choose Qt's platform plugin; a test puts back the
    // one it is about.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QLatin1String(name));
    return environment;
}

// The window of a twolink process in the X server, found by its caption.
QString FindWindow(const QProcess& program, const QString& caption)
{
    // With --all a window must meet every condition: visible, of this process and with this name.
    // xdotool takes the name as a regular expression, so it is anchored to match the whole
    // caption, and the caption goes in unescaped: pass one without special characters.
    const QStringList windows
        = Xdotool({ "search", "--all", "--onlyvisible", "--pid", QString::number(program.processId()),
                      "--name", u'^' + caption + u'$' })
              .split(u'\n', Qt::SkipEmptyParts);
    // No match and several matches both give an empty string, so a caller that polls keeps waiting
    // until exactly one window is left.
    return windows.size() == 1 ? windows.front() : QString();
}

// The screen point of a point in a window's client area, where there is no window manager's frame.
QPoint OnScreen(const QString& window, QPoint client)
{
    // The --shell form prints one NAME=value pair a line, which field() picks apart.
    const QString shell = Xdotool({ "getwindowgeometry", "--shell", window });
    const auto field = [&shell](const char* name) {
        // MultilineOption makes ^ and $ match at each line, so X finds the line "X=10" and nothing
        // longer. The sign is allowed for a window beyond the left or top edge. A name that is not
        // there gives 0.
        const QRegularExpression line(
            u'^' + QLatin1String(name) + QStringLiteral("=(-?\\d+)$"), QRegularExpression::MultilineOption);
        return line.match(shell).captured(1).toInt();
    };
    // For X=10, Y=20 and the client point (5, 7) this is (15, 27).
    return QPoint(field("X"), field("Y")) + client;
}

// Expected on standard error when the input is a terminal. The runs fed through a pipe compare
// standard error in full as well, and so check that it is absent there.
const QString kHint = QStringLiteral(
    "twolink: reading targets from the terminal, one \"X Y\" or \"X,Y\" a line; end with Ctrl+D\n");

} // namespace

// Qt Test runs the private slots in the order declared, and each test once for every row of its
// _data slot, in row order. memoryBoundedByTheInput() depends on that row order.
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
    void outputEndsTheWork_data();
    void outputEndsTheWork();
    void memoryBoundedByTheInput_data();
    void memoryBoundedByTheInput();
    void solveAtATerminal();
    void completion_data();
    void completion();
    void openFile_data();
    void openFile();
};

void TestApp::initTestCase()
{
    // A failure here keeps the other tests from running, so a wrong path gives one clear message
    // instead of a timeout or mismatch in each test.
    QVERIFY2(QFileInfo(Executable()).isExecutable(), "TWOLINK_EXE must name the built twolink");
}

// Each row sets at most one variable on top of NoDisplay(); an empty name sets none. The arguments
// show that neither a display option nor a file name changes the way the start fails.
void TestApp::noDisplay_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("arguments");
    // What the line says went wrong.
    QTest::addColumn<QString>("why");
    QTest::newRow("no DISPLAY") << ""
                                << "" << QStringList {}
                                << "no display to open the window on (DISPLAY is not set)";
    QTest::newRow("DISPLAY names no server") << "DISPLAY"
                                             << ":987" << QStringList {} << "cannot open display ':987'";
    QTest::newRow("-display names no server")
        << ""
        << "" << QStringList { "-display", ":988" } << "cannot open display ':988'";
    QTest::newRow("a file, no DISPLAY")
        << ""
        << "" << QStringList { "log.txt" } << "no display to open the window on (DISPLAY is not set)";
    QTest::newRow("xcb asked for, no DISPLAY")
        << "QT_QPA_PLATFORM"
        << "xcb" << QStringList {} << "no display to open the window on (DISPLAY is not set)";
    QTest::newRow("wayland asked for, no WAYLAND_DISPLAY")
        << "QT_QPA_PLATFORM"
        << "wayland" << QStringList {} << "cannot open the window with the platform plugin 'wayland'";
}

void TestApp::noDisplay()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(QStringList, arguments);
    QFETCH(QString, why);
    QProcessEnvironment environment = NoDisplay();
    // An empty name marks a row that runs with the bare NoDisplay() environment.
    if (!variable.isEmpty())
        environment.insert(variable, value);
    const TRun run = Run(arguments, environment);
    QCOMPARE(run.exit, QProcess::NormalExit);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, QString());
    // Exactly one line: it ends in a newline and holds no other. A message from Qt itself beside
    // the program's own would make the count 2.
    QVERIFY2(run.err.endsWith(u'\n') && run.err.count(u'\n') == 1, qPrintable(run.err));
    // Only the beginning is compared, as the line goes on with advice, part of which the next
    // check looks for.
    QVERIFY2(run.err.startsWith(QStringLiteral("twolink: ") + why), qPrintable(run.err));
    QVERIFY2(run.err.contains(QLatin1String("xvfb-run -a twolink")), qPrintable(run.err));
}

void TestApp::startMessagesPassOn()
{
    // Held back while the start might still fail, Qt's messages come out once it has succeeded.
    QProcessEnvironment environment = NoDisplay();
    // The offscreen plugin needs no server, so the start succeeds; the logging rule below makes Qt
    // report the plugin it loaded, which gives the test a message to look for.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.qpa.plugin.debug=true"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(Executable(), {});
    QString err;
    // The program keeps running once started, so its end cannot be waited for. qWaitFor runs the
    // event loop, through which QProcess receives output, and the text is gathered because it may
    // arrive in pieces.
    const bool passed = QTest::qWaitFor([&] {
        err += QString::fromUtf8(program.readAllStandardError());
        return err.contains(QLatin1String("Successfully loaded Qt platform plugin"));
    });
    // Stopped before the check, since a failed QVERIFY2 returns from the function at once.
    program.kill();
    program.waitForFinished();
    QVERIFY2(passed, qPrintable(err));
}

// The rows pin down the exit statuses: 0 for success, 1 for an unreachable target, a bad input
// line or a failed write, and 2 for an unknown option. An empty outputFile means standard output
// is read back.
void TestApp::commandsNeedNoDisplay_data()
{
    // The answer for the target 250 120, its three values separated by tabs; several rows expect
    // it, whichever way the target is given.
    const QString right = QStringLiteral("100.407711427223\t345.173520012703\t115.23419141452\n");
    const QString hint = QStringLiteral("Try 'twolink --help' for more information.\n");
    const QString writeError = QStringLiteral("twolink: write error\n");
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
                                    << "twolink: unknown option '--bogus'\n" + hint;
    QTest::newRow("solve one") << QStringList { "solve", "250", "120" } << QByteArray() << "C.UTF-8"
                               << "" << 0 << right << "";
    QTest::newRow("solve one, out of reach")
        << QStringList { "solve", "-5", "-5" } << QByteArray() << "C.UTF-8"
        << "" << 1 << "unreachable\n"
        << "";
    QTest::newRow("solve, -- before a negative number")
        << QStringList { "solve", "--", "-5", "3" } << QByteArray() << "C.UTF-8"
        << "" << 1 << "unreachable\n"
        << "";
    // The window writes commas under this locale; the command line's output is for programs.
    QTest::newRow("solve under a comma locale")
        << QStringList { "solve", "250", "120" } << QByteArray() << "de_DE.UTF-8"
        << "" << 0 << right << "";
    // Three lines, three outcomes: the first is solved, the second has three fields and is
    // reported by its number on standard error, the third is out of reach. The bad line does not
    // stop the work, but the status is 1.
    QTest::newRow("solve from standard input")
        << QStringList { "solve" } << QByteArray("250 120\n250 120 0\n200,200\n") << "C.UTF-8"
        << "" << 1 << right + "unreachable\n"
        << "twolink: line 2: not two integers \"X Y\"\n";
    // The end point is left out: from x = 100 to x = 104 there are four points, the last at 103.
    QTest::newRow("trace") << QStringList { "trace", "line", "100", "100", "104", "102" } << QByteArray()
                           << "C.UTF-8"
                           << "" << 0 << "100,100\n101,100\n102,101\n103,102\n"
                           << "";
    // Every write to /dev/full fails for lack of space. The expected out is empty because the
    // output goes to that file and not back to the test.
    QTest::newRow("trace to a full disk")
        << QStringList { "trace", "line", "0", "0", "100000", "0" } << QByteArray() << "C.UTF-8"
        << "/dev/full" << 1 << "" << writeError;
    QTest::newRow("--help to a full disk") << QStringList { "--help" } << QByteArray() << "C.UTF-8"
                                           << "/dev/full" << 1 << "" << writeError;
    QTest::newRow("--version to a full disk") << QStringList { "--version" } << QByteArray() << "C.UTF-8"
                                              << "/dev/full" << 1 << "" << writeError;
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
    // LC_ALL overrides LANG and the other LC_ variables, so the test's own locale has no say.
    environment.insert(QStringLiteral("LC_ALL"), locale);
    const TRun run = Run(arguments, environment, input, outputFile);
    QCOMPARE(run.exit, QProcess::NormalExit);
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, err);
}

void TestApp::outputEndsTheWork_data()
{
    // Shell lines with twolink as $0; each ends with twolink's own status. The inputs are endless
    // and the traces two billion points long: only stopping at the first failed write ends them.
    const QString writeError = QStringLiteral("twolink: write error\n");
    // The program's path reaches the script as $0 and is quoted there, so a path with blanks
    // works.
    const QString trace = QStringLiteral(R"("$0" trace line 0 0 2000000000 0)");
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    // An ignored signal stays ignored in the children, so twolink's write fails with an error
    // instead of ending it. PIPESTATUS[1] is twolink, second in the pipeline after yes, whose own
    // complaint is discarded to keep err to twolink's words.
    QTest::newRow("solve into a closed pipe, SIGPIPE ignored")
        << R"(trap '' PIPE; yes 300,200 2>/dev/null | "$0" solve | head -1 >/dev/null; exit ${PIPESTATUS[1]})"
        << 1 << writeError;
    // As every filter in a pipeline does, it ends quietly of the signal.
    QTest::newRow("solve into a closed pipe, SIGPIPE as it comes")
        << R"(yes 300,200 2>/dev/null | "$0" solve | head -1 >/dev/null; exit ${PIPESTATUS[1]})"
        << 128 + SIGPIPE << "";
    // Without pipefail a pipeline's status is that of its last command, here twolink, so no
    // PIPESTATUS is needed.
    QTest::newRow("solve to a full disk")
        << R"(yes 300,200 2>/dev/null | "$0" solve >/dev/full)" << 1 << writeError;
    // The order of the redirections matters: standard error first takes over the pipe, then
    // standard output alone goes to /dev/null. The lines of "y" are no targets, so messages are
    // what fills the closed pipe. Nothing can be reported there, hence the empty err.
    QTest::newRow("solve's messages into a closed pipe, SIGPIPE ignored")
        << R"(trap '' PIPE; yes 2>/dev/null | "$0" solve 2>&1 >/dev/null | head -1 >/dev/null; exit ${PIPESTATUS[1]})"
        << 1 << "";
    // exec puts twolink in the shell's place, so the status read is directly its own.
    QTest::newRow("trace to a full disk") << "exec " + trace + " >/dev/full" << 1 << writeError;
    // Here the trace comes first in the pipeline, so its status is PIPESTATUS[0].
    QTest::newRow("trace into a closed pipe, SIGPIPE ignored")
        << "trap '' PIPE; " + trace + R"( | head -1 >/dev/null; exit ${PIPESTATUS[0]})" << 1 << writeError;
}

void TestApp::outputEndsTheWork()
{
    QFETCH(QString, script);
    QFETCH(int, status);
    QFETCH(QString, err);
    // The argument after the script becomes $0. It is bash that QProcess sees end, so the exit is
    // normal even where a signal ended twolink; bash reports that as 128 plus the signal's number.
    const TRun run = RunProgram(QStringLiteral("bash"), { "-c", script, Executable() }, NoDisplay());
    QCOMPARE(run.exit, QProcess::NormalExit);
    QCOMPARE(run.status, status);
    QCOMPARE(run.err, err);
}

void TestApp::memoryBoundedByTheInput_data()
{
    // 48 MiB, 768 times the 65536 bytes a line may have and three times the growth the test
    // allows, so holding the whole line in memory could not go unnoticed.
    constexpr qsizetype kSize = 48 << 20;
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("err");
    // Must stay the first row: its run sets the baseline the others are measured against.
    QTest::newRow("a short line") << QByteArray("250 120\n") << "";
    QTest::newRow("48 MiB of commas on one line") << QByteArray(kSize, ',') + "\n"
                                                  << "twolink: line 1: longer than 65536 bytes\n";
    QTest::newRow("48 MiB of digits") << "250 120\n" + QByteArray(kSize, '7') + '\n'
                                      << "twolink: line 2: longer than 65536 bytes\n";
    // The line starts with a valid pair, yet its length alone gets it refused.
    QTest::newRow("a pair, then 48 MiB of blanks") << "250 120" + QByteArray(kSize, ' ') + '\n'
                                                   << "twolink: line 1: longer than 65536 bytes\n";
}

void TestApp::memoryBoundedByTheInput()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, err);
    // Once reading a line had to hold all of it, and checking a line of commas every field: about
    // 17 bytes a byte of input. The peak is read while the program waits for more input, once the
    // message says the line is behind it; the short line's run is the baseline, in the same run.
    static long baselineKiB = 0;
    QProcess program;
    program.setProcessEnvironment(NoDisplay());
    program.start(Executable(), { "solve" });
    QVERIFY(program.waitForStarted(kPatience));
    program.write(input);
    // Each call waits for some bytes to go out, so the loop goes on until the program has taken in
    // the lot or a wait times out.
    while (program.bytesToWrite() > 0)
        QVERIFY(program.waitForBytesWritten(kPatience));
    QString said;
    // Compares the whole text, gathered piece by piece. With an empty err it holds at the first
    // look, which is why the short line needs the pause below.
    QVERIFY(PollFor([&] {
        said += QString::fromUtf8(program.readAllStandardError());
        return said == err;
    }));
    // A short line leaves nothing to wait for: give it the time to be read.
    if (err.isEmpty())
        QTest::qWait(200);
    // Read while the program is still running, as its memory figures are gone once it has ended.
    QFile status(QStringLiteral("/proc/%1/status").arg(program.processId()));
    QVERIFY(status.open(QIODevice::ReadOnly));
    // VmHWM is the highest resident size the process has reached, in KiB. If the line is not
    // found, peakKiB becomes 0 and the check further down fails.
    const QRegularExpression peak(
        QStringLiteral("^VmHWM:\\s+(\\d+) kB$"), QRegularExpression::MultilineOption);
    const long peakKiB = peak.match(QString::fromLatin1(status.readAll())).captured(1).toLong();
    // End of input, for which the program has been waiting; now it can finish and give its status.
    program.closeWriteChannel();
    QVERIFY(program.waitForFinished(kPatience));
    QCOMPARE(program.exitCode(), err.isEmpty() ? 0 : 1);
    QVERIFY(peakKiB > 0);
    qInfo("peak resident memory: %ld KiB", peakKiB);
    if (err.isEmpty()) {
        baselineKiB = peakKiB;
        return;
    }
    // If a long row is run by itself the baseline is still 0; this says so instead of blaming the
    // program's memory.
    QVERIFY2(baselineKiB > 0, "the short line's run comes first");
    // Both figures are in KiB, so 16 * 1024 is 16 MiB. Taking the difference leaves out what the
    // program and its libraries need for any input.
    QVERIFY2(peakKiB - baselineKiB < 16 * 1024, "more than 16 MiB beyond a short line's run");
}

void TestApp::solveAtATerminal()
{
    int master = -1;
    int slave = -1;
    // The test types at the master end; the slave end becomes the program's terminal.
    QVERIFY(openpty(&master, &slave, nullptr, nullptr, nullptr) == 0);
    QProcess program;
    program.setProcessEnvironment(NoDisplay());
    // Runs in the child after QProcess has set up its pipes and before the program starts, so it
    // replaces standard input alone. Both output streams are still pipes the test can read.
    program.setChildProcessModifier([slave] { dup2(slave, STDIN_FILENO); });
    program.start(Executable(), { "solve" });
    QVERIFY(program.waitForStarted(kPatience));
    ::close(slave);
    // Each line is answered as it is typed, not when the input ends.
    QByteArray out;
    for (const char* line : { "250 120\n", "300,200\n" }) {
        // The output already ends in a newline when the second line is typed, so it must also have
        // grown for the answer to count.
        const qsizetype before = out.size();
        QCOMPARE(::write(master, line, std::strlen(line)), qsizetype(std::strlen(line)));
        QVERIFY(PollFor([&] {
            out += program.readAllStandardOutput();
            return out.size() > before && out.endsWith('\n');
        }));
    }
    // Ctrl+D at the beginning of a line: the terminal turns it into an end of input. Closing the
    // master instead would hang up the terminal.
    QCOMPARE(::write(master, "\x04", 1), qsizetype(1));
    QVERIFY(Finished(program));
    ::close(master);
    QCOMPARE(QString::fromUtf8(out),
        QStringLiteral("100.407711427223\t345.173520012703\t115.23419141452\n"
                       "40.9717363803319\t289.983106441894\t110.988629938438\n"));
    // Compared in full, so the hint appears once and not again for each line.
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()), kHint);
}

// The words are those after "twolink", the last being the one under the cursor; an empty last word
// means that nothing of it has been typed yet. The replies are all that may be offered.
void TestApp::completion_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("replies");
    const QStringList options { "--", "--help", "--help-all", "--version", "-h", "-v" };
    // The file and the directory are the ones completion() creates. The blank in "a log.txt" shows
    // that a name is kept as a single reply.
    QTest::newRow("commands and files")
        << QStringList { "" } << QStringList { "a log.txt", "solve", "sub", "trace" };
    QTest::newRow("a command begun") << QStringList { "s" } << QStringList { "solve", "sub" };
    QTest::newRow("options") << QStringList { "-" }
                             << options
            + QStringList { "-display", "-platform", "-platformpluginpath", "-platformtheme", "-plugin",
                  "-reverse", "-style", "-stylesheet" };
    QTest::newRow("a long option begun") << QStringList { "--h" } << QStringList { "--help", "--help-all" };
    QTest::newRow("a window option's value") << QStringList { "-style", "F" } << QStringList { "Fusion" };
    QTest::newRow("a platform") << QStringList { "--platform", "o" } << QStringList { "offscreen" };
    QTest::newRow("after a window option and its value")
        << QStringList { "-style", "Fusion", "t" } << QStringList { "trace" };
    QTest::newRow("after --, names are files") << QStringList { "--", "-" } << QStringList {};
    QTest::newRow("the window opens one file") << QStringList { "a log.txt", "" } << QStringList {};
    QTest::newRow("trace's shapes") << QStringList { "trace", "" } << QStringList { "arc", "line" };
    QTest::newRow("the arc's direction") << QStringList { "trace", "arc", "300", "180", "60", "30", "135",
        "" } << QStringList { "0", "1", "down", "up" };
    // The "--" takes up no place among the arc's arguments, and after it -300 counts as a number,
    // so the last word is still the direction.
    QTest::newRow("the arc's direction, after --") << QStringList { "trace", "arc", "--", "-300", "180", "60",
        "30", "135", "u" } << QStringList { "up" };
    QTest::newRow("a number: nothing") << QStringList { "trace", "line", "1", "" } << QStringList {};
    QTest::newRow("a command's options") << QStringList { "solve", "-" } << options;
    QTest::newRow("a negative number is no option") << QStringList { "solve", "-5" } << QStringList {};
    QTest::newRow("no options after the command's --")
        << QStringList { "solve", "--", "--" } << QStringList {};
}

void TestApp::completion()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, replies);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QFile(dir.filePath(QStringLiteral("a log.txt"))).open(QIODevice::WriteOnly));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // The completion function as bash calls it for the words on the line, the cursor after the
    // last; compopt only tells bash how to show the replies.
    QProcess bash;
    // File names are completed from the working directory, so a fresh one makes the expected names
    // exactly known.
    bash.setWorkingDirectory(dir.path());
    // After the script come $0, the completion file to source, and then the words of the line. For
    // the word "s", COMP_WORDS is (twolink s) and COMP_CWORD is 2 - 1 = 1. The quotes around $@
    // keep an empty last word as a word.
    bash.start(QStringLiteral("bash"),
        QStringList { "--norc", "-c",
            R"(compopt() { :; }; . "$0" && COMP_WORDS=("$@") && COMP_CWORD=$(($# - 1)) || exit;)"
            R"( _twolink; printf '%s\n' "${COMPREPLY[@]}")",
            qEnvironmentVariable("TWOLINK_COMPLETION"), "twolink" }
            + words);
    QVERIFY(bash.waitForFinished(kPatience));
    QCOMPARE(bash.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(bash.readAllStandardError()), QString());
    // With no replies printf still prints one empty line, which skipping empty parts turns into an
    // empty list.
    QStringList got = QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Both lists are sorted because the order of the replies is not under test; a reply given
    // twice would still fail.
    got.sort();
    replies.sort();
    QCOMPARE(got, replies);
}

// Empty content stands for a file that is not created. A refused file leaves all three counts at
// 0, even where its first line is good.
void TestApp::openFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("refused");
    // The caption once the point log has been followed: the three panels' line counts.
    QTest::addColumn<QString>("caption");
    QTest::newRow("a point log") << QByteArray("250,120\r\n300,200\n") << false << "2--2--2";
    QTest::newRow("a bad line") << QByteArray("250,120\n300;200\n") << true << "0--0--0";
    QTest::newRow("no such file") << QByteArray() << true << "0--0--0";
}

void TestApp::openFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, refused);
    QFETCH(QString, caption);
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server: run under xvfb-run, as CTest does");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Names the X plugin outright, since xdotool can find and drive only windows in the X server.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(Executable(), { path });
    // A failed QVERIFY returns from the middle of the function; the guard stops the program on
    // that path too.
    const auto stop = qScopeGuard([&program] {
        program.kill();
        program.waitForFinished();
    });
    QString window;
    // The assignment inside the condition keeps the identifier found by the last poll for the
    // steps below.
    QVERIFY(PollFor([&] { return !(window = FindWindow(program, QStringLiteral("Form1"))).isEmpty(); }));
    if (refused) {
        // Open Point Log's own message, over the window; OK closes it.
        QString message;
        QVERIFY(PollFor(
            [&] { return !(message = FindWindow(program, QStringLiteral("Open Point Log"))).isEmpty(); }));
        // --sync waits until the message has the focus, so that Return reaches its OK button and
        // not another window.
        Xdotool({ "windowfocus", "--sync", message, "key", "Return" });
        // The message has to be gone before the click and the shortcut that follow are meant for
        // the main window.
        QVERIFY(PollFor([&] { return FindWindow(program, QStringLiteral("Open Point Log")).isEmpty(); }));
    }
    // Follow Point Log (Ctrl+R), a window-wide shortcut: the click asks for the window to become
    // active, and keys sent before it has are not the window's.
    const QPoint log = OnScreen(window, twolink::testing::Place("Memo3").center());
    // X takes screen coordinates, hence the conversion of the panel's centre by OnScreen().
    Xdotool({ "mousemove", QString::number(log.x()), QString::number(log.y()), "click", "1" });
    QVERIFY(PollFor([&] { return Xdotool({ "getwindowfocus" }) == window; }));
    Xdotool({ "key", "ctrl+r" });
    // The caption changes some time after the key press, so it is polled. In the refused rows it
    // shows that nothing of the file was taken over.
    QVERIFY(PollFor([&] { return Xdotool({ "getwindowname", window }) == caption; }));
    QVERIFY(FindWindow(program, QStringLiteral("Open Point Log")).isEmpty());
}

// The test itself uses no GUI application object, so it can run without a display; only openFile()
// needs a server, and it skips itself without one.
QTEST_GUILESS_MAIN(TestApp)
#include "tst_app.moc"
