#include "textstore/RowModel.h"

#include <cstring>

namespace twolink {

TLineStore::TChange TRowModel::Replace(TPosition from, TPosition to, std::u16string_view text)
{
    EnsureLaidOut();
    const TLineStore::TChange change = store_.Replace(from.value, to.value, text);
    std::vector<TWrapIndex::TWrapped> wrapped;
    for (std::int64_t line = change.firstLine; line < change.firstLine + change.insertedLines; ++line) {
        std::vector<std::uint32_t> breaks = BreaksOf(store_.Line(line));
        if (!breaks.empty())
            wrapped.push_back({ line, std::move(breaks) });
    }
    wraps_.Replace(change.firstLine, change.removedLines, change.insertedLines, std::move(wrapped));
    return change;
}

void TRowModel::Clear()
{
    store_.Clear();
    wraps_.Clear();
}

void TRowModel::EnsureLaidOut() const
{
    const std::int32_t width = metrics_->RowWidth();
    if (width == laidOutWidth_)
        return;
    laidOutWidth_ = width;
    if (store_.Size() == 0) {
        // Nothing to measure: the character widths wait until there is.
        wraps_.Clear();
        return;
    }
    // Every line, since tabs can make even a short one wrap; most leave at BreaksOf's first test.
    std::vector<TWrapIndex::TWrapped> wrapped;
    store_.ForEachLineLongerThan(0, [&](std::int64_t line, const TLineStore::TLineText& text) {
        std::vector<std::uint32_t> breaks = BreaksOf(text);
        if (!breaks.empty())
            wrapped.push_back({ line, std::move(breaks) });
    });
    wraps_.Reset(std::move(wrapped));
}

std::int64_t TRowModel::RowCount() const
{
    EnsureLaidOut();
    return wraps_.RowCount(store_.LineCount());
}

TRowNumber TRowModel::RowOf(TPosition p) const
{
    EnsureLaidOut();
    p = Clamped(p);
    const std::int64_t line = store_.LineAt(p.value);
    std::int64_t row = wraps_.FirstRow(line);
    if (const std::vector<std::uint32_t>* breaks = wraps_.Breaks(line)) {
        const auto offset = std::uint32_t(p.value - store_.LineStart(line));
        row += std::upper_bound(breaks->begin(), breaks->end(), offset) - breaks->begin();
    }
    return TRowNumber(row);
}

TRowSpan TRowModel::Span(TRowNumber row) const
{
    EnsureLaidOut();
    const TWrapIndex::TRow r = wraps_.Row(std::clamp<std::int64_t>(row.value, 0, RowCount() - 1));
    TRowSpan span;
    span.line = TLineNumber(r.line);
    span.lineStart = TPosition(store_.LineStart(r.line));
    span.start = r.start;
    span.lastOfLine = r.end == TWrapIndex::kLineEnd;
    span.end = span.lastOfLine ? store_.LineLength(r.line) : r.end;
    return span;
}

// Fills rows letter by letter: white space hangs past the edge; a letter that does not fit starts
// a row at the last break opportunity in this row, or, in a word too long for a row of its own,
// at itself. Only lines that may not fit are measured.
std::vector<std::uint32_t> TRowModel::BreaksOf(const TLineStore::TLineText& text) const
{
    std::vector<std::uint32_t> breaks;
    if (text.length == 0)
        return breaks;
    const std::int64_t width = laidOutWidth_;
    const std::int64_t widest = metrics_->WidestNarrow();
    if (std::int64_t(text.length) * widest <= width) {
        if (text.narrow && !std::memchr(text.narrow, '\t', text.length))
            return breaks;
        if (!text.narrow
            && std::all_of(text.wide, text.wide + text.length, [](char16_t u) { return u < 256 && u != u'\t'; }))
            return breaks;
    }
    std::u16string units(text.length, u'\0');
    for (std::uint32_t i = 0; i < text.length; ++i)
        units[i] = text[i];
    std::vector<std::uint8_t> flags;
    metrics_->Boundaries(units, flags);
    const std::array<std::int32_t, 256>& narrow = metrics_->NarrowWidths();
    const std::int64_t tab = std::max(1, metrics_->TabStop());
    const auto widthOf = [&](std::uint32_t from, std::uint32_t to) {
        std::int64_t w = 0;
        for (std::uint32_t k = from; k < to; ++k) {
            const char16_t u = units[k];
            if (u < 256) {
                w += narrow[u];
            } else if (u >= 0xD800 && u < 0xDC00 && k + 1 < to && units[k + 1] >= 0xDC00 && units[k + 1] < 0xE000) {
                w += metrics_->Width(0x10000 + ((char32_t(u) - 0xD800) << 10) + (units[k + 1] - 0xDC00));
                ++k;
            } else {
                w += metrics_->Width(u);
            }
        }
        return w;
    };
    const auto length = std::uint32_t(units.size());
    std::int64_t x = 0;
    std::uint32_t rowStart = 0;
    std::uint32_t lastBreak = 0;
    std::uint32_t i = 0;
    while (i < length) {
        std::uint32_t next = i + 1;
        while (next < length && !(flags[next] & TRowMetrics::kLetterStart))
            ++next;
        if (i > rowStart && (flags[i] & TRowMetrics::kBreakBefore))
            lastBreak = i;
        if (units[i] == u'\t') {
            x = (x / tab + 1) * tab;
            i = next;
            continue;
        }
        const std::int64_t w = widthOf(i, next);
        if (flags[i] & TRowMetrics::kSpace) {
            x += w;
            i = next;
            continue;
        }
        if (x + w > width && i > rowStart) {
            const std::uint32_t at = lastBreak > rowStart ? lastBreak : i;
            breaks.push_back(at);
            rowStart = lastBreak = i = at;
            x = 0;
            continue;
        }
        x += w;
        i = next;
    }
    return breaks;
}

} // namespace twolink
