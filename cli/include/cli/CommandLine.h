#pragma once

#include "core/Types.h"
#include "i18n/Translation.h"

#include <QCoreApplication>
#include <QStringList>
#include <iosfwd>
#include <optional>
#include <string>

namespace twolink {

// The texts the command line gives, translated in the context "twolink::CommandLine" (which the
// program's start-up messages share, app/Display.cpp). Its tr() works before any application
// object exists, as the command line runs, from the program's own translation for the user's
// language (i18n/).
class TCommandLineText
{
public:
    static QString tr(const char* sourceText, const char* disambiguation = nullptr, int n = -1)
    {
        return translate("twolink::CommandLine", sourceText, disambiguation, n);
    }
#ifdef TWOLINK_LUPDATE_ONLY
    // Never compiled: lupdate reads no preprocessor conditions, and this tells it whose texts the
    // tr() calls are, as it would learn from Qt's own declaration.
    Q_DECLARE_TR_FUNCTIONS(twolink::CommandLine)
#endif
};

// The program's arguments, argv[0] first, as QCommandLineParser takes them.
QStringList ArgumentList(int argc, char** argv);

// What the arguments ask for once the command line has done its part.
struct TCommandLine
{
    // Set when the program ends here: --help, --help-all, --version, a command, or a usage error.
    std::optional<int> Status;
    // Otherwise the window. Qt's window options that were given, as QApplication takes them
    // (argv[0], then "-platform", "offscreen", ...), and nothing else of the arguments ...
    QStringList WindowArguments;
    // ... and the point-log file to open in it, empty when none is named.
    QString File;
};

// Carries out what the arguments ask for unless it is the window: --help, --help-all, --version,
// the solve and trace commands, or a usage error (a one-line message and a hint on err, status 2).
// Options may come anywhere; "--" ends them (twolink solve -- -5 3), and after the command a word
// of a dash and a digit is a number. A first word that is no command names the file for the
// window. inputIsTerminal: standard input is a terminal, so solve says once on err what it reads
// and answers each line as it comes. Uses no display and creates no application object.
TCommandLine RunCommandLine(const QStringList& arguments, std::istream& in, std::ostream& out,
    std::ostream& err, bool inputIsTerminal = false);

// `twolink solve` with no coordinates: one pair a line in (two 32-bit integers between blanks, or a
// point-log line "X,Y"), one solution line out for each. A malformed line, or one longer than
// kSolveLineLimit bytes, gets a message on err naming its line number, no output line, and makes
// the status 1; the other lines go on, and memory stays within a few times the limit whatever the
// input. The first write that fails on out or err ends the work: status 1, with
// "twolink: write error" on err when out failed. Otherwise the status is 0, unreachable targets
// included.
int SolveStream(std::istream& in, std::ostream& out, std::ostream& err);

// The longest line SolveStream reads, without its line break.
inline constexpr std::size_t kSolveLineLimit = 1 << 16;

// Appends the solution line for a target and a '\n': the link-1, link-2 and difference texts the
// panels would receive, tab-separated, with '.' as the decimal separator whatever the locale, or
// "unreachable".
void AppendSolution(std::string& out, TPoint target);

// "X Y" (blanks around and between) or "X,Y" (a point-log line), a CR at the end allowed, as a point;
// no value otherwise.
std::optional<TPoint> ParsePair(std::string_view line);

} // namespace twolink
