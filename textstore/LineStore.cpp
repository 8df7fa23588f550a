/*
 * Edits the store and finds lines and positions in it. The text is a list of chunks of whole
 * lines, and two indexes give each chunk's first line and first position, where a break counts as
 * one position. Lookups search an index and then ask the chunk. Appends work on the last chunk and
 * extend the indexes as chunks start, while edits that rework the list must call Reindex before
 * the next lookup.
 */
#include "Chunk.h"

#include <cassert>

namespace twolink {

using namespace detail;

// At least 1, as with a limit of 0 even an empty chunk would count as full.
TLineStore::TLineStore(std::uint32_t chunkUnits)
    : chunkUnits_(std::max<std::uint32_t>(chunkUnits, 1))
{
    Clear();
}

// An empty store is one chunk with one empty line, never no chunk: the lookups and every use of
// the last chunk rely on it.
void TLineStore::Clear()
{
    chunks_.Reset();
    firstLine_.assign(1, 0);
    firstUnit_.assign(1, 0);
    lineCount_ = 1;
    units_ = 0;
}

void TLineStore::Seal()
{
    chunks_.WriteBack().Seal();
}

std::size_t TLineStore::ChunkOfLine(std::int64_t line) const
{
    assert(line >= 0 && line < lineCount_);
    return static_cast<std::size_t>(
               std::upper_bound(firstLine_.begin(), firstLine_.end(), line) - firstLine_.begin())
        - 1;
}

// The break after a chunk's last line belongs to that chunk, as the next one starts a position
// later. Size() itself falls in the last chunk.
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
    // Start counts units without breaks, so the j breaks before the line in its chunk are added.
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

// Adds text to the last line of chunk c, inserting new chunks after it as they fill, and returns
// the chunk with the last line. Indexes and counts are left stale for the caller to rebuild.
template <typename Unit> std::size_t TLineStore::AppendAt(std::size_t c, std::basic_string_view<Unit> text)
{
    std::size_t pos = 0;
    for (;;) {
        const std::size_t nl = text.find(Unit('\n'), pos);
        TChunk& chunk = chunks_.Write(c);
        chunk.AppendUnits(text.substr(
            pos, nl == std::basic_string_view<Unit>::npos ? std::basic_string_view<Unit>::npos : nl - pos));
        // What follows the final break, even if empty, is the last line: "a\n" leaves an empty
        // one.
        if (nl == std::basic_string_view<Unit>::npos)
            return c;
        pos = nl + 1;
        // Tested only at a break, so chunks hold whole lines and a long line may take one past the
        // limit.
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

// Ends the store's last line with this text and leaves a new empty one after it, in this chunk or
// a new one. The text must hold no break, as the line count grows by just one.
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
    // PointLength is right for 16-bit numbers only.
    const std::uint32_t length
        = Fits16(x) && Fits16(y) ? PointLength(x, y) : DecimalLength(x) + 1 + DecimalLength(y);
    // Strictly below the limit: with a limit of 100 and 95 units, "12,34" would fill the chunk, so
    // it goes to AppendLine, which starts the next. The test comes first so that WriteBack is not
    // called in vain.
    if (last.Units() + length < chunkUnits_ && chunks_.WriteBack().PushPoint(x, y)) {
        ++lineCount_;
        units_ += length;
        return;
    }
    unsigned char text[24];
    AppendLine(std::string_view(reinterpret_cast<const char*>(text), PointText(x, y, text)));
}

void TLineStore::AppendPoints(const std::int32_t* xy, std::size_t n)
{
    while (n > 0) {
        TChunk& last = chunks_.WriteBack();
        // The difference after the push gives the units added without measuring each point again.
        const std::uint32_t before = last.entryUnits;
        const std::size_t taken = last.PushPoints(xy, n, chunkUnits_);
        lineCount_ += std::int64_t(taken);
        units_ += last.entryUnits - before;
        xy += 2 * taken;
        n -= taken;
        // The point the chunk did not take: a chunk's last line, a line kept as text, or one
        // after text.
        if (n > 0) {
            // Takes one point by the slower way, so each round makes progress even where the chunk
            // took none.
            AppendPointLine(xy[0], xy[1]);
            xy += 2;
            --n;
        }
    }
}

// Moves other's chunks to the end of this store without copying their text, and leaves other empty
// but usable. This store must end in an empty line, whose place other's first line takes.
void TLineStore::AppendLines(TLineStore&& other)
{
    assert(LineLength(LineCount() - 1) == 0);
    if (other.Size() == 0)
        return;
    // The last chunk keeps no room reserved for a whole chunk's lines (ReserveFor): it grows
    // again as lines come.
    if (Size() == 0) {
        chunks_ = std::move(other.chunks_);
        chunks_.WriteBack().Seal();
        Reindex(0);
        other.Clear();
        return;
    }
    // The empty line after the final break goes: the break becomes the end of this last chunk,
    // and other's first line starts the next one.
    if (chunks_.back().Lines() == 1) {
        // Another chunk is left before this one: a store of a single empty line has size 0 and was
        // handled above.
        chunks_.PopBack();
    } else {
        TChunk& last = chunks_.WriteBack();
        last.DropLastLine();
        last.Seal();
    }
    chunks_.Append(std::move(other.chunks_));
    chunks_.WriteBack().Seal();
    // The append leaves other's list without any chunk; Clear gives it its empty one again.
    other.Clear();
    Reindex(0);
}

// Joins chunk c with the next if together they fill at most half the limit, which leaves the
// result room to grow: with a limit of 1000, 200 and 300 units join, 200 and 301 do not. The
// caller must reindex.
void TLineStore::MergeSmall(std::size_t c)
{
    if (c + 1 >= chunks_.size())
        return;
    if (std::uint64_t(chunks_[c].Units()) + chunks_[c + 1].Units() > chunkUnits_ / 2)
        return;
    chunks_.Write(c).Join(chunks_[c + 1]);
    chunks_.Erase(c + 1, c + 2);
}

// Rebuilds the indexes from the given chunk on, each entry from the one before it, so earlier
// entries must still be right.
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
    // firstUnit_ includes one break for each line before the last chunk, and firstLine_ is the
    // number of those, so they come off.
    units_ = firstUnit_.back() + last.Units() - firstLine_.back();
}

TLineStore::TChange TLineStore::Replace(std::int64_t from, std::int64_t to, std::u16string_view text)
{
    // A range outside the text is pulled into it, and a reversed one becomes empty at from.
    from = std::clamp<std::int64_t>(from, 0, Size());
    to = std::clamp<std::int64_t>(to, from, Size());
    // All places are worked out before any chunk changes, as the indexes are stale from the cut
    // until Reindex.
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
        // The chunk's positions less those before to: 3 lines with 10 units starting at 100 make
        // 12, so a to of 105 carries 7. Taken before the cut, which may hit the same chunk.
        carry.resize(std::size_t(std::int64_t(last.Units()) + last.Lines() - 1 - (to - firstUnit_[ct])));
        if (!carry.empty())
            last.CopyFrom(jt, tailFrom, carry.size(), carry.data());
    }
    chunks_.Write(cf).Cut(jf, headUnits);
    chunks_.Erase(cf + 1, ct + 1);
    std::size_t c = AppendAt(cf, text);
    // Goes on in the line where the new text ended, so the two join without a break.
    c = AppendAt(c, std::u16string_view(carry));
    // The later pair first: a merge at cf - 1 would shift the index c.
    MergeSmall(c);
    if (cf > 0)
        MergeSmall(cf - 1);
    Reindex(cf > 0 ? cf - 1 : 0);

    TChange change;
    change.firstLine = lf;
    // The line an edit starts in counts on both sides: inserting "a\nb" inside a line removes 1
    // and inserts 2.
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

// A chunk also held elsewhere, as by a snapshot, is replaced with a copy of its own before it is
// changed; the other holder keeps the old one.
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

} // namespace twolink
