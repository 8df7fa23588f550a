#pragma once

#include <QChar>
#include <string>

namespace twolink {

// The user's decimal separator, from the locale the program runs under.
QChar DecimalSeparator();
// The same, as UTF-8 for the core's number texts.
std::string DecimalSeparatorText();

} // namespace twolink
