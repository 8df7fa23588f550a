#pragma once

#include "extended/Extended.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace twolink {

// Fixed-point text of at most 15 significant digits: the value is rounded to 18 significant
// digits, those to 15 with the 15th rounded half up, and trailing zeros and a trailing
// separator are dropped (45, 19.983106544734, 0). Independent of the C library's locale.
// ASSUMPTION: |value| < 1e15, so no exponent form is needed.
std::string AngleText(Extended value, std::string_view separator);

std::string IntText(long long value);

// Decimal integer with an optional sign and nothing else; no value when the text is not one or
// does not fit 32 bits.
std::optional<std::int32_t> TextToInt(std::string_view text);

} // namespace twolink
