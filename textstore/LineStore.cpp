#include "textstore/LineStore.h"

#include "core/PointLog.h"

#include <algorithm>
#include <cassert>
#include <charconv>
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
    chunks_.clear();
    chunks_.emplace_back();
    chunks_.shrink_to_fit();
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

void TLineStore::Copy(std::int64_t from, std::int64_t to, char16_t* out) const
{
    assert(0 <= from && from <= to && to <= Size());
    if (from == to)
        return;
    const std::int64_t line = LineAt(from);
    std::size_t c = ChunkOfLine(line);
    auto j = static_cast<std::uint32_t>(line - firstLine_[c]);
    auto offset = static_cast<std::uint32_t>(from - LineStart(line));
    std::int64_t left = to - from;
    while (left > 0) {
        const TChunk& chunk = chunks_[c];
        // The line's text at hand: a point's start would cost a walk along its group.
        const TLineText text = chunk.Text(j);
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
        if (++j == chunk.Lines()) {
            ++c;
            j = 0;
        }
    }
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
        chunks_[c].AppendUnits(text.substr(
            pos, nl == std::basic_string_view<Unit>::npos ? std::basic_string_view<Unit>::npos : nl - pos));
        if (nl == std::basic_string_view<Unit>::npos)
            return c;
        pos = nl + 1;
        if (chunks_[c].Units() >= chunkUnits_) {
            // A full chunk keeps no spare capacity: only the last one grows.
            chunks_[c].Seal();
            chunks_.insert(chunks_.begin() + std::ptrdiff_t(c) + 1, TChunk {});
            ++c;
        } else {
            chunks_[c].BreakLine();
        }
    }
}

void TLineStore::StartChunk()
{
    TChunk& full = chunks_.back();
    full.Seal();
    const std::int64_t line = firstLine_.back() + full.Lines();
    const std::int64_t unit = firstUnit_.back() + full.Units() + full.Lines();
    chunks_.emplace_back();
    firstLine_.push_back(line);
    firstUnit_.push_back(unit);
}

void TLineStore::AppendLine(std::string_view latin1)
{
    TChunk& last = chunks_.back();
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
    TChunk& last = chunks_.back();
    const std::uint32_t length = DecimalLength(x) + 1 + DecimalLength(y);
    if (last.Units() + length < chunkUnits_ && last.PushPoint(x, y)) {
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
    TChunk& last = chunks_.back();
    if (last.Lines() == 1) {
        chunks_.pop_back();
    } else if (last.IsPoints()) {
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
    for (TChunk& chunk : other.chunks_)
        chunks_.push_back(std::move(chunk));
    other.Clear();
    Reindex(0);
}

void TLineStore::MergeSmall(std::size_t c)
{
    if (c + 1 >= chunks_.size())
        return;
    TChunk& a = chunks_[c];
    TChunk& b = chunks_[c + 1];
    if (std::uint64_t(a.Units()) + b.Units() > chunkUnits_ / 2)
        return;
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
    chunks_.erase(chunks_.begin() + std::ptrdiff_t(c) + 1);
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
    chunks_[cf].Cut(jf, headUnits);
    chunks_.erase(chunks_.begin() + std::ptrdiff_t(cf) + 1, chunks_.begin() + std::ptrdiff_t(ct) + 1);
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

std::size_t TLineStore::Bytes() const
{
    std::size_t bytes
        = chunks_.capacity() * sizeof(TChunk) + (firstLine_.capacity() + firstUnit_.capacity()) * 8;
    for (const TChunk& chunk : chunks_)
        bytes += chunk.narrow.capacity() + chunk.wide.capacity() * 2 + chunk.starts.capacity() * 4
            + chunk.xy.capacity() * 2 + (chunk.tail.capacity() > 15 ? chunk.tail.capacity() : 0);
    return bytes;
}

} // namespace twolink
