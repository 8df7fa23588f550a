#include "Chunk.h"

#include "core/PointLog.h"

#include <array>
#include <bit>
#include <cassert>
#include <type_traits>

namespace twolink {

using namespace detail;

namespace {

template <typename Unit> bool AllNarrow(std::basic_string_view<Unit> units)
{
    if constexpr (sizeof(Unit) == 1)
        return true;
    else
        return std::all_of(units.begin(), units.end(), [](Unit u) { return u <= 0xFF; });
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

// A jump or the point in full, for the count of bits its wider delta takes.
struct TJump
{
    std::uint32_t mask = 0; // of a delta, or of a number in full
    std::uint8_t code = 0;
    std::uint8_t width = 0; // of a delta
    std::uint8_t bits = 0; // the whole code's
};

// For each count of leading zeros of a delta's magnitude, the first jump whose width holds the
// delta (one bit more, the sign's), or the point in full.
constexpr std::array<TJump, 32> kJumpForZeros = [] {
    std::array<TJump, 32> jumps {};
    for (std::uint32_t zeros = 0; zeros < jumps.size(); ++zeros) {
        std::uint32_t width = 16;
        std::uint32_t code = kAbsoluteCode;
        for (std::uint32_t i = std::size(kJumpWidths); i-- > 0;) {
            if (kJumpWidths[i] >= 32 - zeros + 1) {
                width = kJumpWidths[i];
                code = kFirstJumpCode + i;
            }
        }
        jumps[zeros]
            = { (1u << width) - 1, std::uint8_t(code), std::uint8_t(width), std::uint8_t(4 + 2 * width) };
    }
    return jumps;
}();

// The code of point (x, y) after the point (lx, ly), and its length in bits.
[[gnu::always_inline]] inline std::uint64_t CodeOf(
    std::int32_t x, std::int32_t y, std::int32_t lx, std::int32_t ly, unsigned& count)
{
    const std::int32_t dx = x - lx;
    const std::int32_t dy = y - ly;
    if ((std::uint32_t(dx + 1) <= 2) & (std::uint32_t(dy + 1) <= 2)) {
        count = 4;
        return std::uint64_t((dx + 1) * 3 + dy + 1);
    }
    // The wider delta's magnitude decides for both, each made non-negative (zero counted as one,
    // which takes as many bits). A point in full is coded as a jump with its numbers for deltas.
    const auto magnitudes = std::uint32_t(dx ^ (dx >> 31)) | std::uint32_t(dy ^ (dy >> 31)) | 1;
    const TJump& jump = kJumpForZeros[std::size_t(std::countl_zero(magnitudes))];
    const bool full = jump.code == kAbsoluteCode;
    const std::uint32_t a = full ? std::uint32_t(x) : std::uint32_t(dx);
    const std::uint32_t b = full ? std::uint32_t(y) : std::uint32_t(dy);
    count = jump.bits;
    return jump.code | std::uint64_t(a & jump.mask) << 4 | std::uint64_t(b & jump.mask) << (4 + jump.width);
}

// Over n points: their numbers, each 32,768 more, or'd together, which stays below 2^16 only when
// all fit 16 bits; and the units of their texts where they do. A loop without a branch, which the
// compiler makes vector code of.
[[gnu::always_inline]] inline void Measure(
    const std::int32_t* xy, std::size_t n, std::uint32_t& offsets, std::uint32_t& length)
{
    length += std::uint32_t(n);
    for (std::size_t i = 0; i < 2 * n; ++i) {
        offsets |= std::uint32_t(xy[i]) + 32768u;
        length += Length16(xy[i]);
    }
}

// Codes packed from a bit of a word on, each word stored whole as it fills, so the words after
// the last code stay zeros.
struct TCodeWriter
{
    std::uint64_t* at;
    std::uint64_t word;
    unsigned fill;

    // Without a branch on where the words end, which the codes' lengths make random: the word is
    // stored each time, and a full one gives way to the code's bits that did not fit (in two
    // shifts, each shorter than a word).
    [[gnu::always_inline]] void Put(std::uint64_t v, unsigned count)
    {
        word |= v << fill;
        *at = word;
        const unsigned end = fill + count;
        // The bits beyond the word, none unless it is full; the word is kept only if it is not, by
        // a mask rather than a select the compiler would make a branch.
        const std::uint64_t rest = (v >> 1) >> (63 - fill);
        at += end >> 6;
        word = (word & (std::uint64_t(end >> 6) - 1)) | rest;
        fill = end & 63;
    }
};

} // namespace

bool TLineStore::TChunk::PushPoint(std::int32_t x, std::int32_t y)
{
    if (!IsPoints() || !tail.empty() || !Fits16(x) || !Fits16(y) || codeBits > kMaxCodeBits)
        return false;
    if (entries % kGroup == 0)
        groups.push_back({ entryUnits, codeBits, lastX, lastY });
    unsigned count = 0;
    const std::uint64_t v = CodeOf(x, y, lastX, lastY, count);
    PushCode(v, count);
    lastX = static_cast<std::int16_t>(x);
    lastY = static_cast<std::int16_t>(y);
    ++entries;
    entryUnits += PointLength(x, y);
    return true;
}

void TLineStore::TChunk::ReserveFor(std::size_t n, std::uint32_t unitLimit)
{
    // A chunk grows to what its lines so far promise for the whole of it, and a little more,
    // rather than by doubling: its codes are copied once or twice while it fills, and a full one
    // keeps them where they are (Seal).
    const auto promised = [&](std::uint64_t sofar) {
        return entryUnits == 0
            ? 0
            : std::size_t(sofar * (std::uint64_t(unitLimit) + unitLimit / 64) / entryUnits);
    };
    const std::size_t words = (codeBits >> 6) + (n * 36 + 63) / 64 + 2;
    if (words > code.capacity())
        code.reserve(std::max({ words, code.capacity() + code.capacity() / 8, promised(codeBits) / 64 + 2 }));
    const std::size_t starts = (entries + n) / kGroup + 1;
    if (starts > groups.capacity())
        groups.reserve(
            std::max({ starts, groups.capacity() + groups.capacity() / 8, promised(entries) / kGroup + 1 }));
}

std::size_t TLineStore::TChunk::PushPoints(const std::int32_t* xy, std::size_t n, std::uint32_t unitLimit)
{
    if (!IsPoints() || !tail.empty())
        return 0;
    std::size_t taken = 0;
    while (taken < n) {
        // As many as the codes' room holds at 36 bits each, the longest code.
        const std::size_t used = (codeBits >> 6) + 2;
        const std::size_t room = code.capacity() > used ? (code.capacity() - used) * 64 / 36 : 0;
        const std::size_t m = std::min(n - taken, room);
        if (m == 0) {
            ReserveFor(n - taken, unitLimit);
            continue;
        }
        const std::size_t first = codeBits >> 6;
        code.resize(first + (m * 36 + 63) / 64 + 2);
        std::uint64_t* const words = code.data();
        TCodeWriter out { words + first, words[first], codeBits & 63 };
        const auto bits = [&] { return std::uint32_t(out.at - words) * 64 + out.fill; };
        std::uint32_t chunkUnits = entryUnits;
        std::uint32_t lines = entries;
        std::int32_t lx = lastX;
        std::int32_t ly = lastY;
        const std::int32_t* const p = xy + 2 * taken;
        const auto push = [&](std::size_t k) {
            const std::int32_t x = p[2 * k];
            const std::int32_t y = p[2 * k + 1];
            unsigned count = 0;
            const std::uint64_t v = CodeOf(x, y, lx, ly, count);
            out.Put(v, count);
            lx = x;
            ly = y;
        };
        // A group at a time, measured first: while its numbers fit 16 bits and the chunk stays
        // below its limit of units, its points go without a check a point. The codes' limit is
        // bounded once, at 36 bits a point.
        const std::size_t sure
            = std::min<std::size_t>(m, codeBits <= kMaxCodeBits ? (kMaxCodeBits - codeBits) / 36 + 1 : 0);
        std::size_t k = 0;
        while (k < sure) {
            const std::uint32_t inGroup = lines % kGroup;
            const std::size_t count = std::min<std::size_t>(sure - k, kGroup - inGroup);
            std::uint32_t offsets = 0;
            std::uint32_t length = 0;
            // A whole group with a count the compiler knows.
            if (count == kGroup)
                Measure(p + 2 * k, kGroup, offsets, length);
            else
                Measure(p + 2 * k, count, offsets, length);
            if (offsets > 0xFFFF || std::uint64_t(chunkUnits) + length >= unitLimit)
                break;
            if (inGroup == 0)
                groups.push_back({ chunkUnits, bits(), std::int16_t(lx), std::int16_t(ly) });
            for (const std::size_t end = k + count; k < end; ++k)
                push(k);
            chunkUnits += length;
            lines += std::uint32_t(count);
        }
        // Near the chunk's limits, or at a number beyond 16 bits.
        for (; k < m; ++k) {
            if (!Fits16(p[2 * k]) || !Fits16(p[2 * k + 1]) || bits() > kMaxCodeBits)
                break;
            const std::uint32_t length = PointLength(p[2 * k], p[2 * k + 1]);
            if (chunkUnits + length >= unitLimit)
                break;
            if (lines % kGroup == 0)
                groups.push_back({ chunkUnits, bits(), std::int16_t(lx), std::int16_t(ly) });
            push(k);
            chunkUnits += length;
            ++lines;
        }
        *out.at = out.word;
        codeBits = bits();
        code.resize(std::size_t(out.at - words) + (out.fill != 0 ? 2 : 1));
        entryUnits = chunkUnits;
        entries = lines;
        lastX = std::int16_t(lx);
        lastY = std::int16_t(ly);
        taken += k;
        if (k < m)
            break;
    }
    return taken;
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
    // A chunk whose kept lines would turn it to text again, as a panel's lines do, keeps its text
    // as it is: made again, it would come out the same.
    if (!IsWide() && KeptLinesTipToText(j)) {
        narrow.resize(starts[j] + head);
        starts.resize(j + 1);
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

bool TLineStore::TChunk::KeptLinesTipToText(std::uint32_t j) const
{
    // The test BreakLine makes as the lines arrive, stopped where it first holds.
    std::uint32_t notPoints = 0;
    for (std::uint32_t k = 0; k < j; ++k) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        const std::string_view line(narrow.data() + starts[k], starts[k + 1] - starts[k]);
        if (!CanonicalPoint(line, x, y)) {
            ++notPoints;
            if (TipsToText(notPoints, k + 1))
                return true;
        }
    }
    return false;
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
        if (TipsToText(exceptions.size(), entries))
            ToText();
        return;
    }
    ToText();
    starts.push_back(Units());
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
    // Codes and groups that grew by what their chunk promised (ReserveFor) keep the little they
    // have to spare rather than be copied.
    if (code.capacity() - code.size() > code.size() / 32)
        code.shrink_to_fit();
    if (groups.capacity() - groups.size() > groups.size() / 32)
        groups.shrink_to_fit();
    exceptions.shrink_to_fit();
    exceptionText.shrink_to_fit();
}

template void TLineStore::TChunk::AppendUnits(std::basic_string_view<char> units);
template void TLineStore::TChunk::AppendUnits(std::basic_string_view<char16_t> units);

} // namespace twolink
