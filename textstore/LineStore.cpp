#include "textstore/LineStore.h"

#include "core/PointLog.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cassert>
#include <charconv>
#include <cstring>
#include <thread>
#include <type_traits>

namespace twolink {

namespace {

template <typename Unit> bool AllNarrow(std::basic_string_view<Unit> units)
{
    if constexpr (sizeof(Unit) == 1)
        return true;
    else
        return std::all_of(units.begin(), units.end(), [](Unit u) { return u <= 0xFF; });
}

// Units of a number's decimal text, its minus sign included.
std::uint32_t DecimalLength(std::int32_t v)
{
    std::uint32_t n = v < 0 ? 2 : 1;
    for (std::uint32_t a = v < 0 ? 0u - std::uint32_t(v) : std::uint32_t(v); a >= 10; a /= 10)
        ++n;
    return n;
}

bool Fits16(std::int32_t v)
{
    return v >= -32768 && v <= 32767;
}

// Whether the text is the line PointLogLine would write for a point that fits 16 bits.
bool CanonicalPoint(std::string_view text, std::int32_t& x, std::int32_t& y)
{
    const std::optional<TPoint> point = ParseCanonicalPointLogLine(text);
    if (!point || !Fits16(point->X) || !Fits16(point->Y))
        return false;
    x = point->X;
    y = point->Y;
    return true;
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

template <typename Char> inline Char* PutPoint(std::int32_t x, std::int32_t y, Char* p)
{
    p = PutNumber(x, p);
    *p++ = Char(',');
    return PutNumber(y, p);
}

std::uint32_t PointText(std::int32_t x, std::int32_t y, unsigned char* out)
{
    char* first = reinterpret_cast<char*>(out);
    return static_cast<std::uint32_t>(PutPoint(x, y, first) - first);
}

// UTF-8 of Latin-1 units; only counted where out is null.
std::size_t Latin1ToUtf8(const unsigned char* in, std::size_t n, char* out)
{
    if (!out)
        return n
            + static_cast<std::size_t>(std::count_if(in, in + n, [](unsigned char c) { return c >= 0x80; }));
    char* p = out;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = in[i];
        if (c < 0x80) {
            *p++ = char(c);
        } else {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        }
    }
    return std::size_t(p - out);
}

// UTF-8 of UTF-16 units as Qt makes it: a lone surrogate becomes '?'. Only counted where out is
// null.
std::size_t Utf16ToUtf8(const char16_t* in, std::size_t n, char* out)
{
    std::size_t bytes = 0;
    const auto put = [&](unsigned c) {
        if (out)
            out[bytes] = char(c);
        ++bytes;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t u = in[i];
        if (u < 0x80) {
            put(u);
        } else if (u < 0x800) {
            put(0xC0 | (u >> 6));
            put(0x80 | (u & 0x3F));
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            if (u <= 0xDBFF && i + 1 < n && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
                const char32_t c = 0x10000 + ((u - 0xD800) << 10) + (in[i + 1] - 0xDC00);
                ++i;
                put(0xF0 | (c >> 18));
                put(0x80 | ((c >> 12) & 0x3F));
                put(0x80 | ((c >> 6) & 0x3F));
                put(0x80 | (c & 0x3F));
            } else {
                put('?');
            }
        } else {
            put(0xE0 | (u >> 12));
            put(0x80 | ((u >> 6) & 0x3F));
            put(0x80 | (u & 0x3F));
        }
    }
    return bytes;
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
// Bit positions stay in 32 bits: a chunk that would pass this turns to text.
constexpr std::uint32_t kMaxCodeBits = 0xFFFFFF00u;

std::uint64_t Peek(const std::vector<std::uint64_t>& code, std::uint32_t bit)
{
    const std::size_t w = bit >> 6;
    const unsigned s = bit & 63;
    std::uint64_t v = code[w] >> s;
    if (s != 0)
        v |= code[w + 1] << (64 - s);
    return v;
}

std::int32_t SignExtend(std::uint64_t v, std::uint32_t width)
{
    const std::uint64_t sign = std::uint64_t(1) << (width - 1);
    return static_cast<std::int32_t>(std::int64_t(v ^ sign) - std::int64_t(sign));
}

// The units of a 16-bit number's text, its minus sign included.
inline std::uint32_t Length16(std::int32_t v)
{
    const std::uint32_t a = v < 0 ? 0u - std::uint32_t(v) : std::uint32_t(v);
    return (v < 0) + 1 + (a >= 10) + (a >= 100) + (a >= 1000) + (a >= 10000);
}

// The units of a point's text; both numbers fit 16 bits.
inline std::uint32_t PointLength(std::int32_t x, std::int32_t y)
{
    return Length16(x) + 1 + Length16(y);
}

} // namespace

TLineStore::TChunk::TCursor TLineStore::TChunk::Seek(std::uint32_t j) const
{
    TCursor at;
    if (!IsPoints()) {
        at.line = j;
        return at;
    }
    if (j >= entries) {
        at.line = entries;
        at.unit = entryUnits;
        at.bit = codeBits;
        at.exception = static_cast<std::uint32_t>(exceptions.size());
        at.x = lastX;
        at.y = lastY;
        return at;
    }
    const TGroup& group = groups[j / kGroup];
    at.line = j / kGroup * kGroup;
    at.unit = group.units;
    at.bit = group.bit;
    at.x = group.x;
    at.y = group.y;
    if (!exceptions.empty())
        at.exception = static_cast<std::uint32_t>(
            std::lower_bound(exceptions.begin(), exceptions.end(), at.line,
                [](const TException& e, std::uint32_t line) { return e.line < line; })
            - exceptions.begin());
    while (at.line < j)
        Advance(at);
    return at;
}

inline TLineStore::TChunk::TEntry TLineStore::TChunk::Decode(const TCursor& at) const
{
    TEntry e;
    const std::uint64_t v = Peek(code, at.bit);
    const auto c = static_cast<std::uint32_t>(v & 15);
    if (c < kExceptionCode) {
        e.x = at.x + std::int32_t(c / 3) - 1;
        e.y = at.y + std::int32_t(c % 3) - 1;
        e.bits = 4;
    } else if (c == kExceptionCode) {
        e.exception = true;
        e.x = at.x;
        e.y = at.y;
        e.bits = 4;
        const std::uint32_t k = at.exception;
        e.length = (k + 1 < exceptions.size() ? exceptions[k + 1].offset
                                              : static_cast<std::uint32_t>(exceptionText.size()))
            - exceptions[k].offset;
        return e;
    } else if (c < kAbsoluteCode) {
        const std::uint32_t width = kJumpWidths[c - kFirstJumpCode];
        const std::uint64_t mask = (std::uint64_t(1) << width) - 1;
        e.x = at.x + SignExtend((v >> 4) & mask, width);
        e.y = at.y + SignExtend((v >> (4 + width)) & mask, width);
        e.bits = 4 + 2 * width;
    } else {
        e.x = static_cast<std::int16_t>(static_cast<std::uint16_t>(v >> 4));
        e.y = static_cast<std::int16_t>(static_cast<std::uint16_t>(v >> 20));
        e.bits = 36;
    }
    e.length = PointLength(e.x, e.y);
    return e;
}

namespace {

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

} // namespace

void TLineStore::TChunk::Advance(TCursor& at) const
{
    if (!IsPoints() || at.line >= entries) {
        ++at.line;
        return;
    }
    Step(at, Decode(at));
}

std::uint32_t TLineStore::TChunk::Start(std::uint32_t j) const
{
    return IsPoints() ? Seek(j).unit : starts[j];
}

std::uint32_t TLineStore::TChunk::LineLength(std::uint32_t j) const
{
    if (!IsPoints())
        return (j + 1 < Lines() ? starts[j + 1] : Units()) - starts[j];
    return j < entries ? Decode(Seek(j)).length : static_cast<std::uint32_t>(tail.size());
}

std::uint32_t TLineStore::TChunk::LineOfUnit(std::int64_t rel) const
{
    // Line j starts at Start(j) + j within the chunk: its units, then one break per line before.
    if (!IsPoints()) {
        std::uint32_t lo = 0;
        auto hi = static_cast<std::uint32_t>(starts.size());
        while (hi - lo > 1) {
            const std::uint32_t mid = lo + (hi - lo) / 2;
            if (std::int64_t(starts[mid]) + mid <= rel)
                lo = mid;
            else
                hi = mid;
        }
        return lo;
    }
    if (rel >= std::int64_t(entryUnits) + entries)
        return entries;
    // The groups first, then along one.
    std::uint32_t lo = 0;
    auto hi = static_cast<std::uint32_t>(groups.size());
    while (hi - lo > 1) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (std::int64_t(groups[mid].units) + std::int64_t(mid) * kGroup <= rel)
            lo = mid;
        else
            hi = mid;
    }
    TCursor at = Seek(lo * kGroup);
    while (at.line < entries) {
        const TEntry e = Decode(at);
        if (std::int64_t(at.unit) + e.length + at.line + 1 > rel)
            break;
        Step(at, e);
    }
    return at.line;
}

TLineStore::TLineText TLineStore::TChunk::ExceptionText(std::uint32_t k) const
{
    TLineText text;
    const std::uint32_t end = k + 1 < exceptions.size() ? exceptions[k + 1].offset
                                                        : static_cast<std::uint32_t>(exceptionText.size());
    text.narrow = reinterpret_cast<const unsigned char*>(exceptionText.data()) + exceptions[k].offset;
    text.length = end - exceptions[k].offset;
    return text;
}

TLineStore::TLineText TLineStore::TChunk::Text(const TCursor& at) const
{
    if (!IsPoints())
        return Text(at.line);
    TLineText text;
    if (at.line >= entries) {
        text.length = static_cast<std::uint32_t>(tail.size());
        text.narrow = reinterpret_cast<const unsigned char*>(tail.data());
        return text;
    }
    const TEntry e = Decode(at);
    if (e.exception)
        return ExceptionText(at.exception);
    text.length = PointText(e.x, e.y, text.made);
    text.narrow = text.made;
    return text;
}

TLineStore::TLineText TLineStore::TChunk::Take(TCursor& at) const
{
    if (!IsPoints() || at.line >= entries) {
        const TLineText text = Text(at);
        ++at.line;
        return text;
    }
    const TEntry e = Decode(at);
    TLineText text;
    if (e.exception) {
        text = ExceptionText(at.exception);
    } else {
        text.length = PointText(e.x, e.y, text.made);
        text.narrow = text.made;
    }
    Step(at, e);
    return text;
}

TLineStore::TLineText TLineStore::TChunk::Text(std::uint32_t j) const
{
    if (IsPoints())
        return Text(Seek(j));
    TLineText text;
    const std::uint32_t start = starts[j];
    text.length = (j + 1 < Lines() ? starts[j + 1] : Units()) - start;
    if (IsWide())
        text.wide = wide.data() + start;
    else
        text.narrow = reinterpret_cast<const unsigned char*>(narrow.data()) + start;
    return text;
}

[[gnu::always_inline]] inline void TLineStore::TChunk::PushCode(std::uint64_t bits, std::uint32_t count)
{
    const std::size_t w = codeBits >> 6;
    const unsigned s = codeBits & 63;
    if (code.size() < w + 2)
        code.resize(w + 2, 0);
    code[w] |= bits << s;
    if (s + count > 64)
        code[w + 1] |= bits >> (64 - s);
    codeBits += count;
}

namespace {

// The bits a signed number takes in two's complement.
inline std::uint32_t SignedBits(std::int32_t v)
{
    return static_cast<std::uint32_t>(std::bit_width(static_cast<std::uint32_t>(v < 0 ? ~v : v))) + 1;
}

// For each count of bits, the first jump that holds it, or none (the point in full).
constexpr std::array<std::uint8_t, 33> kJumpForBits = [] {
    std::array<std::uint8_t, 33> jumps {};
    for (std::uint32_t bits = 0; bits <= 32; ++bits) {
        std::uint8_t jump = std::size(kJumpWidths);
        for (std::uint32_t i = std::size(kJumpWidths); i-- > 0;)
            if (kJumpWidths[i] >= bits)
                jump = static_cast<std::uint8_t>(i);
        jumps[bits] = jump;
    }
    return jumps;
}();

} // namespace

bool TLineStore::TChunk::PushPoint(std::int32_t x, std::int32_t y)
{
    if (!IsPoints() || !tail.empty() || !Fits16(x) || !Fits16(y) || codeBits > kMaxCodeBits)
        return false;
    if (entries % kGroup == 0)
        groups.push_back({ entryUnits, codeBits, lastX, lastY });
    const std::int32_t dx = x - lastX;
    const std::int32_t dy = y - lastY;
    if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) {
        PushCode(std::uint64_t((dx + 1) * 3 + dy + 1), 4);
    } else {
        const std::uint32_t jump = kJumpForBits[std::max(SignedBits(dx), SignedBits(dy))];
        if (jump < std::size(kJumpWidths)) {
            const std::uint32_t width = kJumpWidths[jump];
            const std::uint64_t mask = (std::uint64_t(1) << width) - 1;
            PushCode((kFirstJumpCode + jump) | (std::uint64_t(std::uint32_t(dx)) & mask) << 4
                    | (std::uint64_t(std::uint32_t(dy)) & mask) << (4 + width),
                4 + 2 * width);
        } else {
            PushCode(
                kAbsoluteCode | std::uint64_t(std::uint16_t(x)) << 4 | std::uint64_t(std::uint16_t(y)) << 20,
                36);
        }
    }
    lastX = static_cast<std::int16_t>(x);
    lastY = static_cast<std::int16_t>(y);
    ++entries;
    entryUnits += PointLength(x, y);
    return true;
}

void TLineStore::TChunk::PushException(std::string_view text)
{
    if (entries % kGroup == 0)
        groups.push_back({ entryUnits, codeBits, lastX, lastY });
    PushCode(kExceptionCode, 4);
    exceptions.push_back({ entries, static_cast<std::uint32_t>(exceptionText.size()) });
    exceptionText += text;
    ++entries;
    entryUnits += static_cast<std::uint32_t>(text.size());
}

void TLineStore::TChunk::Cut(std::uint32_t j, std::uint32_t head)
{
    if (IsPoints()) {
        if (j == entries) {
            tail.resize(head);
            return;
        }
        const TCursor at = Seek(j);
        const TLineText line = Text(at);
        std::string kept(reinterpret_cast<const char*>(line.narrow), head);
        if (at.exception < exceptions.size())
            exceptionText.resize(exceptions[at.exception].offset);
        exceptions.resize(at.exception);
        groups.resize((j + kGroup - 1) / kGroup);
        entries = j;
        entryUnits = at.unit;
        codeBits = at.bit;
        // The bits after the last code are zeros, as PushCode expects.
        const std::size_t w = codeBits >> 6;
        const unsigned s = codeBits & 63;
        code.resize(w + (s != 0 ? 2 : 1));
        code[w] &= s != 0 ? (std::uint64_t(1) << s) - 1 : 0;
        code.back() = s != 0 ? 0 : code.back();
        lastX = static_cast<std::int16_t>(at.x);
        lastY = static_cast<std::int16_t>(at.y);
        tail = std::move(kept);
        return;
    }
    if (j + 1 == Lines()) {
        // Within the last line, where appends go: the rest stays as it is.
        const std::uint32_t units = starts[j] + head;
        if (IsWide())
            wide.resize(units);
        else
            narrow.resize(units);
        return;
    }
    // Text is made again from its lines, so that a chunk whose lines are points again keeps them
    // as points; the lines after are written again in any case.
    TChunk rebuilt;
    for (std::uint32_t k = 0; k <= j; ++k) {
        const std::uint32_t start = starts[k];
        const std::uint32_t length = k < j ? (starts[k + 1] - start) : head;
        if (IsWide())
            rebuilt.AppendUnits(std::u16string_view(wide.data() + start, length));
        else
            rebuilt.AppendUnits(std::string_view(narrow.data() + start, length));
        if (k < j)
            rebuilt.BreakLine();
    }
    *this = std::move(rebuilt);
}

void TLineStore::TChunk::DropLastLine()
{
    assert(Lines() > 1 && LineLength(Lines() - 1) == 0);
    if (IsPoints())
        Cut(entries - 1, LineLength(entries - 1));
    else
        starts.pop_back();
}

void TLineStore::TChunk::Join(const TChunk& next)
{
    BreakLine();
    TCursor at = next.Seek(0);
    for (std::uint32_t j = 0; j < next.Lines(); ++j) {
        const TLineText text = next.Take(at);
        if (text.wide)
            AppendUnits(std::u16string_view(text.wide, text.length));
        else
            AppendUnits(std::string_view(reinterpret_cast<const char*>(text.narrow), text.length));
        if (j + 1 < next.Lines())
            BreakLine();
    }
}

void TLineStore::TChunk::ToText()
{
    if (!IsPoints())
        return;
    std::string text;
    text.reserve(Units());
    std::vector<std::uint32_t> lineStarts;
    lineStarts.reserve(Lines());
    TCursor at = Seek(0);
    while (at.line < entries) {
        lineStarts.push_back(static_cast<std::uint32_t>(text.size()));
        const TEntry e = Decode(at);
        if (e.exception) {
            text.append(exceptionText, exceptions[at.exception].offset, e.length);
        } else {
            char made[24];
            text.append(made, PutPoint(e.x, e.y, made));
        }
        Step(at, e);
    }
    lineStarts.push_back(static_cast<std::uint32_t>(text.size()));
    text += tail;
    const std::uint32_t units = Units();
    *this = TChunk {};
    narrow = std::move(text);
    starts = std::move(lineStarts);
    kind = TKind::Narrow;
    assert(Units() == units);
    (void)units;
}

void TLineStore::TChunk::Widen()
{
    ToText();
    wide.reserve(narrow.size() + 64);
    for (const char c : narrow)
        wide.push_back(char16_t(static_cast<unsigned char>(c)));
    std::string().swap(narrow);
    kind = TKind::Wide;
}

template <typename Unit> void TLineStore::TChunk::AppendUnits(std::basic_string_view<Unit> units)
{
    const bool allNarrow = AllNarrow(units);
    if (IsPoints()) {
        if (allNarrow) {
            for (const Unit u : units)
                tail.push_back(static_cast<char>(static_cast<unsigned char>(u)));
            return;
        }
        ToText();
    }
    if (!IsWide() && !allNarrow)
        Widen();
    if (IsWide()) {
        // Through the unsigned type: a char above 0x7F is Latin-1, not a negative number.
        for (const Unit u : units)
            wide.push_back(char16_t(static_cast<std::make_unsigned_t<Unit>>(u)));
    } else {
        const std::size_t at = narrow.size();
        narrow.resize(at + units.size());
        char* out = narrow.data() + at;
        for (const Unit u : units)
            *out++ = static_cast<char>(static_cast<unsigned char>(u));
    }
}

void TLineStore::TChunk::BreakLine()
{
    if (IsPoints() && codeBits <= kMaxCodeBits) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        if (CanonicalPoint(tail, x, y)) {
            tail.clear();
            PushPoint(x, y);
            return;
        }
        PushException(tail);
        tail.clear();
        // Most of the chunk is not points: text costs less.
        if (exceptions.size() >= kTipLines && 2 * exceptions.size() > entries)
            ToText();
        return;
    }
    ToText();
    starts.push_back(Units());
}

void TLineStore::TChunk::CopyUnits(std::uint32_t from, std::uint32_t to, char16_t* out) const
{
    if (IsWide()) {
        std::copy(wide.begin() + from, wide.begin() + to, out);
        return;
    }
    for (std::uint32_t i = from; i < to; ++i)
        *out++ = char16_t(static_cast<unsigned char>(narrow[i]));
}

std::size_t TLineStore::TChunk::CopyFrom(
    std::uint32_t j, std::uint32_t offset, std::size_t count, char16_t* out) const
{
    std::size_t written = 0;
    TCursor at = Seek(j);
    for (;;) {
        const bool last = at.line + 1 == Lines();
        if (IsPoints() && at.line < entries && offset == 0) {
            const TEntry e = Decode(at);
            if (!e.exception && e.length <= count - written) {
                PutPoint(e.x, e.y, out + written);
                written += e.length;
                Step(at, e);
                if (written == count || last)
                    return written;
                out[written++] = u'\n';
                continue;
            }
        }
        const TLineText text = Take(at);
        const auto n
            = static_cast<std::uint32_t>(std::min<std::size_t>(text.length - offset, count - written));
        if (text.wide)
            std::copy(text.wide + offset, text.wide + offset + n, out + written);
        else
            std::copy(text.narrow + offset, text.narrow + offset + n, out + written);
        written += n;
        if (written == count || last)
            return written;
        out[written++] = u'\n';
        offset = 0;
    }
}

std::size_t TLineStore::TChunk::Utf8From(
    std::uint32_t j, std::uint32_t offset, std::size_t& count, char* out) const
{
    const std::size_t positions = std::size_t(Units()) + Lines() - 1;
    if (!out && !IsWide() && j == 0 && offset == 0 && count >= positions) {
        // The whole chunk counted: a point's units are ASCII, only Latin-1 text above 0x7F takes
        // two bytes.
        const auto high = [](const std::string& text) {
            return std::size_t(std::count_if(
                text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
        };
        count -= positions;
        return positions + (IsPoints() ? high(exceptionText) + high(tail) : high(narrow));
    }
    std::size_t bytes = 0;
    TCursor at = Seek(j);
    for (;;) {
        std::uint32_t n = 0;
        if (IsPoints() && at.line < entries) {
            const TEntry e = Decode(at);
            n = static_cast<std::uint32_t>(std::min<std::size_t>(e.length - offset, count));
            if (e.exception) {
                const auto* text = reinterpret_cast<const unsigned char*>(exceptionText.data())
                    + exceptions[at.exception].offset;
                bytes += Latin1ToUtf8(text + offset, n, out ? out + bytes : nullptr);
            } else if (!out) {
                bytes += n;
            } else if (offset == 0 && n == e.length) {
                PutPoint(e.x, e.y, out + bytes);
                bytes += n;
            } else {
                char made[24];
                PutPoint(e.x, e.y, made);
                std::copy(made + offset, made + offset + n, out + bytes);
                bytes += n;
            }
            Step(at, e);
        } else {
            const TLineText text = Text(at);
            n = static_cast<std::uint32_t>(std::min<std::size_t>(text.length - offset, count));
            bytes += text.wide ? Utf16ToUtf8(text.wide + offset, n, out ? out + bytes : nullptr)
                               : Latin1ToUtf8(text.narrow + offset, n, out ? out + bytes : nullptr);
            ++at.line;
        }
        count -= n;
        if (count == 0 || at.line == Lines())
            return bytes;
        if (out)
            out[bytes] = '\n';
        ++bytes;
        --count;
        offset = 0;
    }
}

std::size_t TLineStore::TChunk::Bytes() const
{
    const auto heap = [](const std::string& s) { return s.capacity() > 15 ? s.capacity() : 0; };
    return heap(narrow) + wide.capacity() * 2 + starts.capacity() * 4 + code.capacity() * 8
        + groups.capacity() * sizeof(TGroup) + exceptions.capacity() * sizeof(TException)
        + heap(exceptionText) + heap(tail);
}

void TLineStore::TChunk::Seal()
{
    narrow.shrink_to_fit();
    wide.shrink_to_fit();
    starts.shrink_to_fit();
    code.shrink_to_fit();
    groups.shrink_to_fit();
    exceptions.shrink_to_fit();
    exceptionText.shrink_to_fit();
}

TLineStore::TLineStore(std::uint32_t chunkUnits)
    : chunkUnits_(std::max<std::uint32_t>(chunkUnits, 1))
{
    Clear();
}

void TLineStore::Clear()
{
    chunks_.Reset();
    firstLine_.assign(1, 0);
    firstUnit_.assign(1, 0);
    lineCount_ = 1;
    units_ = 0;
}

std::size_t TLineStore::ChunkOfLine(std::int64_t line) const
{
    assert(line >= 0 && line < lineCount_);
    return static_cast<std::size_t>(
               std::upper_bound(firstLine_.begin(), firstLine_.end(), line) - firstLine_.begin())
        - 1;
}

std::size_t TLineStore::ChunkOfPosition(std::int64_t position) const
{
    assert(position >= 0 && position <= Size());
    return static_cast<std::size_t>(
               std::upper_bound(firstUnit_.begin(), firstUnit_.end(), position) - firstUnit_.begin())
        - 1;
}

std::int64_t TLineStore::LineStart(std::int64_t line) const
{
    const std::size_t c = ChunkOfLine(line);
    const auto j = static_cast<std::uint32_t>(line - firstLine_[c]);
    return firstUnit_[c] + chunks_[c].Start(j) + j;
}

std::uint32_t TLineStore::LineLength(std::int64_t line) const
{
    const std::size_t c = ChunkOfLine(line);
    return chunks_[c].LineLength(static_cast<std::uint32_t>(line - firstLine_[c]));
}

TLineStore::TLineText TLineStore::Line(std::int64_t line) const
{
    const std::size_t c = ChunkOfLine(line);
    return chunks_[c].Text(static_cast<std::uint32_t>(line - firstLine_[c]));
}

std::u16string TLineStore::LineString(std::int64_t line) const
{
    const TLineText text = Line(line);
    std::u16string s(text.length, u'\0');
    for (std::uint32_t i = 0; i < text.length; ++i)
        s[i] = text[i];
    return s;
}

std::int64_t TLineStore::LineAt(std::int64_t position) const
{
    // The last line, where every append goes, without a search: a search of a long log's line
    // starts would touch memory that painting has long since pushed out of the caches.
    const TChunk& last = chunks_.back();
    if (position >= firstUnit_.back() + last.Start(last.Lines() - 1) + last.Lines() - 1)
        return lineCount_ - 1;
    const std::size_t c = ChunkOfPosition(position);
    return firstLine_[c] + chunks_[c].LineOfUnit(position - firstUnit_[c]);
}

template <typename Chunks>
void TLineStore::CopyFrom(const Chunks& chunk, std::size_t c, std::uint32_t j, std::uint32_t offset,
    std::int64_t left, char16_t* out)
{
    for (;;) {
        const std::size_t n = chunk(c).CopyFrom(j, offset, static_cast<std::size_t>(left), out);
        out += n;
        left -= std::int64_t(n);
        if (left == 0)
            return;
        *out++ = u'\n';
        if (--left == 0)
            return;
        offset = 0;
        j = 0;
        ++c;
    }
}

template <typename Chunks>
std::size_t TLineStore::Utf8From(const Chunks& chunk, std::size_t c, std::uint32_t j, std::uint32_t offset,
    std::int64_t units, char* out)
{
    auto left = static_cast<std::size_t>(units);
    std::size_t bytes = 0;
    for (;;) {
        bytes += chunk(c).Utf8From(j, offset, left, out ? out + bytes : nullptr);
        if (left == 0)
            return bytes;
        if (out)
            out[bytes] = '\n';
        ++bytes;
        if (--left == 0)
            return bytes;
        offset = 0;
        j = 0;
        ++c;
    }
}

void TLineStore::Copy(std::int64_t from, std::int64_t to, char16_t* out) const
{
    assert(0 <= from && from <= to && to <= Size());
    if (from == to)
        return;
    const std::int64_t line = LineAt(from);
    const std::size_t c = ChunkOfLine(line);
    CopyFrom([this](std::size_t k) -> const TChunk& { return chunks_[k]; }, c,
        static_cast<std::uint32_t>(line - firstLine_[c]), static_cast<std::uint32_t>(from - LineStart(line)),
        to - from, out);
}

std::size_t TLineStore::CopyUtf8(std::int64_t from, std::int64_t to, char* out) const
{
    assert(0 <= from && from <= to && to <= Size());
    if (from == to)
        return 0;
    const std::int64_t line = LineAt(from);
    const std::size_t c = ChunkOfLine(line);
    return Utf8From([this](std::size_t k) -> const TChunk& { return chunks_[k]; }, c,
        static_cast<std::uint32_t>(line - firstLine_[c]), static_cast<std::uint32_t>(from - LineStart(line)),
        to - from, out);
}

std::size_t TLineStore::Utf8Size(std::int64_t from, std::int64_t to) const
{
    return CopyUtf8(from, to, nullptr);
}

std::u16string TLineStore::Text(std::int64_t from, std::int64_t to) const
{
    std::u16string text(static_cast<std::size_t>(to - from), u'\0');
    Copy(from, to, text.data());
    return text;
}

template <typename Unit> std::size_t TLineStore::AppendAt(std::size_t c, std::basic_string_view<Unit> text)
{
    std::size_t pos = 0;
    for (;;) {
        const std::size_t nl = text.find(Unit('\n'), pos);
        TChunk& chunk = chunks_.Write(c);
        chunk.AppendUnits(text.substr(
            pos, nl == std::basic_string_view<Unit>::npos ? std::basic_string_view<Unit>::npos : nl - pos));
        if (nl == std::basic_string_view<Unit>::npos)
            return c;
        pos = nl + 1;
        if (chunk.Units() >= chunkUnits_) {
            // A full chunk keeps no spare capacity: only the last one grows.
            chunk.Seal();
            chunks_.Insert(c + 1, TChunk {});
            ++c;
        } else {
            chunk.BreakLine();
        }
    }
}

void TLineStore::StartChunk()
{
    TChunk& full = chunks_.WriteBack();
    full.Seal();
    const std::int64_t line = firstLine_.back() + full.Lines();
    const std::int64_t unit = firstUnit_.back() + full.Units() + full.Lines();
    chunks_.Append(TChunk {});
    firstLine_.push_back(line);
    firstUnit_.push_back(unit);
}

void TLineStore::AppendLine(std::string_view latin1)
{
    TChunk& last = chunks_.WriteBack();
    last.AppendUnits(latin1);
    if (last.Units() >= chunkUnits_)
        StartChunk();
    else
        last.BreakLine();
    ++lineCount_;
    units_ += std::int64_t(latin1.size());
}

void TLineStore::AppendPointLine(std::int32_t x, std::int32_t y)
{
    const TChunk& last = chunks_.back();
    const std::uint32_t length
        = Fits16(x) && Fits16(y) ? PointLength(x, y) : DecimalLength(x) + 1 + DecimalLength(y);
    if (last.Units() + length < chunkUnits_ && chunks_.WriteBack().PushPoint(x, y)) {
        ++lineCount_;
        units_ += length;
        return;
    }
    unsigned char text[24];
    AppendLine(std::string_view(reinterpret_cast<const char*>(text), PointText(x, y, text)));
}

void TLineStore::AppendLines(TLineStore&& other)
{
    assert(LineLength(LineCount() - 1) == 0);
    if (other.Size() == 0)
        return;
    if (Size() == 0) {
        chunks_ = std::move(other.chunks_);
        Reindex(0);
        other.Clear();
        return;
    }
    // The empty line after the final break goes: the break becomes the end of this last chunk,
    // and other's first line starts the next one.
    if (chunks_.back().Lines() == 1) {
        chunks_.PopBack();
    } else {
        TChunk& last = chunks_.WriteBack();
        last.DropLastLine();
        last.Seal();
    }
    chunks_.Append(std::move(other.chunks_));
    other.Clear();
    Reindex(0);
}

void TLineStore::MergeSmall(std::size_t c)
{
    if (c + 1 >= chunks_.size())
        return;
    if (std::uint64_t(chunks_[c].Units()) + chunks_[c + 1].Units() > chunkUnits_ / 2)
        return;
    chunks_.Write(c).Join(chunks_[c + 1]);
    chunks_.Erase(c + 1, c + 2);
}

void TLineStore::Reindex(std::size_t from)
{
    firstLine_.resize(chunks_.size());
    firstUnit_.resize(chunks_.size());
    if (from == 0) {
        firstLine_[0] = 0;
        firstUnit_[0] = 0;
        from = 1;
    }
    for (std::size_t c = from; c < chunks_.size(); ++c) {
        firstLine_[c] = firstLine_[c - 1] + chunks_[c - 1].Lines();
        firstUnit_[c] = firstUnit_[c - 1] + chunks_[c - 1].Units() + chunks_[c - 1].Lines();
    }
    const TChunk& last = chunks_.back();
    lineCount_ = firstLine_.back() + last.Lines();
    units_ = firstUnit_.back() + last.Units() - firstLine_.back();
}

TLineStore::TChange TLineStore::Replace(std::int64_t from, std::int64_t to, std::u16string_view text)
{
    from = std::clamp<std::int64_t>(from, 0, Size());
    to = std::clamp<std::int64_t>(to, from, Size());
    const std::int64_t lf = LineAt(from);
    const std::int64_t lt = LineAt(to);
    const std::size_t cf = ChunkOfLine(lf);
    const std::size_t ct = ChunkOfLine(lt);
    const auto jf = static_cast<std::uint32_t>(lf - firstLine_[cf]);
    const auto jt = static_cast<std::uint32_t>(lt - firstLine_[ct]);
    const auto headUnits = static_cast<std::uint32_t>(from - LineStart(lf));
    const auto tailFrom = static_cast<std::uint32_t>(to - LineStart(lt));

    // What follows the replaced range in its chunk is written again after the new text; the
    // chunks before and after are left as they are.
    std::u16string carry;
    {
        const TChunk& last = chunks_[ct];
        carry.resize(std::size_t(std::int64_t(last.Units()) + last.Lines() - 1 - (to - firstUnit_[ct])));
        if (!carry.empty())
            last.CopyFrom(jt, tailFrom, carry.size(), carry.data());
    }
    chunks_.Write(cf).Cut(jf, headUnits);
    chunks_.Erase(cf + 1, ct + 1);
    std::size_t c = AppendAt(cf, text);
    c = AppendAt(c, std::u16string_view(carry));
    MergeSmall(c);
    if (cf > 0)
        MergeSmall(cf - 1);
    Reindex(cf > 0 ? cf - 1 : 0);

    TChange change;
    change.firstLine = lf;
    change.removedLines = lt - lf + 1;
    change.insertedLines = 1 + std::count(text.begin(), text.end(), u'\n');
    return change;
}

std::size_t TLineStore::ChunkBytes(const TChunk& chunk)
{
    // The chunk and its share count sit in one block.
    return sizeof(TChunk) + 2 * sizeof(long) + chunk.Bytes();
}

std::size_t TLineStore::Bytes() const
{
    std::size_t bytes = chunks_.capacity() * sizeof(std::shared_ptr<TChunk>)
        + (firstLine_.capacity() + firstUnit_.capacity()) * 8;
    for (std::size_t c = 0; c < chunks_.size(); ++c)
        bytes += ChunkBytes(chunks_[c]);
    return bytes;
}

} // namespace twolink

namespace twolink {

namespace {

// Calls work(i) for every i in [0, count), on up to `threads` threads.
template <typename Work> void ForEachParallel(std::size_t count, unsigned threads, const Work& work)
{
    threads = std::min<unsigned>(threads, static_cast<unsigned>(count));
    if (threads <= 1) {
        for (std::size_t i = 0; i < count; ++i)
            work(i);
        return;
    }
    std::atomic<std::size_t> next { 0 };
    const auto run = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(run);
    run();
    for (std::thread& thread : pool)
        thread.join();
}

} // namespace

TLineStore::TChunk& TLineStore::TChunks::Write(std::size_t c)
{
    std::shared_ptr<TChunk>& item = items_[c];
    if (item.use_count() > 1)
        item = std::make_shared<TChunk>(*item);
    return *item;
}

void TLineStore::TChunks::Insert(std::size_t at, TChunk chunk)
{
    items_.insert(items_.begin() + std::ptrdiff_t(at), std::make_shared<TChunk>(std::move(chunk)));
}

void TLineStore::TChunks::Append(TChunks&& other)
{
    items_.insert(items_.end(), std::make_move_iterator(other.items_.begin()),
        std::make_move_iterator(other.items_.end()));
    other.items_.clear();
}

void TLineStore::TChunks::Erase(std::size_t from, std::size_t to)
{
    items_.erase(items_.begin() + std::ptrdiff_t(from), items_.begin() + std::ptrdiff_t(to));
}

void TLineStore::TChunks::Reset()
{
    items_.clear();
    items_.shrink_to_fit();
    items_.push_back(std::make_shared<TChunk>());
}

std::size_t TLineStore::SharedChunks() const
{
    std::size_t shared = 0;
    for (std::size_t c = 0; c < chunks_.size(); ++c)
        shared += chunks_.Shared(c) ? 1 : 0;
    return shared;
}

TLineStore::TSnapshot TLineStore::Snapshot(std::int64_t from, std::int64_t to) const
{
    assert(0 <= from && from <= to && to <= Size());
    TSnapshot snapshot;
    if (from == to)
        return snapshot;
    const std::size_t first = ChunkOfPosition(from);
    // The last unit's chunk: a stretch that ends at a chunk's start takes nothing of it.
    const std::size_t last = ChunkOfPosition(to - 1);
    snapshot.chunks_.reserve(last - first + 1);
    snapshot.firstUnit_.reserve(last - first + 1);
    for (std::size_t c = first; c <= last; ++c) {
        snapshot.chunks_.push_back(chunks_.Share(c));
        snapshot.firstUnit_.push_back(firstUnit_[c] - firstUnit_[first]);
    }
    snapshot.from_ = from - firstUnit_[first];
    snapshot.size_ = to - from;
    return snapshot;
}

TLineStore::TSnapshot::TPlace TLineStore::TSnapshot::PlaceOf(std::int64_t position) const
{
    const std::int64_t at = from_ + position;
    TPlace place;
    place.c = static_cast<std::size_t>(
                  std::upper_bound(firstUnit_.begin(), firstUnit_.end(), at) - firstUnit_.begin())
        - 1;
    const TChunk& chunk = *chunks_[place.c];
    const std::int64_t rel = at - firstUnit_[place.c];
    place.j = chunk.LineOfUnit(rel);
    place.offset = static_cast<std::uint32_t>(rel - chunk.Start(place.j) - place.j);
    return place;
}

void TLineStore::TSnapshot::Copy(std::int64_t from, std::int64_t to, char16_t* out) const
{
    assert(0 <= from && from <= to && to <= size_);
    if (from == to)
        return;
    const TPlace place = PlaceOf(from);
    CopyFrom([this](std::size_t k) -> const TChunk& { return *chunks_[k]; }, place.c, place.j, place.offset,
        to - from, out);
}

void TLineStore::TSnapshot::WriteUtf8(const std::function<char*(std::size_t)>& allocate) const
{
    // A piece for each chunk: where the stretch enters it and how many of its units it takes.
    struct TPiece
    {
        TPlace place;
        std::int64_t units = 0;
        std::size_t bytes = 0;
        std::size_t at = 0;
    };
    std::vector<TPiece> pieces(chunks_.size());
    for (std::size_t k = 0; k < chunks_.size(); ++k) {
        const std::int64_t begin = std::max(from_, firstUnit_[k]);
        const std::int64_t end
            = k + 1 < chunks_.size() ? std::min(from_ + size_, firstUnit_[k + 1]) : from_ + size_;
        pieces[k].place = PlaceOf(begin - from_);
        pieces[k].units = end - begin;
    }
    const auto chunk = [this](std::size_t k) -> const TChunk& { return *chunks_[k]; };
    // Threads pay for a long stretch only; a client asks for a short one at a key's pace.
    const unsigned threads = size_ < (std::int64_t(1) << 20)
        ? 1
        : std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    ForEachParallel(pieces.size(), threads, [&](std::size_t k) {
        TPiece& piece = pieces[k];
        piece.bytes = Utf8From(chunk, k, piece.place.j, piece.place.offset, piece.units, nullptr);
    });
    std::size_t total = 0;
    for (TPiece& piece : pieces) {
        piece.at = total;
        total += piece.bytes;
    }
    char* out = allocate(total);
    ForEachParallel(pieces.size(), threads, [&](std::size_t k) {
        const TPiece& piece = pieces[k];
        [[maybe_unused]] const std::size_t bytes
            = Utf8From(chunk, k, piece.place.j, piece.place.offset, piece.units, out + piece.at);
        assert(bytes == piece.bytes);
    });
}

std::size_t TLineStore::TSnapshot::Bytes() const
{
    std::size_t bytes
        = chunks_.capacity() * sizeof(std::shared_ptr<const TChunk>) + firstUnit_.capacity() * 8;
    for (const std::shared_ptr<const TChunk>& chunk : chunks_)
        if (chunk.use_count() == 1)
            bytes += ChunkBytes(*chunk);
    return bytes;
}

} // namespace twolink
