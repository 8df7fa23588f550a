#pragma once

// The point log's line: a traced pixel's x and y as decimal integers joined by ",", nothing else
// ("276,134", "-3,150"). Written and read here only.

#include "core/Types.h"

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace twolink {

// Appends the line for (x, y) and a '\n'.
void AppendPointLogLine(std::string& out, long long x, long long y);
// The line for (x, y), without a line break.
std::string PointLogLine(long long x, long long y);

// Empties list and fills it with the fields of text split at every delimiter: n delimiters give
// n + 1 fields, empty ones included. Returns false once text proves to have more than maxFields,
// with list holding the first maxFields: what a caller expecting a few fields refuses costs it no
// more than those.
bool SplitFields(std::string_view text, char delimiter, std::vector<std::string_view>& list,
    std::size_t maxFields = std::numeric_limits<std::size_t>::max());

// The point a line stands for; no value unless the line is exactly two 32-bit integers joined by
// ",".
std::optional<TPoint> ParsePointLogLine(std::string_view line);

// The point of a line written exactly as PointLogLine writes it: "x,y" in 32 bits, no plus sign,
// no leading zero, no "-0". No value for any other line, good or bad: a quick test for the lines
// the program itself writes, which ParsePointLogLine reads the same.
std::optional<TPoint> ParseCanonicalPointLogLine(std::string_view line);

} // namespace twolink
