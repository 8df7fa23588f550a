#include "textstore/LineStore.h"

#include <algorithm>
#include <cassert>

namespace twolink {

namespace {

bool AllNarrow(std::u16string_view units)
{
    return std::all_of(units.begin(), units.end(), [](char16_t u) { return u <= 0xFF; });
}

} // namespace

TLineStore::TLineText TLineStore::TChunk::Text(std::uint32_t j) const
{
    TLineText text;
    const std::uint32_t start = starts[j];
    text.length = LineEnd(j) - start;
    if (IsWide())
        text.wide = wide.data() + start;
    else
        text.narrow = reinterpret_cast<const unsigned char*>(narrow.data()) + start;
    return text;
}

void TLineStore::TChunk::Truncate(std::uint32_t units)
{
    if (IsWide())
        wide.resize(units);
    else
        narrow.resize(units);
}

void TLineStore::TChunk::Widen()
{
    wide.reserve(narrow.size() + 64);
    for (const char c : narrow)
        wide.push_back(char16_t(static_cast<unsigned char>(c)));
    std::string().swap(narrow);
    isWide = true;
}

void TLineStore::TChunk::AppendUnits(std::u16string_view units)
{
    if (!IsWide() && !AllNarrow(units))
        Widen();
    if (IsWide()) {
        wide.append(units);
    } else {
        const std::size_t at = narrow.size();
        narrow.resize(at + units.size());
        char* out = narrow.data() + at;
        for (const char16_t u : units)
            *out++ = static_cast<char>(static_cast<unsigned char>(u));
    }
    maxLength = std::max(maxLength, Units() - starts.back());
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

TLineStore::TLineStore(std::uint32_t chunkUnits)
    : chunkUnits_(std::max<std::uint32_t>(chunkUnits, 1))
{
    Clear();
}

void TLineStore::Clear()
{
    chunks_.clear();
    chunks_.emplace_back();
    chunks_.back().starts.push_back(0);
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
    return firstUnit_[c] + chunks_[c].starts[j] + j;
}

std::uint32_t TLineStore::LineLength(std::int64_t line) const
{
    const std::size_t c = ChunkOfLine(line);
    const auto j = static_cast<std::uint32_t>(line - firstLine_[c]);
    return chunks_[c].LineEnd(j) - chunks_[c].starts[j];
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
    if (position >= firstUnit_.back() + last.starts.back() + last.Lines() - 1)
        return lineCount_ - 1;
    const std::size_t c = ChunkOfPosition(position);
    const TChunk& chunk = chunks_[c];
    const std::int64_t rel = position - firstUnit_[c];
    // Line j starts at starts[j] + j within the chunk: its units, then one break per line before.
    std::uint32_t lo = 0;
    std::uint32_t hi = chunk.Lines();
    while (hi - lo > 1) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (std::int64_t(chunk.starts[mid]) + mid <= rel)
            lo = mid;
        else
            hi = mid;
    }
    return firstLine_[c] + lo;
}

void TLineStore::Copy(std::int64_t from, std::int64_t to, char16_t* out) const
{
    assert(0 <= from && from <= to && to <= Size());
    if (from == to)
        return;
    const std::int64_t line = LineAt(from);
    std::size_t c = ChunkOfLine(line);
    auto j = static_cast<std::uint32_t>(line - firstLine_[c]);
    std::uint32_t offset = static_cast<std::uint32_t>(from - LineStart(line));
    std::int64_t left = to - from;
    while (left > 0) {
        const TChunk& chunk = chunks_[c];
        const std::uint32_t begin = chunk.starts[j] + offset;
        const auto n = static_cast<std::uint32_t>(std::min<std::int64_t>(chunk.LineEnd(j) - begin, left));
        chunk.CopyUnits(begin, begin + n, out);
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

std::size_t TLineStore::AppendAt(std::size_t c, std::u16string_view text)
{
    std::size_t pos = 0;
    for (;;) {
        const std::size_t nl = text.find(u'\n', pos);
        chunks_[c].AppendUnits(
            text.substr(pos, nl == std::u16string_view::npos ? std::u16string_view::npos : nl - pos));
        if (nl == std::u16string_view::npos)
            return c;
        pos = nl + 1;
        if (chunks_[c].Units() >= chunkUnits_) {
            // A full chunk keeps no spare capacity: only the last one grows.
            TChunk& full = chunks_[c];
            full.narrow.shrink_to_fit();
            full.wide.shrink_to_fit();
            full.starts.shrink_to_fit();
            chunks_.insert(chunks_.begin() + std::ptrdiff_t(c) + 1, TChunk {});
            ++c;
            chunks_[c].starts.push_back(0);
        } else {
            chunks_[c].starts.push_back(chunks_[c].Units());
        }
    }
}

void TLineStore::MergeSmall(std::size_t c)
{
    if (c + 1 >= chunks_.size())
        return;
    TChunk& a = chunks_[c];
    TChunk& b = chunks_[c + 1];
    if (std::uint64_t(a.Units()) + b.Units() > chunkUnits_ / 2)
        return;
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
        const std::uint32_t begin = last.starts[jt] + tailFrom;
        carry.resize(std::size_t(last.Units() - begin) + (last.Lines() - 1 - jt));
        char16_t* out = carry.data();
        for (std::uint32_t j = jt; j < last.Lines(); ++j) {
            const std::uint32_t s = j == jt ? begin : last.starts[j];
            last.CopyUnits(s, last.LineEnd(j), out);
            out += last.LineEnd(j) - s;
            if (j + 1 < last.Lines())
                *out++ = u'\n';
        }
    }
    TChunk& first = chunks_[cf];
    first.Truncate(first.starts[jf] + headUnits);
    first.starts.resize(jf + 1);
    chunks_.erase(chunks_.begin() + std::ptrdiff_t(cf) + 1, chunks_.begin() + std::ptrdiff_t(ct) + 1);
    std::size_t c = AppendAt(cf, text);
    c = AppendAt(c, carry);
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
        bytes += chunk.narrow.capacity() + chunk.wide.capacity() * 2 + chunk.starts.capacity() * 4;
    return bytes;
}

} // namespace twolink
