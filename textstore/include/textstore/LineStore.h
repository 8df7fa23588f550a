#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <algorithm>
#include <string_view>
#include <vector>

namespace twolink {

// Plain text kept as lines, compact enough for tens of millions of them.
//
// Positions count UTF-16 code units, as a QString does, and each line break counts one; the text
// is its lines joined by '\n', so it always holds at least one (possibly empty) line. The lines
// sit in chunks of about a megabyte: a chunk whose text is all Latin-1 keeps one byte a unit,
// any other two, and every line start is 32 bits, so a short line costs its length plus 4 bytes.
// An edit rewrites at most the chunks it touches; finding a line or a position is a binary search
// over the chunks and then within one.
//
// A line that is a point as the program logs it ("x,y": no plus sign, no leading zero, "-0" never)
// with both numbers in 16 bits is kept as those two numbers while the whole chunk holds only such
// lines, and its text made when asked for: a long drag's log costs about 4 bytes a line. Any
// other line turns its chunk into text, unit for unit the same.
//
// Any unit is kept as given: NUL, control characters and lone surrogates included. Only '\n'
// separates lines.
//
// A snapshot of a stretch shares the chunks it covers with the store: the store copies a chunk
// only when it is about to change one a snapshot still holds, so a snapshot costs nothing until
// then, and an edit after it costs the chunk it touches.
class TLineStore
{
    struct TChunk;

public:
    // A line's units where they are kept; valid until the next change.
    struct TLineText
    {
        const unsigned char* narrow = nullptr; // Latin-1, one byte a unit, when not null
        const char16_t* wide = nullptr; // otherwise UTF-16
        std::uint32_t length = 0;
        char16_t operator[](std::uint32_t i) const { return narrow ? char16_t(narrow[i]) : wide[i]; }

        TLineText() = default;
        TLineText(const TLineText& other) { *this = other; }
        TLineText& operator=(const TLineText& other)
        {
            narrow = other.narrow;
            wide = other.wide;
            length = other.length;
            if (other.narrow == other.made) {
                std::copy(other.made, other.made + length, made);
                narrow = made;
            }
            return *this;
        }
        // The text of a line kept as a point, which `narrow` then points to.
        unsigned char made[24] {};
    };

    // An edit replaced lines [firstLine, firstLine + removedLines) of the old text with lines
    // [firstLine, firstLine + insertedLines) of the new one; both counts are at least 1.
    struct TChange
    {
        std::int64_t firstLine = 0;
        std::int64_t removedLines = 1;
        std::int64_t insertedLines = 1;
    };

    // A chunk takes new lines until it holds `chunkUnits` units; one longer line has a chunk of
    // its own.
    explicit TLineStore(std::uint32_t chunkUnits = 1u << 20);

    std::int64_t LineCount() const { return lineCount_; }
    // Units in the text, line breaks included.
    std::int64_t Size() const { return units_ + lineCount_ - 1; }

    // ASSUMPTION for the line queries: 0 <= line < LineCount().
    std::int64_t LineStart(std::int64_t line) const;
    std::uint32_t LineLength(std::int64_t line) const;
    TLineText Line(std::int64_t line) const;
    std::u16string LineString(std::int64_t line) const;
    // The line that holds `position` (0 <= position <= Size()); a line break belongs to the line
    // it ends.
    std::int64_t LineAt(std::int64_t position) const;

    // Copies units [from, to) to `out`, which has room for to - from units.
    // ASSUMPTION: 0 <= from <= to <= Size().
    void Copy(std::int64_t from, std::int64_t to, char16_t* out) const;
    std::u16string Text(std::int64_t from, std::int64_t to) const;

    // Replaces units [from, to) with `text`, clamped to the text.
    TChange Replace(std::int64_t from, std::int64_t to, std::u16string_view text);
    TChange Append(std::u16string_view text) { return Replace(Size(), Size(), text); }
    void Clear();

    // Appends to the open last line and ends it, as Append(line + "\n") would, without the
    // general edit's costs: for building a long text line by line. AppendPointLine appends the
    // line that PointLogLine(x, y) gives.
    void AppendLine(std::string_view latin1);
    void AppendPointLine(std::int32_t x, std::int32_t y);
    // Appends other's text, taking its chunks as they are: for a text built in pieces at once.
    // ASSUMPTION: this text is empty or ends in a line break.
    void AppendLines(TLineStore&& other);

    // Heap bytes the store holds, capacity included.
    std::size_t Bytes() const;

    // Units [from, to) as they are now, for as long as the snapshot is kept, whatever the store
    // does meanwhile, the store's own end included.
    class TSnapshot
    {
    public:
        TSnapshot() = default;
        std::int64_t Size() const { return size_; }
        // Copies units [from, to) of the stretch to `out`, which has room for to - from units.
        // ASSUMPTION: 0 <= from <= to <= Size().
        void Copy(std::int64_t from, std::int64_t to, char16_t* out) const;
        // The stretch as UTF-8, a lone surrogate as '?': `allocate(n)` is asked once for room
        // for all n bytes, which are then written there. Large stretches are written by several
        // threads at once.
        void WriteUtf8(const std::function<char*(std::size_t)>& allocate) const;
        // Heap bytes the snapshot alone keeps: its chunks that no store or other snapshot holds.
        std::size_t Bytes() const;

    private:
        friend class TLineStore;
        // A line of the stretch: its chunk's index in `chunks_`, the line in that chunk, and a
        // unit of the line.
        struct TPlace
        {
            std::size_t c = 0;
            std::uint32_t j = 0;
            std::uint32_t offset = 0;
        };
        TPlace PlaceOf(std::int64_t position) const;

        std::vector<std::shared_ptr<const TChunk>> chunks_;
        std::vector<std::int64_t> firstUnit_; // per chunk, line breaks counted, the first at 0
        std::int64_t from_ = 0; // the stretch's first unit in the first chunk
        std::int64_t size_ = 0;
    };
    // ASSUMPTION: 0 <= from <= to <= Size().
    TSnapshot Snapshot(std::int64_t from, std::int64_t to) const;
    // Chunks the store holds that a snapshot holds too.
    std::size_t SharedChunks() const;

    // Calls visit(line, TLineText) for every line, but the points a chunk keeps as numbers when
    // `skipPoints`: a caller that knows every point's text fits a row skips a log of points
    // without making its texts. A point's text is at most kLongestPoint units of "0123456789,-".
    static constexpr std::uint32_t kLongestPoint = 13; // "-32768,-32768"
    template <typename Visit> void ForEachLine(bool skipPoints, Visit visit) const
    {
        for (std::size_t c = 0; c < chunks_.size(); ++c) {
            const TChunk& chunk = chunks_[c];
            const std::uint32_t first = skipPoints && chunk.IsPoints() ? chunk.Points() : 0;
            for (std::uint32_t j = first; j < chunk.Lines(); ++j)
                visit(firstLine_[c] + j, chunk.Text(j));
        }
    }

private:
    static constexpr std::uint32_t kGroup = 64; // points a kept start covers

    struct TChunk
    {
        enum class TKind : std::uint8_t { Points, Narrow, Wide };
        std::string narrow;
        std::u16string wide; // used instead of `narrow` once a unit above 0xFF arrives
        // Narrow and Wide: each line's first unit; never empty. Points: the first unit of every
        // kGroup-th point.
        std::vector<std::uint32_t> starts;
        std::vector<std::int16_t> xy; // Points: x and y of each line but the last
        std::string tail; // Points: the last line, always text
        std::uint32_t pointUnits = 0; // Points: the units of all points' texts
        std::uint32_t maxLength = 0; // no line is longer
        TKind kind = TKind::Points;

        bool IsWide() const { return kind == TKind::Wide; }
        bool IsPoints() const { return kind == TKind::Points; }
        std::uint32_t Points() const { return static_cast<std::uint32_t>(xy.size() / 2); }
        std::uint32_t Units() const
        {
            switch (kind) {
            case TKind::Points: return pointUnits + static_cast<std::uint32_t>(tail.size());
            case TKind::Narrow: return static_cast<std::uint32_t>(narrow.size());
            case TKind::Wide: break;
            }
            return static_cast<std::uint32_t>(wide.size());
        }
        std::uint32_t Lines() const
        {
            return IsPoints() ? Points() + 1 : static_cast<std::uint32_t>(starts.size());
        }
        std::uint32_t Start(std::uint32_t j) const;
        std::uint32_t LineEnd(std::uint32_t j) const
        {
            if (!IsPoints())
                return j + 1 < Lines() ? starts[j + 1] : Units();
            return j < Points() ? Start(j) + PointLength(j) : Units();
        }
        std::uint32_t PointLength(std::uint32_t j) const;
        // The line that holds unit `rel` of the chunk, its line breaks counted.
        std::uint32_t LineOfUnit(std::int64_t rel) const;
        TLineText Text(std::uint32_t j) const;
        // Keeps lines [0, j) and the first `head` units of line j.
        void Cut(std::uint32_t j, std::uint32_t head);
        void ToText();
        void Widen();
        template <typename Unit> void AppendUnits(std::basic_string_view<Unit> units);
        void BreakLine();
        bool PushPoint(std::int32_t x, std::int32_t y);
        void CopyUnits(std::uint32_t from, std::uint32_t to, char16_t* out) const;
        void Seal();
    };

    // The chunks, each shared with the snapshots taken of it until the store changes it: reading
    // one is plain, changing one goes through Write.
    class TChunks
    {
    public:
        std::size_t size() const { return items_.size(); }
        std::size_t capacity() const { return items_.capacity(); }
        const TChunk& operator[](std::size_t c) const { return *items_[c]; }
        const TChunk& back() const { return *items_.back(); }
        // Chunk c, to change: copied first while a snapshot holds it.
        TChunk& Write(std::size_t c);
        TChunk& WriteBack() { return Write(items_.size() - 1); }
        std::shared_ptr<const TChunk> Share(std::size_t c) const { return items_[c]; }
        bool Shared(std::size_t c) const { return items_[c].use_count() > 1; }
        // Chunk c becomes `chunk`; a snapshot holding the old one keeps it.
        void Put(std::size_t c, TChunk chunk);
        void Insert(std::size_t at, TChunk chunk);
        void Append(TChunk chunk) { Insert(items_.size(), std::move(chunk)); }
        // Takes other's chunks as they are, shared or not.
        void Append(TChunks&& other);
        void Erase(std::size_t from, std::size_t to);
        void PopBack() { items_.pop_back(); }
        // Just one empty chunk.
        void Reset();

    private:
        std::vector<std::shared_ptr<TChunk>> items_;
    };

    // Copies `left` units from line j of chunk c on, unit `offset` of it first, to `out`;
    // chunk(c) gives chunk c.
    template <typename Chunks>
    static void CopyFrom(const Chunks& chunk, std::size_t c, std::uint32_t j, std::uint32_t offset,
        std::int64_t left, char16_t* out);

    static std::size_t ChunkBytes(const TChunk& chunk);
    // Lines [0, j) of a chunk and the first `head` units of line j, as a chunk of their own: what
    // Cut would keep, made without copying the rest.
    static TChunk HeadOf(const TChunk& chunk, std::uint32_t j, std::uint32_t head);
    // `units` units of a chunk, line breaks counted, from unit `offset` of line j on, as UTF-8:
    // how many bytes, and the bytes written to `out`, which returns past them.
    static std::size_t Utf8Size(
        const TChunk& chunk, std::uint32_t j, std::uint32_t offset, std::int64_t units);
    static char* WriteUtf8(
        const TChunk& chunk, std::uint32_t j, std::uint32_t offset, std::int64_t units, char* out);

    std::size_t ChunkOfLine(std::int64_t line) const;
    std::size_t ChunkOfPosition(std::int64_t position) const;
    // Appends text to the open last line of chunk `c`, starting chunks after it when one fills;
    // returns the index of the last chunk written.
    template <typename Unit> std::size_t AppendAt(std::size_t c, std::basic_string_view<Unit> text);
    // Starts a new chunk after the last one, which is full; the caller reindexes.
    void StartChunk();
    void MergeSmall(std::size_t c);
    void Reindex(std::size_t from);

    TChunks chunks_;
    std::vector<std::int64_t> firstLine_; // per chunk
    std::vector<std::int64_t> firstUnit_; // per chunk, line breaks counted
    std::uint32_t chunkUnits_;
    std::int64_t lineCount_ = 1;
    std::int64_t units_ = 0; // line breaks not counted
};

} // namespace twolink
