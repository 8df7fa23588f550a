#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace twolink {

// The rows a text is shown in, for a text whose lines nearly all fit one row each: only the lines
// that wrap are listed, each with the offsets at which its later rows start. Counting the rows is
// O(1); finding a row, or the first row of a line, is a binary search over the listed lines.
//
// The index knows nothing of widths or fonts: whoever lays the lines out hands it their breaks.
class TWrapIndex
{
public:
    // A line shown in more than one row: row k > 0 starts at unit breaks[k - 1] of the line.
    struct TWrapped
    {
        std::int64_t line = 0;
        std::vector<std::uint32_t> breaks; // ascending, each above 0; never empty
    };
    // Row `row` of the text is row `rowInLine` of `line`, units [start, end) of it; `end` is
    // kLineEnd for the line's last row.
    struct TRow
    {
        std::int64_t line = 0;
        std::int64_t rowInLine = 0;
        std::uint32_t start = 0;
        std::uint32_t end = kLineEnd;
    };
    static constexpr std::uint32_t kLineEnd = UINT32_MAX;

    std::int64_t RowCount(std::int64_t lineCount) const { return lineCount + extra_; }
    // ASSUMPTION for Row: 0 <= row < RowCount(lineCount); for FirstRow: 0 <= line <= lineCount.
    TRow Row(std::int64_t row) const;
    std::int64_t FirstRow(std::int64_t line) const;
    // The breaks of a line, or null for a line shown in one row.
    const std::vector<std::uint32_t>* Breaks(std::int64_t line) const;

    // Lines [first, first + removed) were replaced by [first, first + inserted); `wrapped` lists
    // those of the new lines that wrap, ascending.
    void Replace(
        std::int64_t first, std::int64_t removed, std::int64_t inserted, std::vector<TWrapped> wrapped);
    // Every line laid out anew: `wrapped` lists, ascending, all the lines that wrap.
    void Reset(std::vector<TWrapped> wrapped);
    void Clear() { Reset({}); }

    std::size_t Bytes() const;

private:
    std::size_t EntryAtOrAfter(std::int64_t line) const;
    void Update() const;

    std::vector<TWrapped> entries_;
    // Rows before entry i beyond one a line: kept up to date lazily, from clean_ on.
    mutable std::vector<std::int64_t> extraBefore_;
    mutable std::size_t clean_ = 0;
    std::int64_t extra_ = 0;
};

} // namespace twolink
