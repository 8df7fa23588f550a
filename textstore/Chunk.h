#pragma once

// How a chunk of points keeps its lines, and the point formatter: shared by the store's edits
// (LineStore.cpp, Chunk.cpp) and its copies (Copy.cpp).

#include "textstore/LineStore.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <vector>

namespace twolink {

namespace detail {

// Units of a number's decimal text, its minus sign included.
inline std::uint32_t DecimalLength(std::int32_t v)
{
    std::uint32_t n = v < 0 ? 2 : 1;
    for (std::uint32_t a = v < 0 ? 0u - std::uint32_t(v) : std::uint32_t(v); a >= 10; a /= 10)
        ++n;
    return n;
}

inline bool Fits16(std::int32_t v)
{
    return v >= -32768 && v <= 32767;
}

constexpr char kDigitPairs[]
    = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";

template <typename Char> [[gnu::always_inline]] inline Char* PutPair(std::uint32_t a, Char* p)
{
    p[0] = Char(kDigitPairs[2 * a]);
    p[1] = Char(kDigitPairs[2 * a + 1]);
    return p + 2;
}

// Writes v's decimal text, at most 11 characters, as bytes or UTF-16 units.
template <typename Char> [[gnu::always_inline]] inline Char* PutNumber(std::int32_t v, Char* p)
{
    if (v >= 100000 || v <= -100000) {
        char text[12];
        const char* end = std::to_chars(text, text + sizeof text, v).ptr;
        return std::copy(static_cast<const char*>(text), end, p);
    }
    auto a = static_cast<std::uint32_t>(v);
    if (v < 0) {
        *p++ = Char('-');
        a = 0u - a;
    }
    if (a < 10) {
        *p = Char('0' + a);
        return p + 1;
    }
    if (a < 100)
        return PutPair(a, p);
    if (a < 1000) {
        *p = Char('0' + a / 100);
        return PutPair(a % 100, p + 1);
    }
    if (a < 10000)
        return PutPair(a % 100, PutPair(a / 100, p));
    *p = Char('0' + a / 10000);
    a %= 10000;
    return PutPair(a % 100, PutPair(a / 100, p + 1));
}

// Every number below 10,000 as four digits, zero-padded, and four bytes more, so that four bytes
// can be read from any digit.
constexpr std::array<char, 4 * 10000 + 4> MakeDigits4()
{
    std::array<char, 4 * 10000 + 4> digits {};
    for (std::uint32_t a = 0; a < 10000; ++a) {
        digits[4 * a] = char('0' + a / 1000);
        digits[4 * a + 1] = char('0' + a / 100 % 10);
        digits[4 * a + 2] = char('0' + a / 10 % 10);
        digits[4 * a + 3] = char('0' + a % 10);
    }
    return digits;
}
inline constexpr std::array<char, 4 * 10000 + 4> kDigits4 = MakeDigits4();

// Writes the decimal text of a number in 16 bits and returns its end, writing up to 3 bytes
// beyond it.
[[gnu::always_inline]] inline char* PutNumber16(std::int32_t v, char* p)
{
    assert(Fits16(v));
    *p = '-';
    p += v < 0;
    const auto a = static_cast<std::uint32_t>(v < 0 ? -v : v);
    if (a >= 10000) {
        *p = char('0' + a / 10000);
        std::memcpy(p + 1, &kDigits4[4 * (a % 10000)], 4);
        return p + 5;
    }
    const std::uint32_t digits = 1 + (a >= 10) + (a >= 100) + (a >= 1000);
    std::memcpy(p, &kDigits4[4 * a + 4 - digits], 4);
    return p + digits;
}

// Writes a point's line and its line break, its numbers in 16 bits, and returns its end, writing
// up to 3 bytes beyond it.
[[gnu::always_inline]] inline char* PutPointLine16(std::int32_t x, std::int32_t y, char* p)
{
    p = PutNumber16(x, p);
    *p++ = ',';
    p = PutNumber16(y, p);
    *p++ = '\n';
    return p;
}
// The room PutPointLine16 needs.
constexpr std::uint32_t kPointLineRoom = TLineStore::kLongestPoint + 1 + 3;

template <typename Char> inline Char* PutPoint(std::int32_t x, std::int32_t y, Char* p)
{
    p = PutNumber(x, p);
    *p++ = Char(',');
    return PutNumber(y, p);
}

inline std::uint32_t PointText(std::int32_t x, std::int32_t y, unsigned char* out)
{
    char* first = reinterpret_cast<char*>(out);
    return static_cast<std::uint32_t>(PutPoint(x, y, first) - first);
}

// A line's code, the first 4 bits: a step to one of the 9 pixels around the point before (the
// same one included), a line kept as text, a jump by deltas of a few bits, a point in full.
constexpr std::uint32_t kExceptionCode = 9;
constexpr std::uint32_t kFirstJumpCode = 10;
constexpr std::uint32_t kJumpWidths[] = { 4, 6, 8, 10, 12 };
constexpr std::uint32_t kAbsoluteCode = 15;
// A points chunk turns to text once most of its lines, and at least this many, are not points: a
// few text lines at a chunk's start do not turn the points after them to text.
constexpr std::size_t kTipLines = 64;
inline bool TipsToText(std::size_t notPoints, std::size_t lines)
{
    return notPoints >= kTipLines && 2 * notPoints > lines;
}
// Bit positions stay in 32 bits: a chunk that would pass this turns to text.
constexpr std::uint32_t kMaxCodeBits = 0xFFFFFF00u;

inline std::uint64_t Peek(const std::vector<std::uint64_t>& code, std::uint32_t bit)
{
    const std::size_t w = bit >> 6;
    const unsigned s = bit & 63;
    std::uint64_t v = code[w] >> s;
    if (s != 0)
        v |= code[w + 1] << (64 - s);
    return v;
}

inline std::int32_t SignExtend(std::uint64_t v, std::uint32_t width)
{
    const std::uint64_t sign = std::uint64_t(1) << (width - 1);
    return static_cast<std::int32_t>(std::int64_t(v ^ sign) - std::int64_t(sign));
}

// The units of a 16-bit number's text, its minus sign included. Without a select or a branch, so
// that a loop of it makes vector code; a number beyond 16 bits gives some count, without harm.
inline std::uint32_t Length16(std::int32_t v)
{
    const auto sign = std::uint32_t(v >> 31);
    const auto a = std::int32_t((std::uint32_t(v) ^ sign) - sign);
    return 1 - sign + (a > 9) + (a > 99) + (a > 999) + (a > 9999);
}

// The units of a point's text; both numbers fit 16 bits.
inline std::uint32_t PointLength(std::int32_t x, std::int32_t y)
{
    return Length16(x) + 1 + Length16(y);
}

template <typename Cursor, typename Entry> void Step(Cursor& at, const Entry& e)
{
    ++at.line;
    at.unit += e.length;
    at.bit += e.bits;
    if (e.exception) {
        ++at.exception;
    } else {
        at.x = e.x;
        at.y = e.y;
    }
}

} // namespace detail

inline TLineStore::TChunk::TEntry TLineStore::TChunk::Decode(const TCursor& at) const
{
    TEntry e;
    const std::uint64_t v = detail::Peek(code, at.bit);
    const auto c = static_cast<std::uint32_t>(v & 15);
    if (c < detail::kExceptionCode) {
        e.x = at.x + std::int32_t(c / 3) - 1;
        e.y = at.y + std::int32_t(c % 3) - 1;
        e.bits = 4;
    } else if (c == detail::kExceptionCode) {
        e.exception = true;
        e.x = at.x;
        e.y = at.y;
        e.bits = 4;
        const std::uint32_t k = at.exception;
        e.length = (k + 1 < exceptions.size() ? exceptions[k + 1].offset
                                              : static_cast<std::uint32_t>(exceptionText.size()))
            - exceptions[k].offset;
        return e;
    } else if (c < detail::kAbsoluteCode) {
        const std::uint32_t width = detail::kJumpWidths[c - detail::kFirstJumpCode];
        const std::uint64_t mask = (std::uint64_t(1) << width) - 1;
        e.x = at.x + detail::SignExtend((v >> 4) & mask, width);
        e.y = at.y + detail::SignExtend((v >> (4 + width)) & mask, width);
        e.bits = 4 + 2 * width;
    } else {
        e.x = static_cast<std::int16_t>(static_cast<std::uint16_t>(v >> 4));
        e.y = static_cast<std::int16_t>(static_cast<std::uint16_t>(v >> 20));
        e.bits = 36;
    }
    e.length = detail::PointLength(e.x, e.y);
    return e;
}

} // namespace twolink
