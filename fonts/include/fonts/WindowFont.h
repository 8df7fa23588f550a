#pragma once

#include <QFont>

namespace twolink {

// The window's font, which its panels and buttons use: the condensed face carried in the program.
QFont WindowFont();

} // namespace twolink
