// The command line as a function: arguments and standard input in, exit status and both output
// streams out. Links the command line's library alone, with Qt Core: no GUI is there to create.
#include "cli/CommandLine.h"

#include <QtTest>
#include <sstream>

using namespace twolink;

namespace {

// What one run of the command line leaves behind, kept whole so that a test can check both streams
// as well as the status.
struct TResult
{
    // Empty when the program should go on to open its window; otherwise the exit status. The tests
    // meet 0 for success, 1 for a failed or unreachable result and 2 for wrong usage.
    std::optional<int> status;
    QString out;
    QString err;
    TCommandLine window;
};

// Runs the command line in memory. The program name is put in front, as in a real argument list,
// so tests pass only what a user would type after it. By default standard input is empty and not a
// terminal.
TResult Run(const QStringList& arguments, const QByteArray& input = {}, bool inputIsTerminal = false)
{
    // The conversion keeps the array's full size, so input with NUL bytes in it arrives uncut.
    std::istringstream in(input.toStdString());
    std::ostringstream out;
    std::ostringstream err;
    TResult result;
    result.window = RunCommandLine(
        QStringList { QStringLiteral("twolink") } + arguments, in, out, err, inputIsTerminal);
    result.status = result.window.Status;
    result.out = QString::fromStdString(out.str());
    result.err = QString::fromStdString(err.str());
    return result;
}

// A stream whose every write fails, as on a full disk, counting the attempts.
class TFullDisk final : public std::streambuf
{
public:
    int Attempts = 0;

protected:
    // No put area is ever set, so a single character written to the stream lands here at once.
    // Returning eof makes the stream set badbit.
    int_type overflow(int_type) override
    {
        ++Attempts;
        return traits_type::eof();
    }
    // Bulk writes come here instead of overflow. Taking 0 of the characters offered counts as a
    // failed write. Once badbit is set, ordinary stream output no longer reaches this buffer.
    std::streamsize xsputn(const char*, std::streamsize) override
    {
        ++Attempts;
        return 0;
    }
};

// The second line that usageErrors expects after every message.
const QString kHint = QStringLiteral("Try 'twolink --help' for more information.\n");

} // namespace

// Qt Test runs each test slot once for every row that the slot of the same name ending in _data
// adds. Column names and types there must match the QFETCH lines in the test, or the fetch fails
// at run time.
class TestCli : public QObject
{
    Q_OBJECT
private slots:
    void helpAndVersion_data();
    void helpAndVersion();
    void helpFitsATerminal_data();
    void helpFitsATerminal();
    void windowArguments_data();
    void windowArguments();
    void usageErrors_data();
    void usageErrors();
    void solveOne_data();
    void solveOne();
    void solveStream_data();
    void solveStream();
    void solveAtATerminal_data();
    void solveAtATerminal();
    void trace_data();
    void trace();
    void writeErrors_data();
    void writeErrors();
    void parsePair_data();
    void parsePair();
};

// TWOLINK_VERSION must be a string literal, because it is joined to its neighbours at compile
// time. The rows also hold that help and version win over a command or a file, whichever comes
// first.
void TestCli::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("starts");
    QTest::newRow("--version") << QStringList { "--version" } << "twolink " TWOLINK_VERSION "\n";
    QTest::newRow("-v") << QStringList { "-v" } << "twolink " TWOLINK_VERSION "\n";
    QTest::newRow("--help") << QStringList { "--help" } << "Usage: twolink [options]";
    QTest::newRow("-h") << QStringList { "-h" } << "Usage: twolink [options]";
    QTest::newRow("--help after a command")
        << QStringList { "solve", "--help" } << "Usage: twolink [options]";
    QTest::newRow("--help wins over a command")
        << QStringList { "--help", "trace" } << "Usage: twolink [options]";
    QTest::newRow("--help after a file") << QStringList { "log.txt", "--help" } << "Usage: twolink [options]";
    QTest::newRow("--help-all") << QStringList { "--help-all" } << "Usage: twolink [options]";
    QTest::newRow("--version after a command")
        << QStringList { "trace", "-v" } << "twolink " TWOLINK_VERSION "\n";
}

void TestCli::helpAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, starts);
    const TResult r = Run(arguments);
    // An empty status does not equal 0, so a run that would open the window fails here too.
    QCOMPARE(r.status, 0);
    QCOMPARE(r.err, QString());
    QVERIFY2(r.out.startsWith(starts), qPrintable(r.out));
    // The first letter tells the two kinds of row apart: help starts with "Usage", the version
    // line with a small "t".
    if (starts.startsWith(u'U')) {
        for (const char* usage : { "twolink [options] [FILE]", "twolink solve X Y", "twolink solve < pairs",
                 "twolink trace line X0 Y0 X1 Y1", "twolink trace arc CX CY R START END DIR", "--version",
                 "--help-all", "(twolink solve -- -5 3)" })
            QVERIFY2(r.out.contains(QLatin1String(usage)), usage);
        // Qt's window options are listed only when asked for.
        const bool all = arguments.contains(QLatin1String("--help-all"));
        // The comparison with all works both ways: with --help-all each option must be listed, and
        // with plain help none may be. The value names keep similar options apart, such as -style
        // NAME and -stylesheet FILE.
        for (const char* option : { "-platform NAME", "-platformpluginpath PATH", "-platformtheme NAME",
                 "-plugin NAME", "-style NAME", "-stylesheet FILE", "-display DISPLAY", "-reverse " })
            QVERIFY2(r.out.contains(QLatin1String(option)) == all, option);
    } else {
        // The version is compared whole, so nothing may follow its line break.
        QCOMPARE(r.out, starts);
    }
}

void TestCli::helpFitsATerminal_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("--help") << "--help";
    QTest::newRow("--help-all") << "--help-all";
}

// Checks the layout of the help text rather than its words: no line over 79 characters, no
// trailing blanks, and a line break at the end.
void TestCli::helpFitsATerminal()
{
    QFETCH(QString, option);
    const TResult r = Run({ option });
    QVERIFY(r.out.endsWith(u'\n'));
    // The text ends in a line break, so the last item is an empty string, which passes the checks
    // below.
    const QStringList lines = r.out.split(u'\n');
    for (const QString& line : lines)
        QVERIFY2(line.size() <= 79 && !line.endsWith(u' '), qPrintable(line));
    // Paragraphs are filled, not cut short: some line reaches near the edge.
    QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QString& line) { return line.size() >= 75; }));
}

void TestCli::windowArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The options as Qt should receive them: one dash, with the value as an argument of its own.
    // So "--style=Fusion" is expected back as "-style", "Fusion".
    QTest::addColumn<QStringList>("qtOptions");
    QTest::addColumn<QString>("file");
    QTest::newRow("none") << QStringList {} << QStringList {} << "";
    QTest::newRow("Qt's -platform") << QStringList { "-platform", "offscreen" }
                                    << QStringList { "-platform", "offscreen" } << "";
    QTest::newRow("Qt's --style=") << QStringList { "--style=Fusion" } << QStringList { "-style", "Fusion" }
                                   << "";
    QTest::newRow("Qt's -reverse") << QStringList { "-reverse" } << QStringList { "-reverse" } << "";
    // A repeated option is kept each time and in order, not folded into its last value.
    QTest::newRow("Qt's -plugin twice") << QStringList { "-plugin", "a", "--plugin=b" }
                                        << QStringList { "-plugin", "a", "-plugin", "b" } << "";
    QTest::newRow("a file") << QStringList { "log.txt" } << QStringList {} << "log.txt";
    // The file may stand between options. It is taken out, and the options around it keep their
    // order.
    QTest::newRow("options before and after a file")
        << QStringList { "-style", "Fusion", "/tmp/a log.txt", "-reverse" }
        << QStringList { "-style", "Fusion", "-reverse" } << "/tmp/a log.txt";
    // After "--" every argument is an operand, even one spelled like a known option, so
    // "-platform" is the file here and asks for no value.
    QTest::newRow("a file named like an option, after --")
        << QStringList { "-reverse", "--", "-platform" } << QStringList { "-reverse" } << "-platform";
    QTest::newRow("a file named --help, after --")
        << QStringList { "--", "--help" } << QStringList {} << "--help";
    QTest::newRow("a file named like a number") << QStringList { "--", "-5" } << QStringList {} << "-5";
}

void TestCli::windowArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, qtOptions);
    QFETCH(QString, file);
    const TResult r = Run(arguments);
    // No status means that the command line has finished nothing itself and leaves the window to
    // be opened. Both streams must still be empty then.
    QCOMPARE(r.status, std::nullopt);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err, QString());
    // Qt gets its own options and nothing else: a file name is never taken for one of them.
    QCOMPARE(r.window.WindowArguments, QStringList { "twolink" } + qtOptions);
    QCOMPARE(r.window.File, file);
}

// Each message is the text between the "twolink: " prefix and the line break. The test adds the
// prefix and the hint.
void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // A single unknown word is taken as a file to open, but two or more words must start with a
    // command. That is why "a.txt" is reported as an unknown command when "b.txt" follows it.
    const QString twoWords = QStringLiteral(" (the commands are solve and trace; the window opens one FILE)");
    QTest::newRow("unknown long option") << QStringList { "--bogus" } << "unknown option '--bogus'";
    QTest::newRow("unknown short option") << QStringList { "-x" } << "unknown option '-x'";
    // The message names the option without its value: "--fast=1" is reported as "--fast".
    QTest::newRow("unknown option with a value") << QStringList { "--fast=1" } << "unknown option '--fast'";
    // The command itself is valid here, yet the unknown option decides the outcome, before the
    // command or after it.
    QTest::newRow("unknown option before a command")
        << QStringList { "--fast", "solve", "1", "2" } << "unknown option '--fast'";
    QTest::newRow("unknown option after a command")
        << QStringList { "solve", "1", "--fast", "2" } << "unknown option '--fast'";
    QTest::newRow("unknown option after a file") << QStringList { "log.txt", "-q" } << "unknown option '-q'";
    QTest::newRow("window option without its value")
        << QStringList { "-platform" } << "option '-platform' needs a value";
    QTest::newRow("a flag with a value")
        << QStringList { "--version=2" } << "option '--version' takes no value";
    QTest::newRow("unknown command") << QStringList { "move", "1", "2" }
                                     << "unknown command 'move'" + twoWords;
    QTest::newRow("two files") << QStringList { "a.txt", "b.txt" } << "unknown command 'a.txt'" + twoWords;
    // Two operands pass the count check, so "--help" is tried as X and refused as a number.
    // Without the "--" it would print the help.
    QTest::newRow("--help after the command's --")
        << QStringList { "solve", "--", "--help", "5" } << "X must be a 32-bit integer, not '--help'";
    // A leading "--" ends the options but not the search for a command: trace is still recognised,
    // and "--help" becomes its shape.
    QTest::newRow("-- before the command ends the options")
        << QStringList { "--", "trace", "--help" } << "unknown shape '--help': line or arc";
    QTest::newRow("solve, one number") << QStringList { "solve", "1" } << "usage: twolink solve [X Y]";
    QTest::newRow("solve, three numbers")
        << QStringList { "solve", "1", "2", "3" } << "usage: twolink solve [X Y]";
    QTest::newRow("solve, a word") << QStringList { "solve", "x", "5" }
                                   << "X must be a 32-bit integer, not 'x'";
    QTest::newRow("solve, a fraction")
        << QStringList { "solve", "250", "1.5" } << "Y must be a 32-bit integer, not '1.5'";
    // One more than the largest 32-bit integer, 2147483647. It must be refused, not wrapped or
    // clamped.
    QTest::newRow("solve, beyond 32 bits")
        << QStringList { "solve", "2147483648", "0" } << "X must be a 32-bit integer, not '2147483648'";
    // Lines read from standard input may use a comma, but on the command line "250,120" is one
    // operand where two are needed.
    QTest::newRow("solve, comma pair") << QStringList { "solve", "250,120" } << "usage: twolink solve [X Y]";
    QTest::newRow("trace, no shape") << QStringList { "trace" } << "trace needs a shape: line or arc";
    QTest::newRow("trace, unknown shape")
        << QStringList { "trace", "circle", "200", "200", "80" } << "unknown shape 'circle': line or arc";
    QTest::newRow("trace line, too few")
        << QStringList { "trace", "line", "1", "2", "3" } << "usage: twolink trace line X0 Y0 X1 Y1";
    QTest::newRow("trace line, a word") << QStringList { "trace", "line", "1", "2", "3", "four" }
                                        << "Y1 must be a 32-bit integer, not 'four'";
    // An arc takes six operands and this row gives seven. All are valid integers, so only the
    // count can be at fault.
    QTest::newRow("trace arc, too many") << QStringList { "trace", "arc", "1", "2", "3", "4", "5", "0", "6" }
                                         << "usage: twolink trace arc CX CY R START END DIR";
    QTest::newRow("trace arc, bad direction") << QStringList { "trace", "arc", "300", "180", "60", "30",
        "135", "2" } << "DIR must be 0 (up) or 1 (down), not '2'";
    QTest::newRow("trace arc, bad radius") << QStringList { "trace", "arc", "300", "180", "r", "30", "135",
        "0" } << "R must be a 32-bit integer, not 'r'";
    // Its pixels would need 33 bits; the window's point log, solve and Open refuse such lines.
    const QString beyond = QStringLiteral(
        "the arc leaves the 32-bit range: CX-R, CX+R, CY-R and CY+R must be 32-bit integers");
    QTest::newRow("trace arc, beyond 32 bits right")
        << QStringList { "trace", "arc", "2147483647", "2147483647", "2147483647", "0", "2", "0" } << beyond;
    // CX-R is -2147483647 - 2 = -2147483649, one below the smallest 32-bit integer. The arc from
    // 90 to 91 degrees never gets near that side: the check goes by centre and radius, not by the
    // degrees drawn.
    QTest::newRow("trace arc, one beyond on the left")
        << QStringList { "trace", "arc", "-2147483647", "0", "2", "90", "91", "0" } << beyond;
    // CY+R is 2147483647 + 1, one too many, though the arc from 0 to 1 degree does not go there.
    // The word "up" is accepted for direction 0.
    QTest::newRow("trace arc, one beyond below")
        << QStringList { "trace", "arc", "0", "2147483647", "1", "0", "1", "up" } << beyond;
}

void TestCli::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // The input holds a valid pair, so an empty output shows that a usage error stops the run
    // before any target is solved.
    const TResult r = Run(arguments, "250 120\n");
    QCOMPARE(r.status, 2);
    QCOMPARE(r.out, QString());
    // One line of message, one of hint.
    QCOMPARE(r.err, QStringLiteral("twolink: ") + message + u'\n' + kHint);
}

// A solved target gives three values separated by tabs, with up to 15 significant digits. In these
// rows the third is the first minus the second, plus 360 when that is negative: 100.4077 -
// 345.1735 + 360 = 115.2342.
void TestCli::solveOne_data()
{
    QTest::addColumn<QStringList>("xy");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("status");
    QTest::newRow("general case, right")
        << QStringList { "250", "120" } << "100.407711427223\t345.173520012703\t115.23419141452\n"
        << 0;
    QTest::newRow("level right, 275.5 rounds to even")
        << QStringList { "300", "200" } << "40.9717363803319\t289.983106441894\t110.988629938438\n"
        << 0;
    QTest::newRow("a plus sign") << QStringList { "+150", "250" }
                                 << "269.427061198822\t134.421274587991\t135.005786610831\n"
                                 << 0;
    // With the base at 200,200 this target is 31 away and has a solution. At 30 and at 170, in the
    // rows below, it has none: both limits are themselves out of reach.
    QTest::newRow("just inside the inner limit")
        << QStringList { "231", "200" } << "12.0947570908324\t197.402703945562\t174.692053145271\n"
        << 0;
    QTest::newRow("on the outer limit") << QStringList { "370", "200" } << "unreachable\n" << 1;
    QTest::newRow("on the inner limit") << QStringList { "230", "200" } << "unreachable\n" << 1;
    QTest::newRow("the base") << QStringList { "200", "200" } << "unreachable\n" << 1;
    // "-5" counts as a number here and needs no "--", whereas "-x" is reported as an unknown
    // option.
    QTest::newRow("negative, read as a number") << QStringList { "-5", "-3" } << "unreachable\n" << 1;
    // The offset from the base, -2147483648 - 200, no longer fits 32 bits. The answer must still
    // be "unreachable", not the product of an overflow.
    QTest::newRow("32-bit extremes") << QStringList { "-2147483648", "2147483647" } << "unreachable\n" << 1;
    QTest::newRow("-- before a negative number") << QStringList { "--", "-5", "3" } << "unreachable\n" << 1;
    QTest::newRow("-- between the numbers")
        << QStringList { "250", "--", "120" } << "100.407711427223\t345.173520012703\t115.23419141452\n"
        << 0;
}

void TestCli::solveOne()
{
    QFETCH(QStringList, xy);
    QFETCH(QString, out);
    QFETCH(int, status);
    // Standard input is not read for one target.
    const TResult r = Run(QStringList { "solve" } + xy, "250 120\n");
    // For a single target the status carries the answer: 1 when it is unreachable, with the word
    // on standard output and nothing on the error stream.
    QCOMPARE(r.status, status);
    QCOMPARE(r.out, out);
    QCOMPARE(r.err, QString());
}

// In a stream an unreachable target is an ordinary answer and leaves the status at 0. Only lines
// that cannot be read turn it to 1.
void TestCli::solveStream_data()
{
    const QString right = QStringLiteral("100.407711427223\t345.173520012703\t115.23419141452\n");
    const QString level = QStringLiteral("40.9717363803319\t289.983106441894\t110.988629938438\n");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<int>("status");
    QTest::newRow("no input") << QByteArray() << ""
                              << "" << 0;
    QTest::newRow("one line a pair, unreachable ones too")
        << QByteArray("250 120\n200 200\n300 200\n") << right + "unreachable\n" + level << "" << 0;
    QTest::newRow("blanks and tabs around and between, CRLF")
        << QByteArray("  250\t 120 \r\n300 200\r\n") << right + level << "" << 0;
    QTest::newRow("no line break after the last")
        << QByteArray("250 120\n300 200") << right + level << "" << 0;
    QTest::newRow("malformed lines named, the rest go on")
        << QByteArray("250 120\n\n250;120\n1 2 3\nx y\n300 200\n1.5 2\n") << right + level
        << "twolink: line 2: not two integers \"X Y\"\n"
           "twolink: line 3: not two integers \"X Y\"\n"
           "twolink: line 4: not two integers \"X Y\"\n"
           "twolink: line 5: not two integers \"X Y\"\n"
           "twolink: line 7: not two integers \"X Y\"\n"
        << 1;
    QTest::newRow("beyond 32 bits") << QByteArray("2147483648 0\n250 120\n") << right
                                    << "twolink: line 1: not two integers \"X Y\"\n"
                                    << 1;
    QTest::newRow("point-log lines, as trace prints them")
        << QByteArray("250,120\r\n300,200\n") << right + level << "" << 0;
    QTest::newRow("binary") << QByteArray("250 120\n\x89PNG\r\n\x1a\n\0\0", 19) << right
                            << "twolink: line 2: not two integers \"X Y\"\n"
                               "twolink: line 3: not two integers \"X Y\"\n"
                               "twolink: line 4: not two integers \"X Y\"\n"
                            << 1;
    // The longest line read is 65536 bytes; a longer one is passed over, the next lines read.
    const QByteArray limit = "250" + QByteArray(65536 - 6, ' ') + "120";
    // One byte over the limit. The pair above is exactly on it: 3 digits, 65530 blanks and 3
    // digits make 65536.
    const QByteArray commas(65537, ',');
    const QString tooLong = QStringLiteral("twolink: line 2: longer than 65536 bytes\n");
    QTest::newRow("a pair of 65536 bytes") << "300 200\n" + limit + "\n" << level + right << "" << 0;
    // The CR counts towards the length, so the pair that just fitted before is now 65537 bytes and
    // is passed over. The LF does not count.
    QTest::newRow("a pair of 65536 bytes, then CR LF") << "300 200\n" + limit + "\r\n"
                                                       << level << tooLong << 1;
    QTest::newRow("65537 commas, then a pair") << "300 200\n" + commas + "\n250,120\n"
                                               << level + right << tooLong << 1;
    QTest::newRow("a pair of 65536 bytes at the end, no line break")
        << "300 200\n" + limit << level + right << "" << 0;
    // The limit is passed several times within one line, and the input ends without a line break.
    // Still only one message may appear.
    QTest::newRow("three times the limit at the end, no line break")
        << "300 200\n" + QByteArray(3 * 65536, '7') << level << tooLong << 1;
}

void TestCli::solveStream()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(int, status);
    // Input is not marked as a terminal here, so the error stream holds nothing but messages about
    // lines.
    const TResult r = Run({ "solve" }, input);
    QCOMPARE(r.status, status);
    QCOMPARE(r.out, out);
    QCOMPARE(r.err, err);
}

// The prompt is expected on the error stream, which keeps standard output fit for a pipe or a
// file. It appears only when targets are really read from the terminal.
void TestCli::solveAtATerminal_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("err");
    QTest::newRow("reading the terminal")
        << QStringList { "solve" }
        << "twolink: reading targets from the terminal, one \"X Y\" or \"X,Y\" a line; end with Ctrl+D\n";
    QTest::newRow("one target: nothing read") << QStringList { "solve", "250", "120" } << "";
}

void TestCli::solveAtATerminal()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, err);
    // The input holds the same pair as the second row's arguments, so both rows share one expected
    // output.
    const TResult r = Run(arguments, "250 120\n", true);
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QStringLiteral("100.407711427223\t345.173520012703\t115.23419141452\n"));
    QCOMPARE(r.err, err);
}

void TestCli::trace_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("lines");
    // The end point is left out: x runs from 100 to 103, four points, and 104,102 is not printed.
    QTest::newRow("the band's segment") << QStringList { "line", "100", "100", "104", "102" } << "100,100"
                                        << "103,102" << 4;
    QTest::newRow("equal ends: nothing") << QStringList { "line", "5", "5", "5", "5" } << ""
                                         << "" << 0;
    // The line is longer in y, so it takes one point for each y from 10 down to 1. That makes 10
    // points, with 7,0 left out.
    QTest::newRow("steep and backwards") << QStringList { "line", "10", "10", "7", "0" } << "10,10"
                                         << "7,1" << 10;
    QTest::newRow("at the 32-bit edge")
        << QStringList { "line", "-2147483648", "0", "-2147483645", "0" } << "-2147483648,0"
        << "-2147483646,0" << 3;
    // One point is printed a degree, without the end angle: 135 - 30 = 105. Degree 30 is (300 +
    // 51.96, 180 - 30), printed as 351,150, and the last is degree 134. Stepping down instead runs
    // through 0 to 359 and stops at 136: 30 + 360 - 135 = 255 points.
    QTest::newRow("the built-in arc")
        << QStringList { "arc", "300", "180", "60", "30", "135", "0" } << "351,150"
        << "258,136" << 105;
    // Pixels truncate towards zero: 136 degrees is (300 - 43.2, 180 - 41.7), 359 is (9.998, 0.17).
    QTest::newRow("the arc stepping down")
        << QStringList { "arc", "300", "180", "60", "30", "135", "down" } << "351,150"
        << "256,138" << 255;
    // Equal angles mean all 360 degrees, unlike a line with equal ends, which is empty.
    QTest::newRow("equal angles: a full turn")
        << QStringList { "arc", "0", "0", "10", "0", "0", "up" } << "10,0"
        << "9,0" << 360;
    QTest::newRow("radius 0: nothing") << QStringList { "arc", "0", "0", "0", "0", "90", "0" } << ""
                                       << "" << 0;
    // CX+R is 2147483647 and CY-R is -2147483648, both just allowed. At 359 degrees y is about
    // -2147483646.98, which truncates towards zero to -2147483646.
    QTest::newRow("an arc touching the 32-bit edge")
        << QStringList { "arc", "2147483646", "-2147483647", "1", "0", "360", "0" }
        << "2147483647,-2147483647"
        << "2147483646,-2147483646" << 360;
}

void TestCli::trace()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, lines);
    const TResult r = Run(QStringList { "trace" } + arguments);
    QCOMPARE(r.status, 0);
    QCOMPARE(r.err, QString());
    QVERIFY(r.out.isEmpty() || r.out.endsWith(u'\n'));
    // Skipping empty parts drops the empty piece after the final line break, so the size is the
    // number of points.
    const QStringList log = r.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(log.size(), lines);
    // An empty list has no front or back to read, so rows that expect no points stop at the count.
    if (lines > 0) {
        QCOMPARE(log.front(), first);
        QCOMPARE(log.back(), last);
    }
}

void TestCli::writeErrors_data()
{
    // Far more than one block of output, or of messages.
    QByteArray pairs;
    QByteArray garbage;
    // This makes 800000 bytes of pairs and 200000 bytes of lines that cannot be read.
    for (int i = 0; i < 100000; ++i) {
        pairs += "300,200\n";
        garbage += "y\n";
    }
    const QString writeError = QStringLiteral("twolink: write error\n");
    const QString hint = QStringLiteral(
        "twolink: reading targets from the terminal, one \"X Y\" or \"X,Y\" a line; end with Ctrl+D\n");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("terminal");
    // Chooses the broken stream: the error stream when true, standard output when false. The other
    // one works and is compared with said.
    QTest::addColumn<bool>("errFails");
    // What the stream that works gets.
    QTest::addColumn<QString>("said");
    QTest::newRow("version") << QStringList { "--version" } << QByteArray() << false << false << writeError;
    QTest::newRow("help") << QStringList { "--help" } << QByteArray() << false << false << writeError;
    QTest::newRow("help-all") << QStringList { "--help-all" } << QByteArray() << false << false << writeError;
    QTest::newRow("solve one") << QStringList { "solve", "250", "120" } << QByteArray() << false << false
                               << writeError;
    QTest::newRow("solve stream") << QStringList { "solve" } << QByteArray("250 120\n") << false << false
                                  << writeError;
    QTest::newRow("solve stream, the first block")
        << QStringList { "solve" } << pairs << false << false << writeError;
    // The prompt goes to the error stream before any answer is written, so it comes ahead of the
    // write error.
    QTest::newRow("solve at a terminal, the first line")
        << QStringList { "solve" } << pairs << true << false << hint + writeError;
    // With the error stream broken, the failure cannot be reported anywhere. Standard output works
    // but stays empty, because no line of the garbage is a pair.
    QTest::newRow("solve stream, the first message")
        << QStringList { "solve" } << garbage << false << true << "";
    // There is no input to measure here. What shows that the work stops early is that the test
    // ends in reasonable time.
    QTest::newRow("trace, the first block") << QStringList { "trace", "line", "0", "0", "2000000000", "0" }
                                            << QByteArray() << false << false << writeError;
}

// Builds its own streams instead of calling Run, which captures both outputs and so cannot make
// one of them fail.
void TestCli::writeErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(bool, terminal);
    QFETCH(bool, errFails);
    QFETCH(QString, said);
    std::istringstream in(input.toStdString());
    // Declared before the stream that points to it, so that it is destroyed after that stream.
    TFullDisk full;
    std::ostream failing(&full);
    std::ostringstream working;
    // Exactly one of the two streams fails. The casts give both branches the type std::ostream&,
    // which the conditional needs to bind a reference without a copy.
    std::ostream& out = errFails ? static_cast<std::ostream&>(working) : failing;
    std::ostream& err = errFails ? failing : static_cast<std::ostream&>(working);
    const std::optional<int> status
        = RunCommandLine(QStringList { "twolink" } + arguments, in, out, err, terminal).Status;
    QCOMPARE(status, 1);
    // The work ends at the first failed write: nothing more is tried, and most of a long input is
    // left unread (a trace of two billion points would take minutes).
    QCOMPARE(full.Attempts, 1);
    // For a string stream in_avail gives the characters not yet read. Of the 800000 bytes of pairs
    // more than 400000 must remain. Short inputs are left out because they may be read whole
    // before the first write.
    if (input.size() > 1000)
        QVERIFY(in.rdbuf()->in_avail() > input.size() / 2);
    QCOMPARE(QString::fromStdString(working.str()), said);
}

// Where parsed is false, x and y are fillers that the test does not compare.
void TestCli::parsePair_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("plain") << QByteArray("250 120") << true << 250 << 120;
    QTest::newRow("signs") << QByteArray("-5 +7") << true << -5 << 7;
    QTest::newRow("tabs, CR") << QByteArray("\t-5\t\t7\t\r") << true << -5 << 7;
    // Written as -2147483647 - 1 because 2147483648 does not fit an int: the plain literal would
    // have a wider type than the column.
    QTest::newRow("extremes") << QByteArray("-2147483648 2147483647") << true << -2147483647 - 1
                              << 2147483647;
    QTest::newRow("empty") << QByteArray("") << false << 0 << 0;
    QTest::newRow("blanks only") << QByteArray("  \t ") << false << 0 << 0;
    QTest::newRow("one") << QByteArray("5") << false << 0 << 0;
    QTest::newRow("three") << QByteArray("1 2 3") << false << 0 << 0;
    // The comma form is strict: one comma directly between the numbers and at most a CR at the
    // end. The rows below refuse a blank after the comma or before the first number, though the
    // blank-separated form allows blanks and tabs all round.
    QTest::newRow("point-log line") << QByteArray("1,-2\r") << true << 1 << -2;
    QTest::newRow("comma and blank") << QByteArray("1, 2") << false << 0 << 0;
    QTest::newRow("blanks around a comma line") << QByteArray(" 1,2") << false << 0 << 0;
    QTest::newRow("semicolon") << QByteArray("1;2") << false << 0 << 0;
    QTest::newRow("sign alone") << QByteArray("- 2") << false << 0 << 0;
    // A CR is accepted only at the end of the line. Between the numbers it does not separate them.
    QTest::newRow("CR inside") << QByteArray("1\r2") << false << 0 << 0;
}

void TestCli::parsePair()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, parsed);
    QFETCH(int, x);
    QFETCH(int, y);
    // The view carries its own length, so parsing must not rely on a terminating NUL.
    const std::optional<TPoint> p = ParsePair(std::string_view(line.constData(), std::size_t(line.size())));
    QCOMPARE(p.has_value(), parsed);
    // A refused line has no point to look at, and reading an empty optional is undefined
    // behaviour.
    if (p) {
        QCOMPARE(p->X, x);
        QCOMPARE(p->Y, y);
    }
}

// The guiless main creates a QCoreApplication, so the tests need no display or platform plugin.
// The moc file is included after the class because its code needs the full definition, which lives
// in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
