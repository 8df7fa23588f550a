#pragma once

// twolink::Extended, the number type of all non-integer arithmetic: the x87 80-bit extended
// format. Where the compiler's long double is that format it is used as it is, at no cost;
// elsewhere (MSVC, AArch64, 32-bit ARM), or when TWOLINK_SOFT_EXTENDED is defined, it is
// SoftExtended, which gives the same results bit for bit in software.
//
// Both come with the same free functions: Sqrt, Atan2(y, x), Sin, Cos, RoundToEven (ties to even),
// Truncate (towards zero), Decimal18 (18 correctly rounded significant digits) and ExtendedPi().

#include "core/Decimal.h"

#include <cfloat>

#if LDBL_MANT_DIG == 64 && !defined(TWOLINK_SOFT_EXTENDED)
#define TWOLINK_EXTENDED_IS_NATIVE 1
#include "core/NativeExtended.h"
#else
#define TWOLINK_EXTENDED_IS_NATIVE 0
#include "core/SoftExtended.h"
#endif

namespace twolink {

#if TWOLINK_EXTENDED_IS_NATIVE

using Extended = long double;
using native::Atan2;
using native::Cos;
using native::Decimal18;
using native::RoundToEven;
using native::Sin;
using native::Sqrt;
using native::Truncate;

constexpr Extended ExtendedPi() noexcept
{
    return native::ExtendedPi();
}

#else

using Extended = SoftExtended;

constexpr Extended ExtendedPi() noexcept
{
    return SoftExtendedPi();
}

#endif

} // namespace twolink
