#include "cli/CommandLine.h"

#include "core/Numbers.h"
#include "core/PointLog.h"
#include "kinematics/Arm.h"
#include "tracing/Paths.h"

#include <QCommandLineParser>
#include <array>
#include <istream>
#include <ostream>
#include <string_view>

namespace twolink {

namespace {

constexpr int kUsageError = 2;
// Output goes out in blocks of about this size: a line at a time would cost more than solving it.
constexpr std::size_t kBlock = 1 << 16;

const char* const kUsage
    = "Usage: twolink [options]                     open the window\n"
      "       twolink solve X Y                     the angles for one target\n"
      "       twolink solve < pairs                 the angles for each \"X Y\" or \"X,Y\" line read\n"
      "       twolink trace line X0 Y0 X1 Y1        the point log of a segment\n"
      "       twolink trace arc CX CY R START END DIR\n"
      "                                             the point log of an arc\n"
      "\n";

const char* const kDescription
    = "A two-link planar arm: the shoulder at (200,200), link 1 100 pixels long, link 2 70.\n"
      "\n"
      "solve prints the three angles the window lists for a target - link 1, link 2 and their\n"
      "difference, in degrees - separated by tabs, with '.' as the decimal separator; a target\n"
      "not strictly between 30 and 170 from the shoulder prints \"unreachable\". For one target,\n"
      "that exits 1. Reading standard input, each line holds two integers between blanks, or\n"
      "joined by a comma as trace prints them; a line that does not is reported on standard\n"
      "error by its number and makes the exit status 1, and the other lines go on.\n"
      "\n"
      "trace prints the pixels the window's tracers log, one \"x,y\" line each: a segment from\n"
      "(X0,Y0) towards (X1,Y1), the end left out; an arc of radius R around (CX,CY) from START\n"
      "towards END degrees in one-degree steps, the end left out, DIR 0 (or up) counting up,\n"
      "counter-clockwise on screen, 1 (or down) counting down.";

// Writes what has gathered in buffer once it fills a block, or at once when asked.
void Flush(std::string& buffer, std::ostream& out, bool now = false)
{
    if (!now && buffer.size() < kBlock)
        return;
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    buffer.clear();
}

// The status once the output is out: a write that failed (a full disk, a closed pipe) is an error.
int Finish(std::string& buffer, std::ostream& out, std::ostream& err, int status)
{
    Flush(buffer, out, true);
    out.flush();
    if (!out) {
        err << "twolink: write error\n";
        return 1;
    }
    return status;
}

// Reads the integer arguments args[first...] of a command, one for each name, into values. Returns
// what is wrong with them, or an empty text.
template <std::size_t N>
std::string ReadIntegers(const QStringList& args, qsizetype first, const std::array<const char*, N>& names,
    const char* usage, std::array<std::int32_t, N>& values)
{
    if (args.size() != first + qsizetype(N))
        return std::string("usage: ") + usage;
    for (std::size_t i = 0; i < N; ++i) {
        const std::string text = args[first + qsizetype(i)].toStdString();
        const std::optional<std::int32_t> value = TextToInt(text);
        if (!value)
            return std::string(names[i]) + " must be a 32-bit integer, not '" + text + "'";
        values[i] = *value;
    }
    return {};
}

// A command's run: its exit status, or what is wrong with its arguments.
struct TRun
{
    int Status = 0;
    std::string UsageError;
};

TRun SolveOne(const QStringList& args, std::ostream& out, std::ostream& err)
{
    std::array<std::int32_t, 2> v {};
    if (std::string wrong = ReadIntegers<2>(args, 1, { "X", "Y" }, "twolink solve [X Y]", v); !wrong.empty())
        return { 0, wrong };
    const TPoint target { v[0], v[1] };
    std::string line;
    AppendSolution(line, target);
    return { Finish(line, out, err, Reachable(target) ? 0 : 1), {} };
}

TRun Trace(const QStringList& args, std::ostream& out, std::ostream& err)
{
    const QString shape = args.size() > 1 ? args[1] : QString();
    std::string buffer;
    const auto log = [&](TPixel p) {
        AppendPointLogLine(buffer, p.X, p.Y);
        Flush(buffer, out);
    };
    if (shape == u"line") {
        std::array<std::int32_t, 4> v {};
        if (std::string wrong
            = ReadIntegers<4>(args, 2, { "X0", "Y0", "X1", "Y1" }, "twolink trace line X0 Y0 X1 Y1", v);
            !wrong.empty())
            return { 0, wrong };
        LinePoints({ v[0], v[1] }, { v[2], v[3] }, log);
    } else if (shape == u"arc") {
        const char* usage = "twolink trace arc CX CY R START END DIR";
        if (args.size() != 8)
            return { 0, std::string("usage: ") + usage };
        std::array<std::int32_t, 5> v {};
        if (std::string wrong
            = ReadIntegers<5>(args.first(7), 2, { "CX", "CY", "R", "START", "END" }, usage, v);
            !wrong.empty())
            return { 0, wrong };
        const QString dir = args[7];
        if (dir != u"0" && dir != u"up" && dir != u"1" && dir != u"down")
            return { 0, "DIR must be 0 (up) or 1 (down), not '" + dir.toStdString() + "'" };
        const TDir way = dir == u"0" || dir == u"up" ? TDir::Up : TDir::Down;
        ArcPoints({ v[0], v[1] }, v[2], v[3], v[4], way, log);
    } else {
        return { 0,
            shape.isEmpty() ? std::string("trace needs a shape: line or arc")
                            : "unknown shape '" + shape.toStdString() + "': line or arc" };
    }
    return { Finish(buffer, out, err, 0), {} };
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
    std::string line;
    std::string buffer;
    long long number = 0;
    int status = 0;
    while (std::getline(in, line)) {
        ++number;
        if (const std::optional<TPoint> target = ParsePair(line)) {
            AppendSolution(buffer, *target);
            Flush(buffer, out);
            continue;
        }
        // The output so far goes first, so that a reader of both streams sees the message in place.
        Flush(buffer, out, true);
        out.flush();
        err << "twolink: line " << number << ": not two integers \"X Y\"\n";
        status = 1;
    }
    if (in.bad()) {
        err << "twolink: read error\n";
        status = 1;
    }
    return Finish(buffer, out, err, status);
}

std::optional<int> RunCommandLine(
    const QStringList& arguments, std::istream& in, std::ostream& out, std::ostream& err)
{
    QCommandLineParser parser;
    // Qt's own options are single-dash words (-platform offscreen), and the commands take negative
    // numbers: everything after the command is its arguments.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.setApplicationDescription(QString::fromUtf8(kDescription));
    const QCommandLineOption help({ "h", "help" }, QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({ "v", "version" }, QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    // The window options QApplication takes; they are left for it in argv.
    for (const char* name : { "platform", "platformpluginpath", "platformtheme", "plugin", "style",
             "stylesheet", "display", "reverse" }) {
        const bool flag = std::string_view(name) == "reverse";
        QCommandLineOption option(
            QString::fromLatin1(name), QString(), flag ? QString() : QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(QStringLiteral("command"),
        QStringLiteral("solve or trace; without one, the window opens."), QStringLiteral("[command]"));

    const auto usageError = [&err](const std::string& message) {
        err << "twolink: " << message << "\nTry 'twolink --help' for more information.\n";
        return kUsageError;
    };
    if (!parser.parse(arguments))
        return usageError(parser.errorText().toStdString());

    const QStringList args = parser.positionalArguments();
    if (parser.isSet(help) || args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        QString text = parser.helpText();
        // Qt's first line names the executable generically; the usage lines take its place.
        text.remove(0, text.indexOf(u'\n') + 1);
        out << kUsage << text.toStdString();
        out.flush();
        return out ? 0 : 1;
    }
    if (parser.isSet(version)) {
        out << "twolink " TWOLINK_VERSION "\n";
        out.flush();
        return out ? 0 : 1;
    }
    if (args.isEmpty())
        return std::nullopt;

    TRun run;
    if (args[0] == u"solve" && args.size() == 1)
        return SolveStream(in, out, err);
    if (args[0] == u"solve")
        run = SolveOne(args, out, err);
    else if (args[0] == u"trace")
        run = Trace(args, out, err);
    else
        run.UsageError = "unknown command '" + args[0].toStdString() + "'";
    if (!run.UsageError.empty())
        return usageError(run.UsageError);
    return run.Status;
}

} // namespace twolink
