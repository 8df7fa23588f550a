#pragma once

#include <QApplication>
#include <memory>

namespace twolink {

// The application object of the window. When there is no display to open the window on, it prints
// one line on stderr naming the display that could not be opened (or the window system plugin
// that failed) and the way out (xvfb-run -a twolink), and ends the program with status 1, where Qt
// would abort; Qt's own messages about the failure are left out. Messages Qt gives while
// a start succeeds pass on once it has.
std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv);

} // namespace twolink
