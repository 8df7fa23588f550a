#include "textstore/LineStore.h"

#include "core/PointLog.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <charconv>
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

std::uint32_t PointText(std::int32_t x, std::int32_t y, unsigned char* out)
{
    char* first = reinterpret_cast<char*>(out);
    char* p = std::to_chars(first, first + 11, x).ptr;
    *p++ = ',';
    p = std::to_chars(p, p + 11, y).ptr;
    return static_cast<std::uint32_t>(p - first);
}

} // namespace

std::uint32_t TLineStore::TChunk::PointLength(std::uint32_t j) const
{
    return DecimalLength(xy[2 * j]) + 1 + DecimalLength(xy[2 * j + 1]);
}

std::uint32_t TLineStore::TChunk::Start(std::uint32_t j) const
{
    if (!IsPoints())
        return starts[j];
    if (j >= Points())
        return pointUnits;
    std::uint32_t start = starts[j / kGroup];
    for (std::uint32_t k = j / kGroup * kGroup; k < j; ++k)
        start += PointLength(k);
    return start;
}

std::uint32_t TLineStore::TChunk::LineOfUnit(std::int64_t rel) const
{
    if (IsPoints() && rel >= std::int64_t(pointUnits) + Points())
        return Points();
    // Line j starts at Start(j) + j within the chunk: its units, then one break per line before.
    // For points the search runs over the kept starts, then along one group.
    const std::uint32_t step = IsPoints() ? kGroup : 1;
    std::uint32_t lo = 0;
    auto hi = static_cast<std::uint32_t>(starts.size());
    while (hi - lo > 1) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (std::int64_t(starts[mid]) + std::int64_t(mid) * step <= rel)
            lo = mid;
        else
            hi = mid;
    }
    if (!IsPoints())
        return lo;
    std::uint32_t k = lo * kGroup;
    std::int64_t at = std::int64_t(starts[lo]) + k;
    while (k < Points()) {
        const std::int64_t next = at + PointLength(k) + 1;
        if (next > rel)
            break;
        at = next;
        ++k;
    }
    return k;
}

TLineStore::TLineText TLineStore::TChunk::Text(std::uint32_t j) const
{
    TLineText text;
    if (IsPoints()) {
        if (j < Points()) {
            text.length = PointText(xy[2 * j], xy[2 * j + 1], text.made);
            text.narrow = text.made;
        } else {
            text.length = static_cast<std::uint32_t>(tail.size());
            text.narrow = reinterpret_cast<const unsigned char*>(tail.data());
        }
        return text;
    }
    const std::uint32_t start = starts[j];
    text.length = LineEnd(j) - start;
    if (IsWide())
        text.wide = wide.data() + start;
    else
        text.narrow = reinterpret_cast<const unsigned char*>(narrow.data()) + start;
    return text;
}

void TLineStore::TChunk::Cut(std::uint32_t j, std::uint32_t head)
{
    if (IsPoints() && j == Points()) {
        tail.resize(head);
        return;
    }
    ToText();
    const std::uint32_t units = starts[j] + head;
    if (IsWide())
        wide.resize(units);
    else
        narrow.resize(units);
    starts.resize(j + 1);
}

void TLineStore::TChunk::ToText()
{
    if (!IsPoints())
        return;
    std::string text;
    text.reserve(Units());
    std::vector<std::uint32_t> lineStarts;
    lineStarts.reserve(Lines());
    unsigned char made[24];
    for (std::uint32_t j = 0; j < Points(); ++j) {
        lineStarts.push_back(static_cast<std::uint32_t>(text.size()));
        text.append(reinterpret_cast<const char*>(made), PointText(xy[2 * j], xy[2 * j + 1], made));
    }
    lineStarts.push_back(static_cast<std::uint32_t>(text.size()));
    text += tail;
    narrow = std::move(text);
    starts = std::move(lineStarts);
    std::vector<std::int16_t>().swap(xy);
    std::string().swap(tail);
    pointUnits = 0;
    kind = TKind::Narrow;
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
            maxLength = std::max(maxLength, static_cast<std::uint32_t>(tail.size()));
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
    maxLength = std::max(maxLength, Units() - starts.back());
}

bool TLineStore::TChunk::PushPoint(std::int32_t x, std::int32_t y)
{
    if (!IsPoints() || !tail.empty() || !Fits16(x) || !Fits16(y))
        return false;
    if (Points() % kGroup == 0)
        starts.push_back(pointUnits);
    xy.push_back(static_cast<std::int16_t>(x));
    xy.push_back(static_cast<std::int16_t>(y));
    const std::uint32_t length = DecimalLength(x) + 1 + DecimalLength(y);
    pointUnits += length;
    maxLength = std::max(maxLength, length);
    return true;
}

void TLineStore::TChunk::BreakLine()
{
    if (IsPoints()) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        if (CanonicalPoint(tail, x, y)) {
            tail.clear();
            PushPoint(x, y);
            return;
        }
        ToText();
    }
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

void TLineStore::TChunk::Seal()
{
    narrow.shrink_to_fit();
    wide.shrink_to_fit();
    starts.shrink_to_fit();
    xy.shrink_to_fit();
}

namespace {

// Units [from, to) of line j of a chunk.
template <typename Chunk>
void CopyLine(const Chunk& chunk, std::uint32_t j, std::uint32_t from, std::uint32_t to, char16_t* out)
{
    if (!chunk.IsPoints()) {
        const std::uint32_t start = chunk.Start(j);
        chunk.CopyUnits(start + from, start + to, out);
        return;
    }
    const auto text = chunk.Text(j);
    for (std::uint32_t i = from; i < to; ++i)
        *out++ = text[i];
}

} // namespace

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
    const auto j = static_cast<std::uint32_t>(line - firstLine_[c]);
    const TChunk& chunk = chunks_[c];
    if (chunk.IsPoints())
        return j < chunk.Points() ? chunk.PointLength(j) : static_cast<std::uint32_t>(chunk.tail.size());
    return chunk.LineEnd(j) - chunk.starts[j];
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
    while (left > 0) {
        // The line's text at hand: a point's start would cost a walk along its group.
        const TLineText text = chunk(c).Text(j);
        const auto n = static_cast<std::uint32_t>(std::min<std::int64_t>(text.length - offset, left));
        if (text.wide)
            std::copy(text.wide + offset, text.wide + offset + n, out);
        else
            std::copy(text.narrow + offset, text.narrow + offset + n, out);
        out += n;
        left -= n;
        if (left == 0)
            break;
        *out++ = u'\n';
        --left;
        offset = 0;
        if (++j == chunk(c).Lines()) {
            ++c;
            j = 0;
        }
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
    const std::uint32_t length = DecimalLength(x) + 1 + DecimalLength(y);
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
    } else if (TChunk& last = chunks_.WriteBack(); last.IsPoints()) {
        const std::uint32_t j = last.Points() - 1;
        unsigned char text[24];
        const std::uint32_t length = PointText(last.xy[2 * j], last.xy[2 * j + 1], text);
        last.tail.assign(reinterpret_cast<const char*>(text), length);
        last.pointUnits -= length;
        last.xy.resize(2 * std::size_t(j));
        if (j % kGroup == 0)
            last.starts.pop_back();
        last.Seal();
    } else {
        last.starts.pop_back();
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
    TChunk& a = chunks_.Write(c);
    TChunk& b = chunks_.Write(c + 1);
    a.ToText();
    b.ToText();
    const std::uint32_t base = a.Units();
    if (b.IsWide() && !a.IsWide())
        a.Widen();
    if (a.IsWide()) {
        if (b.IsWide()) {
            a.wide += b.wide;
        } else {
            for (const char ch : b.narrow)
                a.wide.push_back(char16_t(static_cast<unsigned char>(ch)));
        }
    } else {
        a.narrow += b.narrow;
    }
    for (const std::uint32_t start : b.starts)
        a.starts.push_back(base + start);
    a.maxLength = std::max(a.maxLength, b.maxLength);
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
        for (std::uint32_t j = jt; j < last.Lines(); ++j) {
            const std::uint32_t s = j == jt ? tailFrom : 0;
            const std::uint32_t length = last.LineEnd(j) - last.Start(j);
            const std::size_t at = carry.size();
            carry.resize(at + (length - s));
            CopyLine(last, j, s, length, carry.data() + at);
            if (j + 1 < last.Lines())
                carry += u'\n';
        }
    }
    // A chunk a snapshot holds is left to it whole; the store takes only its head.
    if (chunks_.Shared(cf))
        chunks_.Put(cf, HeadOf(chunks_[cf], jf, headUnits));
    else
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
    return sizeof(TChunk) + 2 * sizeof(long) + chunk.narrow.capacity() + chunk.wide.capacity() * 2
        + chunk.starts.capacity() * 4 + chunk.xy.capacity() * 2
        + (chunk.tail.capacity() > 15 ? chunk.tail.capacity() : 0);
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

bool IsHighSurrogate(char16_t u)
{
    return u >= 0xD800 && u < 0xDC00;
}

bool IsSurrogate(char16_t u)
{
    return u >= 0xD800 && u < 0xE000;
}

// Bytes of UTF-16 units as UTF-8, as QString::toUtf8 makes them: a lone surrogate is '?'.
std::size_t WideUtf8Size(const char16_t* units, std::uint32_t n)
{
    std::size_t bytes = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const char16_t u = units[i];
        if (u < 0x80)
            bytes += 1;
        else if (u < 0x800)
            bytes += 2;
        else if (!IsSurrogate(u))
            bytes += 3;
        else if (IsHighSurrogate(u) && i + 1 < n && IsSurrogate(units[i + 1])
            && !IsHighSurrogate(units[i + 1]))
            bytes += 4, ++i;
        else
            bytes += 1;
    }
    return bytes;
}

char* WriteWideUtf8(const char16_t* units, std::uint32_t n, char* out)
{
    for (std::uint32_t i = 0; i < n; ++i) {
        const char32_t u = units[i];
        if (u < 0x80) {
            *out++ = char(u);
        } else if (u < 0x800) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
        } else if (!IsSurrogate(char16_t(u))) {
            *out++ = char(0xE0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        } else if (IsHighSurrogate(char16_t(u)) && i + 1 < n && IsSurrogate(units[i + 1])
            && !IsHighSurrogate(units[i + 1])) {
            const char32_t code = 0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00);
            *out++ = char(0xF0 | (code >> 18));
            *out++ = char(0x80 | ((code >> 12) & 0x3F));
            *out++ = char(0x80 | ((code >> 6) & 0x3F));
            *out++ = char(0x80 | (code & 0x3F));
        } else {
            *out++ = '?';
        }
    }
    return out;
}

std::size_t NarrowUtf8Size(const unsigned char* units, std::uint32_t n)
{
    return n + std::size_t(std::count_if(units, units + n, [](unsigned char u) { return u >= 0x80; }));
}

char* WriteNarrowUtf8(const unsigned char* units, std::uint32_t n, char* out)
{
    for (std::uint32_t i = 0; i < n; ++i) {
        const unsigned char u = units[i];
        if (u < 0x80) {
            *out++ = char(u);
        } else {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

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

// Line by line over the chunk's text, a point's made at the call: a formatter that knows how a
// chunk keeps its points may take this one's place.
std::size_t TLineStore::Utf8Size(
    const TChunk& chunk, std::uint32_t j, std::uint32_t offset, std::int64_t units)
{
    if (chunk.IsPoints()) {
        // Points' texts and their line breaks are ASCII, a byte a unit: only the last line, text,
        // may need more.
        const std::int64_t from = std::int64_t(chunk.Start(j)) + j + offset;
        const std::int64_t tail = std::int64_t(chunk.pointUnits) + chunk.Points();
        const std::int64_t end = from + units;
        if (end <= tail)
            return std::size_t(units);
        const std::int64_t first = std::max(from, tail) - tail;
        const auto n = static_cast<std::uint32_t>(end - tail - first);
        return std::size_t(units) - n
            + NarrowUtf8Size(reinterpret_cast<const unsigned char*>(chunk.tail.data()) + first, n);
    }
    std::size_t bytes = 0;
    for (std::int64_t left = units; left > 0; ++j, offset = 0) {
        const TLineText text = chunk.Text(j);
        const auto n = static_cast<std::uint32_t>(std::min<std::int64_t>(text.length - offset, left));
        bytes += text.wide ? WideUtf8Size(text.wide + offset, n) : NarrowUtf8Size(text.narrow + offset, n);
        left -= n;
        if (left == 0)
            break;
        ++bytes; // the line break
        --left;
    }
    return bytes;
}

char* TLineStore::WriteUtf8(
    const TChunk& chunk, std::uint32_t j, std::uint32_t offset, std::int64_t units, char* out)
{
    for (std::int64_t left = units; left > 0; ++j, offset = 0) {
        const TLineText text = chunk.Text(j);
        const auto n = static_cast<std::uint32_t>(std::min<std::int64_t>(text.length - offset, left));
        out = text.wide ? WriteWideUtf8(text.wide + offset, n, out)
                        : WriteNarrowUtf8(text.narrow + offset, n, out);
        left -= n;
        if (left == 0)
            break;
        *out++ = '\n';
        --left;
    }
    return out;
}

TLineStore::TChunk& TLineStore::TChunks::Write(std::size_t c)
{
    std::shared_ptr<TChunk>& item = items_[c];
    if (item.use_count() > 1)
        item = std::make_shared<TChunk>(*item);
    return *item;
}

void TLineStore::TChunks::Put(std::size_t c, TChunk chunk)
{
    items_[c] = std::make_shared<TChunk>(std::move(chunk));
}

TLineStore::TChunk TLineStore::HeadOf(const TChunk& chunk, std::uint32_t j, std::uint32_t head)
{
    TChunk kept;
    const auto append = [&kept](const TLineText& text, std::uint32_t n) {
        if (text.wide)
            kept.AppendUnits(std::u16string_view(text.wide, n));
        else
            kept.AppendUnits(std::string_view(reinterpret_cast<const char*>(text.narrow), n));
    };
    for (std::uint32_t k = 0; k < j; ++k) {
        const TLineText text = chunk.Text(k);
        append(text, text.length);
        kept.BreakLine();
    }
    append(chunk.Text(j), head);
    return kept;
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
    // Threads pay for a long stretch only; a client asks for a short one at a key's pace.
    const unsigned threads = size_ < (std::int64_t(1) << 20)
        ? 1
        : std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    ForEachParallel(pieces.size(), threads, [&](std::size_t k) {
        TPiece& piece = pieces[k];
        piece.bytes = Utf8Size(*chunks_[k], piece.place.j, piece.place.offset, piece.units);
    });
    std::size_t total = 0;
    for (TPiece& piece : pieces) {
        piece.at = total;
        total += piece.bytes;
    }
    char* out = allocate(total);
    ForEachParallel(pieces.size(), threads, [&](std::size_t k) {
        const TPiece& piece = pieces[k];
        [[maybe_unused]] const char* end = TLineStore::WriteUtf8(
            *chunks_[k], piece.place.j, piece.place.offset, piece.units, out + piece.at);
        assert(end == out + piece.at + piece.bytes);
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
