#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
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
// with both numbers in 16 bits is kept as a code of a few bits, and its text made when asked for:
// a step to a neighbouring pixel (what the tracers and the band write) costs 4 bits, a jump to
// another point 12 to 36 bits by its distance. Other Latin-1 lines in such a chunk are kept as text
// beside the codes, so a log with a few of them stays compact; a chunk turns to plain text once
// most of its lines are not points.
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
    // Gives back the room the last chunk keeps for lines to come; appending still works after.
    void Seal();

    // Appends to the open last line and ends it, as Append(line + "\n") would, without the
    // general edit's costs: for building a long text line by line. AppendPointLine appends the
    // line that PointLogLine(x, y) gives.
    void AppendLine(std::string_view latin1);
    void AppendPointLine(std::int32_t x, std::int32_t y);
    // Appends n lines as n calls AppendPointLine(xy[2 * i], xy[2 * i + 1]) would, at a fraction
    // of their cost: for a long log read at once.
    void AppendPoints(const std::int32_t* xy, std::size_t n);
    // Appends other's text, taking its chunks as they are, their spare room given back: for a
    // text built in pieces at once.
    // ASSUMPTION: this text is empty or ends in a line break.
    void AppendLines(TLineStore&& other);

    // Heap bytes the store holds, capacity included.
    std::size_t Bytes() const;

    // Units [from, to) as UTF-8, as QString::toUtf8 makes them: a surrogate pair in 4 bytes, a lone
    // surrogate as '?'. Utf8Size gives the byte count, CopyUtf8 writes them to `out` (which has room
    // for Utf8Size(from, to) bytes) and returns the count; point lines are formatted straight from
    // their codes.
    // ASSUMPTION: 0 <= from <= to <= Size().
    std::size_t Utf8Size(std::int64_t from, std::int64_t to) const;
    std::size_t CopyUtf8(std::int64_t from, std::int64_t to, char* out) const;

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
        ForEachLine(0, lineCount_, skipPoints, visit);
    }
    // The same for lines [first, first + count), in order.
    // ASSUMPTION: 0 <= first <= first + count <= LineCount().
    template <typename Visit>
    void ForEachLine(std::int64_t first, std::int64_t count, bool skipPoints, Visit visit) const
    {
        if (count <= 0)
            return;
        const std::int64_t end = first + count;
        for (std::size_t c = ChunkOfLine(first); c < chunks_.size() && firstLine_[c] < end; ++c) {
            const TChunk& chunk = chunks_[c];
            const std::int64_t base = firstLine_[c];
            const auto from = static_cast<std::uint32_t>(std::max<std::int64_t>(first - base, 0));
            const auto to = static_cast<std::uint32_t>(std::min<std::int64_t>(end - base, chunk.Lines()));
            if (skipPoints && chunk.IsPoints()) {
                for (const auto& e : chunk.exceptions)
                    if (e.line >= from && e.line < to)
                        visit(base + e.line,
                            chunk.ExceptionText(static_cast<std::uint32_t>(&e - chunk.exceptions.data())));
                if (chunk.entries >= from && chunk.entries < to)
                    visit(base + chunk.entries, chunk.Text(chunk.entries));
                continue;
            }
            TChunk::TCursor at = chunk.Seek(from);
            for (std::uint32_t j = from; j < to; ++j)
                visit(base + j, chunk.Take(at));
        }
    }

private:
    static constexpr std::uint32_t kGroup = 32; // lines a kept start covers

    struct TChunk
    {
        enum class TKind : std::uint8_t { Points, Narrow, Wide };
        // Points: where a group of kGroup lines starts, so a line is found by decoding at most a
        // group from there.
        struct TGroup
        {
            std::uint32_t units = 0; // the units of the lines before it
            std::uint32_t bit = 0; // its first code
            std::int16_t x = 0; // the point a step from its first code starts at
            std::int16_t y = 0;
        };
        // Points: a line kept as text among the codes.
        struct TException
        {
            std::uint32_t line = 0;
            std::uint32_t offset = 0; // in exceptionText
        };
        // A place between two lines of a points chunk, for walking its lines in order.
        struct TCursor
        {
            std::uint32_t line = 0;
            std::uint32_t unit = 0; // the line's first unit in the chunk
            std::uint32_t bit = 0; // its code
            std::uint32_t exception = 0; // exceptions before it
            std::int32_t x = 0; // the point before it
            std::int32_t y = 0;
        };
        // One line's code, decoded.
        struct TEntry
        {
            bool exception = false;
            std::int32_t x = 0;
            std::int32_t y = 0;
            std::uint32_t length = 0;
            std::uint32_t bits = 0;
        };

        std::string narrow;
        std::u16string wide; // used instead of `narrow` once a unit above 0xFF arrives
        std::vector<std::uint32_t> starts; // Narrow and Wide: each line's first unit; never empty
        // Points: each line but the last as a code, the codes packed from bit 0 of word 0 on, and
        // a word of zeros after the last code, so that a read never passes the end.
        std::vector<std::uint64_t> code;
        std::vector<TGroup> groups;
        std::vector<TException> exceptions; // by line
        std::string exceptionText;
        std::string tail; // Points: the last line, always text
        std::uint32_t entries = 0; // Points: lines but the last
        std::uint32_t entryUnits = 0; // Points: their units
        std::uint32_t codeBits = 0;
        std::int16_t lastX = 0; // Points: the last point coded
        std::int16_t lastY = 0;
        TKind kind = TKind::Points;

        bool IsWide() const { return kind == TKind::Wide; }
        bool IsPoints() const { return kind == TKind::Points; }
        std::uint32_t Units() const
        {
            switch (kind) {
            case TKind::Points:
                return entryUnits + static_cast<std::uint32_t>(tail.size());
            case TKind::Narrow:
                return static_cast<std::uint32_t>(narrow.size());
            case TKind::Wide:
                break;
            }
            return static_cast<std::uint32_t>(wide.size());
        }
        std::uint32_t Lines() const
        {
            return IsPoints() ? entries + 1 : static_cast<std::uint32_t>(starts.size());
        }
        std::uint32_t Start(std::uint32_t j) const;
        std::uint32_t LineLength(std::uint32_t j) const;
        // The line that holds unit `rel` of the chunk, its line breaks counted.
        std::uint32_t LineOfUnit(std::int64_t rel) const;
        TLineText Text(std::uint32_t j) const;
        TLineText ExceptionText(std::uint32_t k) const;

        // Walking the lines in order: a cursor at line j, the text of the line there, and on to
        // the next. For text chunks the cursor only counts lines.
        TCursor Seek(std::uint32_t j) const;
        TEntry Decode(const TCursor& at) const;
        void Advance(TCursor& at) const;
        TLineText Text(const TCursor& at) const;
        // The text of the line at `at`, which then moves on to the next: one decoding for both.
        TLineText Take(TCursor& at) const;

        // Keeps lines [0, j) and the first `head` units of line j.
        void Cut(std::uint32_t j, std::uint32_t head);
        // Narrow: whether lines [0, j), appended afresh, would turn a chunk of points to text.
        bool KeptLinesTipToText(std::uint32_t j) const;
        // Drops the last line, which is empty; the one before becomes the open last line.
        void DropLastLine();
        // Appends `next`'s lines after this chunk's last line.
        void Join(const TChunk& next);
        void ToText();
        void Widen();
        template <typename Unit> void AppendUnits(std::basic_string_view<Unit> units);
        void BreakLine();
        bool PushPoint(std::int32_t x, std::int32_t y);
        // Codes points from xy on, as PushPoint does, while each fits 16 bits and the chunk stays
        // below `unitLimit` units; returns how many it took.
        std::size_t PushPoints(const std::int32_t* xy, std::size_t n, std::uint32_t unitLimit);
        // Room for the codes and groups of n more points in a chunk that fills up to `unitLimit`.
        void ReserveFor(std::size_t n, std::uint32_t unitLimit);
        void PushException(std::string_view text);
        void PushCode(std::uint64_t bits, std::uint32_t count);
        void CopyUnits(std::uint32_t from, std::uint32_t to, char16_t* out) const;
        // Units [from, to) of lines from j on, through line breaks, to out; what Copy does in one
        // chunk. Returns the units written.
        std::size_t CopyFrom(std::uint32_t j, std::uint32_t offset, std::size_t count, char16_t* out) const;
        // The same as UTF-8, consuming `count` units; only counted where out is null. Returns the
        // bytes.
        std::size_t Utf8From(std::uint32_t j, std::uint32_t offset, std::size_t& count, char* out) const;
        // Writes the point lines from `at` on, each with its line break, to out + bytes while
        // `count` leaves room for the longest and 3 bytes more, consuming `count`; stops at an
        // exception or the last line. Returns the bytes now written.
        std::size_t PutPointLines(TCursor& at, std::size_t& count, char* out, std::size_t bytes) const;
        std::size_t Bytes() const;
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
    // The same as UTF-8, only counted where out is null; returns the bytes.
    template <typename Chunks>
    static std::size_t Utf8From(const Chunks& chunk, std::size_t c, std::uint32_t j, std::uint32_t offset,
        std::int64_t units, char* out);

    static std::size_t ChunkBytes(const TChunk& chunk);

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
