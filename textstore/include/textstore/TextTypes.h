#pragma once

#include <compare>
#include <cstdint>

namespace twolink {

// What a number in the text panel counts, as a type of its own: a row passed where a position is
// wanted does not compile. Offsets and counts stay plain integers; only the place in the text
// carries a type.
template <typename Tag> struct TTextIndex
{
    std::int64_t value = 0;

    constexpr TTextIndex() = default;
    constexpr explicit TTextIndex(std::int64_t v)
        : value(v)
    {
    }
    constexpr auto operator<=>(const TTextIndex&) const = default;

    constexpr TTextIndex operator+(std::int64_t n) const { return TTextIndex(value + n); }
    constexpr TTextIndex operator-(std::int64_t n) const { return TTextIndex(value - n); }
    constexpr std::int64_t operator-(TTextIndex other) const { return value - other.value; }
};

// A UTF-16 unit of the whole text, each line break one.
using TPosition = TTextIndex<struct TPositionTag>;
// A row as shown: one per line that fits, more for a line that wraps.
using TRowNumber = TTextIndex<struct TRowTag>;
// A logical line, between line breaks.
using TLineNumber = TTextIndex<struct TLineTag>;

} // namespace twolink
