#pragma once

#include "textstore/LineStore.h"
#include "textstore/TextTypes.h"
#include "textstore/WrapIndex.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace twolink {

// What breaking lines into rows needs to know of the font and of Unicode's rules, answered by
// whoever shows the rows. Widths are in 1/64 pixel, as a text layout counts them.
class TRowMetrics
{
public:
    // The flags Boundaries gives each unit of a line.
    enum : std::uint8_t {
        kLetterStart = 1, // a grapheme cluster (what a reader calls a letter) starts here
        kBreakBefore = 2, // a row may start here (Unicode's line-breaking rules)
        kSpace = 4, // white space: it hangs past the row's end instead of pushing the row on
    };

    virtual ~TRowMetrics() = default;
    // The advance of each Latin-1 unit as drawn, and the largest of them; a tab not included.
    virtual const std::array<std::int32_t, 256>& NarrowWidths() = 0;
    virtual std::int32_t WidestNarrow() = 0;
    // The advance of a code point, 0 for a mark drawn over the letter before it.
    virtual std::int32_t Width(char32_t c) = 0;
    // The width of a short run of text as the font shapes it (kerning, joined letters).
    virtual std::int32_t TextWidth(std::u16string_view text) = 0;
    // How far a unit's glyph reaches past its advance on the right (0 for most), which must fit
    // in the row when it ends one.
    virtual std::int32_t Overhang(char16_t u) = 0;
    // The largest Overhang of a Latin-1 unit.
    virtual std::int32_t WidestOverhang() = 0;
    // Tabs move to the next multiple of this from the row's start.
    virtual std::int32_t TabStop() = 0;
    // The flags above for each of `line`'s units, in `flags` (resized to the line's length).
    virtual void Boundaries(std::u16string_view line, std::vector<std::uint8_t>& flags) = 0;
    // Where rows of `line` after the first start in rows `width` wide, as the font's own text
    // layout wraps it, in `breaks`; false where there is no such layout, and the model breaks the
    // line itself from the widths above.
    virtual bool Wrap(std::u16string_view line, std::int32_t width, std::vector<std::uint32_t>& breaks)
    {
        (void)line, (void)width, (void)breaks;
        return false;
    }
};

// A row as the store holds it: units [start, end) of `line`, which starts at lineStart.
struct TRowSpan
{
    TLineNumber line;
    TPosition lineStart;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    bool lastOfLine = true;

    TPosition Start() const { return lineStart + start; }
    TPosition End() const { return lineStart + end; }
};

// The text as rows: the line store, the index of the lines that wrap and the breaking of lines
// into rows. It owns the text; widths and break opportunities come from TRowMetrics, asked only
// about lines that may not fit a row (a Latin-1 line with no tab no longer than the room over the
// widest character never is).
//
// The room a row has is told, not asked for, by whoever shows the rows. Rows follow it lazily: a
// query after SetRowWidth() changed it, or after Relayout(), breaks the text again first.
class TRowModel
{
public:
    explicit TRowModel(TRowMetrics& metrics)
        : metrics_(&metrics)
    {
    }

    const TLineStore& Store() const { return store_; }
    TPosition End() const { return TPosition(store_.Size()); }
    TPosition Clamped(TPosition p) const { return std::clamp(p, TPosition(), End()); }

    // Replaces units [from, to) (clamped) with text, the rows of the lines it touched broken anew.
    TLineStore::TChange Replace(TPosition from, TPosition to, std::u16string_view text);
    void Clear();
    // Takes `store` as the whole text, its rows broken at the next query.
    void Assign(TLineStore&& store);
    // The room a row has, in 1/64 pixel as the widths; 0 until told.
    std::int32_t RowWidth() const { return rowWidth_; }
    void SetRowWidth(std::int32_t width) { rowWidth_ = width; }
    // The widths changed (a new font): every line is broken again at the next query.
    void Relayout() { laidOutWidth_ = kUnknown; }

    // Rows, the empty row after a final line break included. ASSUMPTION: a row in [0, RowCount()).
    std::int64_t RowCount() const;
    TRowNumber RowOf(TPosition p) const;
    TRowSpan Span(TRowNumber row) const;
    TPosition RowStart(TRowNumber row) const { return Span(row).Start(); }
    TPosition RowEnd(TRowNumber row) const { return Span(row).End(); }

    // The text is empty or ends with a line break: its last row is empty.
    bool EndsWithBreak() const { return store_.LineLength(store_.LineCount() - 1) == 0; }
    // A row's units, its line break left out, into `out` (span.end - span.start of them).
    void CopyRow(const TRowSpan& span, char16_t* out) const;
    // Whether the store keeps a line as Latin-1 (so it is all left-to-right).
    bool Latin1(TLineNumber line) const { return store_.Line(line.value).narrow != nullptr; }

    TLineNumber LineAt(TPosition p) const { return TLineNumber(store_.LineAt(Clamped(p).value)); }
    TPosition LineStart(TLineNumber line) const { return TPosition(store_.LineStart(line.value)); }
    TPosition LineEnd(TLineNumber line) const { return LineStart(line) + store_.LineLength(line.value); }

private:
    static constexpr std::int32_t kUnknown = INT32_MIN;
    // Where rows of `text` start after the first, filling rows of the current room: at a break
    // opportunity, or at a letter inside a word too long for a row.
    std::vector<std::uint32_t> BreaksOf(const TLineStore::TLineText& text) const;
    void EnsureLaidOut() const;

    TRowMetrics* metrics_;
    TLineStore store_;
    std::int32_t rowWidth_ = 0;
    mutable TWrapIndex wraps_;
    mutable std::int32_t laidOutWidth_ = kUnknown;
};

} // namespace twolink
