#pragma once

#include <QString>

namespace twolink {

// The reverse-DNS id under which the program is known to the desktop: the name of its launcher,
// icon and metainfo files.
QString ApplicationId();

} // namespace twolink
