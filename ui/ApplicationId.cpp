/*
 * Hands out the TWOLINK_APP_ID macro, which must be a string literal.
 */
#include "ui/ApplicationId.h"

namespace twolink {

QString ApplicationId()
{
    return QStringLiteral(TWOLINK_APP_ID);
}

} // namespace twolink
