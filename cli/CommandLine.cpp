#include "cli/CommandLine.h"

#include "core/Numbers.h"
#include "core/PointLog.h"
#include "kinematics/Arm.h"
#include "kinematics/Geometry.h"
#include "tracing/Paths.h"

#include <QCommandLineParser>
#include <array>
#include <functional>
#include <istream>
#include <limits>
#include <ostream>
#include <string_view>

namespace twolink {

namespace {

constexpr int kUsageError = 2;
// Output goes out in blocks of about this size: a line at a time would cost more than solving it.
constexpr std::size_t kBlock = 1 << 16;
// The help fits a terminal of 80 columns.
constexpr qsizetype kHelpWidth = 79;

// Qt's own window options, handed on to QApplication.
struct TWindowOption
{
    const char* Name;
    const char* Value; // the help's name for it, translated; none for a flag
    const char* Description;
};

constexpr std::array<TWindowOption, 8> kWindowOptions { {
    { "platform", QT_TRANSLATE_NOOP("twolink::CommandLine", "NAME"),
        QT_TRANSLATE_NOOP("twolink::CommandLine", "the window system plugin: xcb, wayland, offscreen...") },
    { "platformpluginpath", QT_TRANSLATE_NOOP("twolink::CommandLine", "PATH"),
        QT_TRANSLATE_NOOP("twolink::CommandLine", "where to look for window system plugins") },
    { "platformtheme", QT_TRANSLATE_NOOP("twolink::CommandLine", "NAME"),
        QT_TRANSLATE_NOOP("twolink::CommandLine", "the platform theme: the desktop's dialogs and icons") },
    { "plugin", QT_TRANSLATE_NOOP("twolink::CommandLine", "NAME"),
        QT_TRANSLATE_NOOP("twolink::CommandLine", "an input plugin to load as well; may be repeated") },
    { "style", QT_TRANSLATE_NOOP("twolink::CommandLine", "NAME"),
        QT_TRANSLATE_NOOP("twolink::CommandLine", "the widget style: Fusion, Windows") },
    { "stylesheet", QT_TRANSLATE_NOOP("twolink::CommandLine", "FILE"),
        QT_TRANSLATE_NOOP("twolink::CommandLine", "a Qt style sheet for the window") },
    { "display", QT_TRANSLATE_NOOP("twolink::CommandLine", "DISPLAY"),
        QT_TRANSLATE_NOOP("twolink::CommandLine", "the X display, in place of the DISPLAY variable") },
    { "reverse", nullptr,
        QT_TRANSLATE_NOOP("twolink::CommandLine", "lay the window out from right to left") },
} };

const TWindowOption* FindWindowOption(QStringView name)
{
    for (const TWindowOption& option : kWindowOptions)
        if (name == QLatin1String(option.Name))
            return &option;
    return nullptr;
}

// The program's own flags, as QCommandLineParser names them.
bool IsFlag(QStringView name)
{
    for (const char* flag : { "h", "help", "help-all", "v", "version" })
        if (name == QLatin1String(flag))
            return true;
    return false;
}

// Text for the user's terminal, in the locale's encoding.
std::string Local(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

// A message in the program's one style: "twolink: ...", one line.
void Say(std::ostream& err, const QString& message)
{
    err << "twolink: " << Local(message) << '\n';
}

// The words of a text between spaces, a parenthesis with all it holds as one (an example is
// never broken).
QStringList Words(const QString& text)
{
    QStringList words;
    int depth = 0;
    for (const QString& part : text.split(u' ', Qt::SkipEmptyParts)) {
        if (depth > 0)
            words.back() += u' ' + part;
        else
            words << part;
        depth += int(part.count(u'(')) - int(part.count(u')'));
    }
    return words;
}

// text broken at spaces into lines of at most kHelpWidth columns, the first going on from column
// `column` of a line already begun, the others indented to `indent`; with a final line break.
QString Wrap(const QString& text, qsizetype indent = 0, qsizetype column = 0)
{
    QString wrapped;
    const QString margin(indent, u' ');
    bool lineHasWord = false;
    for (const QString& word : Words(text)) {
        if (lineHasWord && column + 1 + word.size() > kHelpWidth) {
            wrapped += u'\n' + margin;
            column = indent;
            lineHasWord = false;
        }
        if (lineHasWord) {
            wrapped += u' ';
            ++column;
        }
        wrapped += word;
        column += word.size();
        lineHasWord = true;
    }
    return wrapped + u'\n';
}

// A row of a two-column list: names, then the description from column `at`, on a line of its
// own when the names come too close to it.
QString Row(const QString& names, const QString& description, qsizetype at)
{
    if (names.size() + 2 > at)
        return names + u'\n' + QString(at, u' ') + Wrap(description, at, at);
    return names + QString(at - names.size(), u' ') + Wrap(description, at, at);
}

// The commands' usage lines, their placeholders in the user's language, for the help and the usage
// errors alike.
QString SolveUsage()
{
    return QStringLiteral("twolink solve [X Y]");
}

QString LineUsage()
{
    return QStringLiteral("twolink trace line X0 Y0 X1 Y1");
}

QString ArcUsage()
{
    return TCommandLineText::tr("twolink trace arc CX CY R START END DIR");
}

QString HelpText(bool withWindowOptions)
{
    const QString usage = TCommandLineText::tr("Usage:") + u' ';
    const QString margin(usage.size(), u' ');
    constexpr qsizetype kUsageColumn = 40;
    constexpr qsizetype kOptionColumn = 18;
    QString help = Row(usage + TCommandLineText::tr("twolink [options] [FILE]"),
                       TCommandLineText::tr("open the window, FILE in its point log"), kUsageColumn)
        + Row(margin + QLatin1String("twolink solve X Y"), TCommandLineText::tr("the angles for one target"),
            kUsageColumn)
        + Row(margin + TCommandLineText::tr("twolink solve < pairs"),
            TCommandLineText::tr("the angles for each line read"), kUsageColumn)
        + Row(margin + LineUsage(), TCommandLineText::tr("the point log of a segment"), kUsageColumn)
        + Row(margin + ArcUsage(), TCommandLineText::tr("the point log of an arc"), kUsageColumn);
    help += u'\n'
        + Wrap(TCommandLineText::tr(
            "A two-link planar arm: the shoulder at (%1,%2), link 1 %3 pixels long, link 2 %4. "
            "FILE, a point log of one \"x,y\" line a pixel, is checked and loaded as Open Point Log "
            "(Ctrl+O) does; a file named solve or trace is given as ./solve or ./trace.")
                   .arg(kBase.X)
                   .arg(kBase.Y)
                   .arg(kLink1Length)
                   .arg(kLink2Length));
    help += u'\n'
        + Wrap(TCommandLineText::tr(
            "solve prints the three angles the window lists for a target - link 1, link 2 and their "
            "difference, in degrees - separated by tabs, with '.' as the decimal separator; a target "
            "not strictly between %2 and %3 from the shoulder prints \"unreachable\", and for one "
            "target exits 1. Reading standard input, each line holds two integers between blanks, "
            "or joined by a comma as trace prints them; a line that does not, or that is longer "
            "than %1 bytes, is reported on standard error by its number and makes the exit "
            "status 1, and the other lines go on.")
                   .arg(kSolveLineLimit)
                   .arg(kInnerReach)
                   .arg(kOuterReach));
    help += u'\n'
        + Wrap(TCommandLineText::tr(
            "trace prints the pixels the window's tracers log, one \"x,y\" line each: a segment from "
            "(X0,Y0) towards (X1,Y1), the end left out; an arc of radius R around (CX,CY) from START "
            "towards END degrees in one-degree steps, the end left out, DIR 0 (or up) counting up, "
            "counter-clockwise on screen, 1 (or down) counting down. The arc's whole circle must lie "
            "within 32-bit coordinates."));
    help += u'\n' + TCommandLineText::tr("Options:") + u'\n'
        + Row(QStringLiteral("  -h, --help"), TCommandLineText::tr("show this help and exit"), kOptionColumn)
        + Row(QStringLiteral("      --help-all"),
            TCommandLineText::tr("show this help with Qt's window options, and exit"), kOptionColumn)
        + Row(QStringLiteral("  -v, --version"), TCommandLineText::tr("show the version and exit"),
            kOptionColumn)
        + Row(QStringLiteral("  --"),
            TCommandLineText::tr(
                "end the options: what follows is FILE or the command's arguments, a negative "
                "number too (twolink solve -- -5 3)"),
            kOptionColumn);
    help += u'\n';
    if (withWindowOptions) {
        help += Wrap(TCommandLineText::tr(
            "Qt's window options, passed on to it; one dash or two, the value after a blank or "
            "'=':"));
        for (const TWindowOption& option : kWindowOptions) {
            QString names = QLatin1String("  -") + QLatin1String(option.Name);
            if (option.Value)
                names += u' ' + TCommandLineText::tr(option.Value);
            help += Row(names, TCommandLineText::tr(option.Description), 27);
        }
    } else {
        help += Wrap(TCommandLineText::tr(
            "Qt's window options, such as -platform, -style and -display, pass on to Qt; "
            "--help-all lists them."));
    }
    help += u'\n'
        + Wrap(TCommandLineText::tr(
            "Exit status: 0 on success; 1 for an unreachable target, a refused input line, a write "
            "error or no display for the window; 2 for a usage error."));
    return help;
}

// What went wrong with the options, in the command line's own words, once QCommandLineParser has
// refused them: the first unknown option, a flag given a value, or a window option's value missing.
QString OptionError(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        if (word == u"--")
            break;
        if (!word.startsWith(u'-') || word.size() == 1)
            continue;
        const qsizetype equals = word.indexOf(u'=');
        const QString typed = equals < 0 ? word : word.left(equals);
        const QStringView name = QStringView(typed).mid(typed.startsWith(u"--") ? 2 : 1);
        const TWindowOption* option = FindWindowOption(name);
        const bool flag = IsFlag(name) || (option && !option->Value);
        if (!flag && !option)
            return TCommandLineText::tr("unknown option '%1'").arg(typed);
        if (flag && equals >= 0)
            return TCommandLineText::tr("option '%1' takes no value").arg(typed);
        if (!flag && equals < 0 && ++i == arguments.size())
            return TCommandLineText::tr("option '%1' needs a value").arg(typed);
    }
    return {};
}

// After the command, a dash and a letter make an option; a dash and a digit, a number.
bool IsOptionWord(const QString& word)
{
    return word.size() > 1 && word.startsWith(u'-') && !word[1].isDigit();
}

// Writes what has gathered in buffer once it fills a block, or at once when asked. False once a
// write has failed.
bool Flush(std::string& buffer, std::ostream& out, bool now = false)
{
    if (now || buffer.size() >= kBlock) {
        out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        buffer.clear();
        if (now)
            out.flush();
    }
    return static_cast<bool>(out);
}

// The status once the output is out: a write that failed (a full disk, a closed pipe) is an error.
int Finish(std::string& buffer, std::ostream& out, std::ostream& err, int status)
{
    if (!Flush(buffer, out, true)) {
        Say(err, TCommandLineText::tr("write error"));
        return 1;
    }
    return status;
}

// Prints a text that is the whole output.
int Print(const QString& text, std::ostream& out, std::ostream& err)
{
    std::string buffer = Local(text);
    return Finish(buffer, out, err, 0);
}

// Reads the integer arguments args[first...] of a command, one for each name, into values. Returns
// what is wrong with them, or an empty text.
// The names are the usage line's placeholders, translated where they are words.
template <std::size_t N>
QString ReadIntegers(const QStringList& args, qsizetype first, const std::array<const char*, N>& names,
    const QString& usage, std::array<std::int32_t, N>& values)
{
    if (args.size() != first + qsizetype(N))
        return TCommandLineText::tr("usage: %1").arg(usage);
    for (std::size_t i = 0; i < N; ++i) {
        const QString& text = args[first + qsizetype(i)];
        const std::optional<std::int32_t> value = TextToInt(text.toStdString());
        if (!value)
            return TCommandLineText::tr("%1 must be a 32-bit integer, not '%2'")
                .arg(TCommandLineText::tr(names[i]), text);
        values[i] = *value;
    }
    return {};
}

// A command's run: its exit status, or what is wrong with its arguments.
struct TRun
{
    int Status = 0;
    QString UsageError;
};

TRun SolveOne(const QStringList& args, std::ostream& out, std::ostream& err)
{
    std::array<std::int32_t, 2> v {};
    if (QString wrong = ReadIntegers<2>(args, 0, { "X", "Y" }, SolveUsage(), v); !wrong.isEmpty())
        return { 0, wrong };
    const TPoint target { v[0], v[1] };
    std::string line;
    AppendSolution(line, target);
    return { Finish(line, out, err, Reachable(target) ? 0 : 1), {} };
}

// Thrown by a tracer's sink once the output has failed, to end the trace there.
struct TOutputFailed
{
};

TRun Trace(const QStringList& args, std::ostream& out, std::ostream& err)
{
    const QString shape = args.value(0);
    std::function<void(const TPixelSink&)> trace;
    if (shape == u"line") {
        std::array<std::int32_t, 4> v {};
        if (QString wrong = ReadIntegers<4>(args, 1, { "X0", "Y0", "X1", "Y1" }, LineUsage(), v);
            !wrong.isEmpty())
            return { 0, wrong };
        trace = [v](const TPixelSink& log) { LinePoints({ v[0], v[1] }, { v[2], v[3] }, log); };
    } else if (shape == u"arc") {
        const QString usage = ArcUsage();
        if (args.size() != 7)
            return { 0, TCommandLineText::tr("usage: %1").arg(usage) };
        std::array<std::int32_t, 5> v {};
        constexpr std::array<const char*, 5> names { "CX", "CY", "R",
            QT_TRANSLATE_NOOP("twolink::CommandLine", "START"),
            QT_TRANSLATE_NOOP("twolink::CommandLine", "END") };
        if (QString wrong = ReadIntegers<5>(args.first(6), 1, names, usage, v); !wrong.isEmpty())
            return { 0, wrong };
        const QString dir = args[6];
        if (dir != u"0" && dir != u"up" && dir != u"1" && dir != u"down")
            return { 0, TCommandLineText::tr("DIR must be 0 (up) or 1 (down), not '%1'").arg(dir) };
        // Every pixel of the circle lies within R of the centre on each axis; what lies beyond 32 bits
        // no point log can hold. Known from the arguments alone, before anything is printed.
        const long long r = v[2];
        constexpr long long kMin = std::numeric_limits<std::int32_t>::min();
        constexpr long long kMax = std::numeric_limits<std::int32_t>::max();
        if (r > 0 && (v[0] - r < kMin || v[0] + r > kMax || v[1] - r < kMin || v[1] + r > kMax))
            return { 0,
                TCommandLineText::tr(
                    "the arc leaves the 32-bit range: CX-R, CX+R, CY-R and CY+R must be 32-bit integers") };
        const TDir way = dir == u"0" || dir == u"up" ? TDir::Up : TDir::Down;
        trace = [v, way](const TPixelSink& log) { ArcPoints({ v[0], v[1] }, v[2], v[3], v[4], way, log); };
    } else {
        return { 0,
            shape.isEmpty() ? TCommandLineText::tr("trace needs a shape: line or arc")
                            : TCommandLineText::tr("unknown shape '%1': line or arc").arg(shape) };
    }
    std::string buffer;
    try {
        trace([&](TPixel p) {
            AppendPointLogLine(buffer, p.X, p.Y);
            if (!Flush(buffer, out))
                throw TOutputFailed {};
        });
    } catch (const TOutputFailed&) {
        buffer.clear();
    }
    return { Finish(buffer, out, err, 0), {} };
}

int SolveLines(std::istream& in, std::ostream& out, std::ostream& err, bool eachLine)
{
    const QString notPair = TCommandLineText::tr("line %1: not two integers \"X Y\"");
    const QString tooLong = TCommandLineText::tr("line %1: longer than %2 bytes");
    std::string line(kSolveLineLimit + 1, '\0');
    std::string buffer;
    int status = 0;
    for (long long number = 1;; ++number) {
        in.getline(line.data(), static_cast<std::streamsize>(line.size()));
        auto length = static_cast<std::size_t>(in.gcount());
        bool refused = false;
        if (in.bad() || (in.eof() && length == 0))
            break;
        if (in.fail()) {
            // The limit reached with no line break: the rest of the line is passed over unread.
            in.clear();
            in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            refused = true;
        } else if (!in.eof()) {
            --length; // the line break
        }
        if (!refused) {
            if (const std::optional<TPoint> target = ParsePair(std::string_view(line.data(), length))) {
                AppendSolution(buffer, *target);
                if (!Flush(buffer, out, eachLine))
                    break;
                continue;
            }
        }
        // The output so far goes first, so that a reader of both streams sees the message in place.
        if (!Flush(buffer, out, true))
            break;
        Say(err, refused ? tooLong.arg(number).arg(kSolveLineLimit) : notPair.arg(number));
        // Nobody is left to tell.
        if (!err)
            return 1;
        status = 1;
    }
    if (in.bad()) {
        Say(err, TCommandLineText::tr("read error"));
        status = 1;
    }
    return Finish(buffer, out, err, status);
}

} // namespace

QStringList ArgumentList(int argc, char** argv)
{
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

std::optional<TPoint> ParsePair(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (const std::optional<TPoint> logged = ParsePointLogLine(line))
        return logged;
    constexpr std::string_view blanks = " \t";
    std::array<std::string_view, 2> fields;
    std::size_t count = 0;
    std::size_t at = line.find_first_not_of(blanks);
    while (at != std::string_view::npos) {
        const std::size_t end = std::min(line.find_first_of(blanks, at), line.size());
        if (count == fields.size())
            return std::nullopt;
        fields[count++] = line.substr(at, end - at);
        at = line.find_first_not_of(blanks, end);
    }
    if (count != 2)
        return std::nullopt;
    const std::optional<std::int32_t> x = TextToInt(fields[0]);
    const std::optional<std::int32_t> y = TextToInt(fields[1]);
    if (!x || !y)
        return std::nullopt;
    return TPoint { *x, *y };
}

void AppendSolution(std::string& out, TPoint target)
{
    const std::optional<TArmPose> pose = SolveArm(target);
    if (!pose) {
        out += "unreachable\n";
        return;
    }
    const TArmTexts texts = ArmTexts(*pose, ".");
    out += texts.Link1;
    out += '\t';
    out += texts.Link2;
    out += '\t';
    out += texts.Difference;
    out += '\n';
}

int SolveStream(std::istream& in, std::ostream& out, std::ostream& err)
{
    return SolveLines(in, out, err, false);
}

TCommandLine RunCommandLine(const QStringList& arguments, std::istream& in, std::ostream& out,
    std::ostream& err, bool inputIsTerminal)
{
    TCommandLine result;
    const auto usageError = [&](const QString& message) {
        Say(err, message);
        err << Local(TCommandLineText::tr("Try 'twolink --help' for more information.")) << '\n';
        result.Status = kUsageError;
        return result;
    };

    QCommandLineParser parser;
    // Qt's own options are single-dash words (-platform offscreen), and the commands take negative
    // numbers: everything after the command is its arguments.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.addOption(QCommandLineOption(QStringList { QStringLiteral("h"), QStringLiteral("help") }));
    parser.addOption(QCommandLineOption(QStringLiteral("help-all")));
    parser.addOption(QCommandLineOption(QStringList { QStringLiteral("v"), QStringLiteral("version") }));
    for (const TWindowOption& option : kWindowOptions)
        parser.addOption(QCommandLineOption(QString::fromLatin1(option.Name), QString(),
            option.Value ? QString::fromLatin1(option.Value) : QString()));
    if (!parser.parse(arguments)) {
        const QString error = OptionError(arguments);
        return usageError(error.isEmpty() ? parser.errorText() : error);
    }

    QStringList words = parser.positionalArguments();
    // Qt has taken a "--" before the first of them, and passes on every word after it.
    const qsizetype first = arguments.size() - words.size();
    const bool optionsEnded = !words.isEmpty() && first >= 2 && arguments[first - 1] == u"--";
    const bool command = !words.isEmpty() && (words[0] == u"solve" || words[0] == u"trace");
    bool help = parser.isSet(QStringLiteral("help"));
    bool helpAll = parser.isSet(QStringLiteral("help-all"));
    bool version = parser.isSet(QStringLiteral("version"));
    QStringList operands;
    if (command) {
        bool literal = optionsEnded;
        for (const QString& word : words.mid(1)) {
            if (!literal && word == u"--") {
                literal = true;
            } else if (!literal && IsOptionWord(word)) {
                if (word == u"-h" || word == u"--help")
                    help = true;
                else if (word == u"--help-all")
                    helpAll = true;
                else if (word == u"-v" || word == u"--version")
                    version = true;
                else
                    return usageError(TCommandLineText::tr("unknown option '%1'").arg(word));
            } else {
                operands << word;
            }
        }
    } else if (!words.isEmpty()) {
        // The window's file: options may follow it as well.
        parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
        if (!parser.parse(arguments)) {
            const QString error = OptionError(arguments);
            return usageError(error.isEmpty() ? parser.errorText() : error);
        }
        words = parser.positionalArguments();
        help = help || parser.isSet(QStringLiteral("help"));
        helpAll = helpAll || parser.isSet(QStringLiteral("help-all"));
        version = version || parser.isSet(QStringLiteral("version"));
        if (words.size() > 1 && !help && !helpAll && !version)
            return usageError(TCommandLineText::tr(
                "unknown command '%1' (the commands are solve and trace; the window opens one FILE)")
                                  .arg(words[0]));
    }

    if (help || helpAll) {
        result.Status = Print(HelpText(helpAll), out, err);
        return result;
    }
    if (version) {
        result.Status = Print(QStringLiteral("twolink " TWOLINK_VERSION "\n"), out, err);
        return result;
    }
    if (!command) {
        result.WindowArguments << arguments.value(0);
        for (const TWindowOption& option : kWindowOptions) {
            const QString name = QString::fromLatin1(option.Name);
            if (!option.Value && parser.isSet(name))
                result.WindowArguments << u'-' + name;
            for (const QString& value : option.Value ? parser.values(name) : QStringList())
                result.WindowArguments << u'-' + name << value;
        }
        result.File = words.value(0);
        return result;
    }

    TRun run;
    if (words[0] == u"solve" && operands.isEmpty()) {
        if (inputIsTerminal)
            Say(err,
                TCommandLineText::tr(
                    "reading targets from the terminal, one \"X Y\" or \"X,Y\" a line; end with Ctrl+D"));
        run.Status = SolveLines(in, out, err, inputIsTerminal);
    } else if (words[0] == u"solve") {
        run = SolveOne(operands, out, err);
    } else {
        run = Trace(operands, out, err);
    }
    if (!run.UsageError.isEmpty())
        return usageError(run.UsageError);
    result.Status = run.Status;
    return result;
}

} // namespace twolink
