#pragma once

#include "core/Types.h"

#include <QStringList>
#include <iosfwd>
#include <optional>
#include <string>

namespace twolink {

// The program's arguments, argv[0] first, as QCommandLineParser takes them.
QStringList ArgumentList(int argc, char** argv);

// Carries out what the arguments ask for unless it is the window: --help, --version, the solve and
// trace commands, or a usage error (a one-line message and a hint on err, status 2). Returns the
// exit status then; no value when the arguments ask for the window: none, or only Qt's own window
// options (-platform, -style, -display, ...), which the caller hands on to QApplication. Uses
// no display and creates no application object.
std::optional<int> RunCommandLine(
    const QStringList& arguments, std::istream& in, std::ostream& out, std::ostream& err);

// `twolink solve` with no coordinates: one pair a line in (two 32-bit integers between blanks, or a
// point-log line "X,Y"), one solution line out for each. A malformed line gets a message on err naming its
// line number, no output line, and makes the status 1; otherwise the status is 0, unreachable targets
// included.
int SolveStream(std::istream& in, std::ostream& out, std::ostream& err);

// Appends the solution line for a target and a '\n': the link-1, link-2 and difference texts the
// panels would receive, tab-separated, with '.' as the decimal separator whatever the locale, or
// "unreachable".
void AppendSolution(std::string& out, TPoint target);

// "X Y" (blanks around and between) or "X,Y" (a point-log line), a CR at the end allowed, as a point;
// no value otherwise.
std::optional<TPoint> ParsePair(std::string_view line);

} // namespace twolink
