/*
 * Copies stretches of text out as UTF-16 units or UTF-8 bytes, from the live store or from a
 * snapshot that shares its chunks. A position counts units, with one more for each line break; it
 * is resolved to a chunk, a line in it and an offset in that line. The chunk's own loop then runs
 * until the count is spent or its lines end. The break after a chunk's last line is written by the
 * loops that go from chunk to chunk, which store and snapshot share. With a null output the UTF-8
 * path only counts, and a snapshot uses that to lay out one buffer that several threads fill.
 */
#include "Chunk.h"

#include <atomic>
#include <bit>
#include <cassert>
#include <cstring>
#include <thread>

namespace twolink {

using namespace detail;

namespace {

// UTF-8 of Latin-1 units; only counted where out is null.
std::size_t Latin1ToUtf8(const unsigned char* in, std::size_t n, char* out)
{
    // A unit from 0x80 up takes two bytes and any other takes one, so the count is n plus the
    // number of high units.
    if (!out)
        return n
            + static_cast<std::size_t>(std::count_if(in, in + n, [](unsigned char c) { return c >= 0x80; }));
    char* p = out;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = in[i];
        // For example 0xE9 becomes 0xC3 0xA9: its top two bits go into the first byte and its low
        // six into the second.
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
    // Counts whether or not it writes, so the counting pass and the writing pass agree on the
    // size.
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
            // The bound on i + 1 comes before the read: a high surrogate that is the last unit of
            // the stretch has no partner here and becomes '?'.
            if (u <= 0xDBFF && i + 1 < n && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
                // For example D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as F0 9F
                // 98 80.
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

// Calls work(i) for every i in [0, count), on up to `threads` threads.
template <typename Work> void ForEachParallel(std::size_t count, unsigned threads, const Work& work)
{
    // No more threads than items. A count of 0 gives 0 threads and falls into the plain loop,
    // which then does nothing.
    threads = std::min<unsigned>(threads, static_cast<unsigned>(count));
    if (threads <= 1) {
        for (std::size_t i = 0; i < count; ++i)
            work(i);
        return;
    }
    // One shared counter hands out the indexes, so each is taken once and a thread with short
    // items simply takes more of them.
    std::atomic<std::size_t> next { 0 };
    const auto run = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(run);
    // The calling thread works too, which is why the pool is one thread smaller. The joins must
    // come before the return, as the threads use next and work by reference.
    run();
    for (std::thread& thread : pool)
        thread.join();
}

} // namespace

void TLineStore::TChunk::CopyUnits(std::uint32_t from, std::uint32_t to, char16_t* out) const
{
    if (IsWide()) {
        std::copy(wide.begin() + from, wide.begin() + to, out);
        return;
    }
    // Through unsigned char, since a signed char of 0xE9 would widen to 0xFFE9.
    for (std::uint32_t i = from; i < to; ++i)
        *out++ = char16_t(static_cast<unsigned char>(narrow[i]));
}

// Copies up to count units from the given offset in line j, with a break between lines but none
// after the chunk's last line. A result below count tells the caller that the chunk ran out and
// that the break is its to write.
std::size_t TLineStore::TChunk::CopyFrom(
    std::uint32_t j, std::uint32_t offset, std::size_t count, char16_t* out) const
{
    std::size_t written = 0;
    TCursor at = Seek(j);
    for (;;) {
        // Worked out before the cursor moves on to the next line.
        const bool last = at.line + 1 == Lines();
        // A whole point is formatted straight into out. A line cut at its start, or one longer
        // than the room left, takes the general path below: with 5 units left, "120,45" has 6 and
        // must be clipped.
        if (IsPoints() && at.line < entries && offset == 0) {
            const TEntry e = Decode(at);
            if (!e.exception && e.length <= count - written) {
                PutPoint(e.x, e.y, out + written);
                written += e.length;
                Step(at, e);
                if (written == count || last)
                    return written;
                // Reached only while written is below count, so the break has room.
                out[written++] = u'\n';
                continue;
            }
        }
        const TLineText text = Take(at);
        // Clipped both to the rest of the line and to what is still wanted.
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

// Counts or writes the UTF-8 of up to count units from the given place and returns the bytes.
// count is taken down as units and breaks are used: 0 on return means the stretch is done, more
// means the chunk ended first and the caller goes on with the next.
std::size_t TLineStore::TChunk::Utf8From(
    std::uint32_t j, std::uint32_t offset, std::size_t& count, char* out) const
{
    // The chunk's units and the breaks between its lines, without the one after the last: 3 lines
    // of 10 units in all make 12.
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
        // Takes the run of whole points ahead. It stops before a line kept as text, at the end of
        // the points or when little of count is left, and the code below then handles the next
        // line with full checks.
        if (out && offset == 0 && IsPoints())
            bytes = PutPointLines(at, count, out, bytes);
        std::uint32_t n = 0;
        if (IsPoints() && at.line < entries) {
            const TEntry e = Decode(at);
            n = static_cast<std::uint32_t>(std::min<std::size_t>(e.length - offset, count));
            if (e.exception) {
                const auto* text = reinterpret_cast<const unsigned char*>(exceptionText.data())
                    + exceptions[at.exception].offset;
                bytes += Latin1ToUtf8(text + offset, n, out ? out + bytes : nullptr);
            } else if (!out) {
                // A point's text is ASCII, so its bytes are its units.
                bytes += n;
            } else if (offset == 0 && n == e.length) {
                PutPoint(e.x, e.y, out + bytes);
                bytes += n;
            } else {
                // A point cut at either end is made aside first, as PutPoint writes it whole and
                // would run past the stretch. Two numbers of up to 11 characters and a comma need
                // 23.
                char made[24];
                PutPoint(e.x, e.y, made);
                std::copy(made + offset, made + offset + n, out + bytes);
                bytes += n;
            }
            // Only after the text was found through at.exception, which Step moves on.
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
        // The break uses up one unit of the stretch, as it adds one byte.
        --count;
        offset = 0;
    }
}

std::size_t TLineStore::TChunk::PutPointLines(
    TCursor& at, std::size_t& count, char* out, std::size_t bytes) const
{
    // A jump's deltas take 2 c - 16 bits, an absolute point's 16, as a jump from 0,0: worked out,
    // not looked up, as the next code's place waits for it.
    static_assert([] {
        for (std::uint32_t j = 0; j < std::size(kJumpWidths); ++j)
            if (kJumpWidths[j] != 2 * (kFirstJumpCode + j) - 16)
                return false;
        return std::size(kJumpWidths) == kAbsoluteCode - kFirstJumpCode;
    }());
    // All in locals: a store through `out` could change anything else, as far as the compiler
    // knows.
    const std::uint64_t* const words = code.data();
    const auto* const octets = reinterpret_cast<const unsigned char*>(words);
    const std::uint32_t end = entries;
    std::uint32_t line = at.line;
    std::uint32_t bit = at.bit;
    std::int32_t x = at.x;
    std::int32_t y = at.y;
    std::size_t left = count;
    char* p = out + bytes;
    char* const first = p;
    // Each unit still wanted will take at least one byte, so left is also a lower bound of the
    // room in out. That covers the up to 3 stray bytes PutPointLine16 leaves past a line: they
    // fall inside this stretch and are overwritten later, and never reach a piece another thread
    // is writing.
    for (; line < end && left >= kPointLineRoom; ++line) {
        // The word after the last code is zeros, so a read of 8 bytes from its start stays inside.
        std::uint64_t v = 0;
        // Reads from the byte that holds the code's first bit: bit 77 is byte 9, shifted by 5. At
        // least 57 bits remain, and the longest code takes 36.
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, octets + (bit >> 3), sizeof v);
            v >>= bit & 7;
        } else {
            const std::uint32_t s = bit & 63;
            // Shifting by 1 and then by 63 - s equals a shift by 64 - s, but stays defined for s =
            // 0, where the next word must add nothing.
            v = (words[bit >> 6] >> s) | (words[(bit >> 6) + 1] << 1 << (63 - s));
        }
        const auto c = static_cast<std::uint32_t>(v & 15);
        if (c < kExceptionCode) {
            // The code is a cell of a 3 by 3 grid: 4 stays on the same point, 5 gives a step of
            // 0,+1.
            x += std::int32_t(c / 3) - 1;
            y += std::int32_t(c % 3) - 1;
            bit += 4;
        } else if (c == kExceptionCode) {
            // Line and bit still stand at this code, so the caller decodes it again as a text
            // line.
            break;
        } else {
            // Code 12 gives 8 bits; code 15 gives 14 + 2 = 16.
            const std::uint32_t width = 2 * c - 16 + 2 * (c == kAbsoluteCode);
            const std::uint64_t mask = (std::uint64_t(1) << width) - 1;
            const bool absolute = c == kAbsoluteCode;
            x = (absolute ? 0 : x) + SignExtend((v >> 4) & mask, width);
            y = (absolute ? 0 : y) + SignExtend((v >> (4 + width)) & mask, width);
            bit += 4 + 2 * width;
        }
        char* const start = p;
        p = PutPointLine16(x, y, p);
        left -= std::size_t(p - start);
    }
    const auto written = static_cast<std::uint32_t>(p - first);
    // The cursor's units leave out breaks, and one was written for each line: three lines "1,2"
    // are 12 bytes but 9 units.
    at.unit += written - (line - at.line);
    at.line = line;
    at.bit = bit;
    at.x = x;
    at.y = y;
    count = left;
    return bytes + written;
}

// Goes from chunk to chunk, with chunk(c) giving the chunk at index c. Only left reaching 0 ends
// the loop, so the stretch must lie within the text.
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
        // The stretch may end on the break itself.
        if (--left == 0)
            return;
        // Only the first chunk is entered part way; the others start at their first line.
        offset = 0;
        j = 0;
        ++c;
    }
}

// As CopyFrom, but units and bytes differ here: each chunk takes its units off left by reference
// and returns its bytes.
template <typename Chunks>
std::size_t TLineStore::Utf8From(
    const Chunks& chunk, std::size_t c, std::uint32_t j, std::uint32_t offset, std::int64_t units, char* out)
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

// The range is in units, the result in bytes; out needs as many as Utf8Size gives for the same
// range.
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

// from must not be beyond to: the string is sized before Copy checks the range.
std::u16string TLineStore::Text(std::int64_t from, std::int64_t to) const
{
    std::u16string text(static_cast<std::size_t>(to - from), u'\0');
    Copy(from, to, text.data());
    return text;
}

std::size_t TLineStore::SharedChunks() const
{
    std::size_t shared = 0;
    for (std::size_t c = 0; c < chunks_.size(); ++c)
        shared += chunks_.Shared(c) ? 1 : 0;
    return shared;
}

// Shares the chunks the range touches instead of copying text. TChunks::Write copies a chunk that
// is also held elsewhere before changing it, so such an edit leaves the snapshot's text as it was.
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
        // Counted from the first chunk taken: with chunks at 1000 and 1500 and from at 1200, these
        // are 0 and 500, and from_ is 200.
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
    // The last chunk that starts at or before the place. The first entry is 0, so the subtraction
    // cannot go below it.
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

// Works in two passes: count each chunk's bytes, sum them into places, call allocate once with the
// exact total, then write every piece at its place. allocate runs on the calling thread, and also
// for an empty snapshot, with 0.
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
        // Up to the next chunk's first unit, so a piece includes the break after its chunk. With
        // chunks at 0 and 500, from_ 200 and size_ 600, the pieces take 300 units each.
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
    // Each call writes to its own piece and only reads the chunks, so no lock is needed.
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

// A chunk counts only where this snapshot is its sole holder; one still in the store or in another
// snapshot would otherwise be counted twice.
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
