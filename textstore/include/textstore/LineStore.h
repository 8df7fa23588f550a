#pragma once

#include <cstddef>
#include <cstdint>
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
// Any unit is kept as given: NUL, control characters and lone surrogates included. Only '\n'
// separates lines.
class TLineStore
{
public:
    // A line's units where they are kept; valid until the next change.
    struct TLineText
    {
        const unsigned char* narrow = nullptr; // Latin-1, one byte a unit, when not null
        const char16_t* wide = nullptr; // otherwise UTF-16
        std::uint32_t length = 0;
        char16_t operator[](std::uint32_t i) const { return narrow ? char16_t(narrow[i]) : wide[i]; }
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

    // Heap bytes the store holds, capacity included.
    std::size_t Bytes() const;

    // Calls visit(line, TLineText) for every line that may be longer than `narrowLength` units:
    // in chunks kept as Latin-1 only those that are, in the others every line. A caller that
    // knows every short Latin-1 line fits somewhere skips most of a long log this way.
    template <typename Visit> void ForEachLineLongerThan(std::uint32_t narrowLength, Visit visit) const
    {
        for (std::size_t c = 0; c < chunks_.size(); ++c) {
            const TChunk& chunk = chunks_[c];
            if (!chunk.IsWide() && chunk.maxLength <= narrowLength)
                continue;
            for (std::uint32_t j = 0; j < chunk.Lines(); ++j) {
                const TLineText text = chunk.Text(j);
                if (chunk.IsWide() || text.length > narrowLength)
                    visit(firstLine_[c] + j, text);
            }
        }
    }

private:
    struct TChunk
    {
        std::string narrow;
        std::u16string wide; // used instead of `narrow` once a unit above 0xFF arrives
        std::vector<std::uint32_t> starts; // each line's first unit; never empty
        std::uint32_t maxLength = 0; // no line is longer
        bool isWide = false;

        bool IsWide() const { return isWide; }
        std::uint32_t Units() const
        {
            return static_cast<std::uint32_t>(IsWide() ? wide.size() : narrow.size());
        }
        std::uint32_t Lines() const { return static_cast<std::uint32_t>(starts.size()); }
        std::uint32_t LineEnd(std::uint32_t j) const { return j + 1 < Lines() ? starts[j + 1] : Units(); }
        TLineText Text(std::uint32_t j) const;
        void Truncate(std::uint32_t units);
        void Widen();
        void AppendUnits(std::u16string_view units);
        void CopyUnits(std::uint32_t from, std::uint32_t to, char16_t* out) const;
    };

    std::size_t ChunkOfLine(std::int64_t line) const;
    std::size_t ChunkOfPosition(std::int64_t position) const;
    // Appends text to the open last line of chunk `c`, starting chunks after it when one fills;
    // returns the index of the last chunk written.
    std::size_t AppendAt(std::size_t c, std::u16string_view text);
    void MergeSmall(std::size_t c);
    void Reindex(std::size_t from);

    std::vector<TChunk> chunks_;
    std::vector<std::int64_t> firstLine_; // per chunk
    std::vector<std::int64_t> firstUnit_; // per chunk, line breaks counted
    std::uint32_t chunkUnits_;
    std::int64_t lineCount_ = 1;
    std::int64_t units_ = 0; // line breaks not counted
};

} // namespace twolink
