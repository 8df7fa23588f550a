#include "textstore/RowModel.h"

#include <algorithm>
#include <cstring>

namespace twolink {

namespace {

// Whether every point's text fits a row of `width`: the store's points then need no look.
bool PointsFit(TRowMetrics& metrics, std::int32_t width)
{
    const std::array<std::int32_t, 256>& narrow = metrics.NarrowWidths();
    std::int64_t widestPointUnit = 0;
    for (const char c : std::string_view("0123456789,-"))
        widestPointUnit = std::max<std::int64_t>(widestPointUnit, narrow[std::uint8_t(c)]);
    return TLineStore::kLongestPoint * widestPointUnit + metrics.WidestOverhang() <= width;
}

} // namespace

TLineStore::TChange TRowModel::Replace(TPosition from, TPosition to, std::u16string_view text)
{
    EnsureLaidOut();
    const TLineStore::TChange change = store_.Replace(from.value, to.value, text);
    std::vector<TWrapIndex::TWrapped> wrapped;
    store_.ForEachLine(change.firstLine, change.insertedLines, PointsFit(*metrics_, rowWidth_),
        [&](std::int64_t line, const TLineStore::TLineText& text) {
            std::vector<std::uint32_t> breaks = BreaksOf(text);
            if (!breaks.empty())
                wrapped.push_back({ line, std::move(breaks) });
        });
    wraps_.Replace(change.firstLine, change.removedLines, change.insertedLines, std::move(wrapped));
    return change;
}

void TRowModel::Clear()
{
    store_.Clear();
    wraps_.Clear();
}

void TRowModel::Assign(TLineStore&& store)
{
    store_ = std::move(store);
    wraps_.Clear();
    laidOutWidth_ = kUnknown;
}

void TRowModel::EnsureLaidOut() const
{
    const std::int32_t width = rowWidth_;
    if (width == laidOutWidth_)
        return;
    laidOutWidth_ = width;
    if (store_.Size() == 0) {
        // Nothing to measure: the character widths wait until there is.
        wraps_.Clear();
        return;
    }
    // Every line, since tabs can make even a short one wrap; most leave at BreaksOf's first test.
    // Points kept as numbers need no look where the longest of them fits a row.
    const bool pointsFit = PointsFit(*metrics_, width);
    std::vector<TWrapIndex::TWrapped> wrapped;
    store_.ForEachLine(pointsFit, [&](std::int64_t line, const TLineStore::TLineText& text) {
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
    const std::int64_t rows = wraps_.RowCount(store_.LineCount());
    const TWrapIndex::TRow r = wraps_.Row(std::clamp<std::int64_t>(row.value, 0, rows - 1));
    TRowSpan span;
    span.line = TLineNumber(r.line);
    span.lineStart = TPosition(store_.LineStart(r.line));
    span.start = r.start;
    span.lastOfLine = r.end == TWrapIndex::kLineEnd;
    span.end = span.lastOfLine ? store_.LineLength(r.line) : r.end;
    return span;
}

void TRowModel::CopyRow(const TRowSpan& span, char16_t* out) const
{
    const TLineStore::TLineText text = store_.Line(span.line.value);
    if (text.narrow)
        std::copy(text.narrow + span.start, text.narrow + span.end, out);
    else
        std::copy(text.wide + span.start, text.wide + span.end, out);
}

// Fills rows a piece at a time, a piece being the text between two break opportunities: its
// white space hangs past the edge; a piece that does not fit starts a row; one too wide for a
// row of its own is broken between letters. Only lines that may not fit are measured, and a
// piece is shaped as a whole (kerning, joined letters) when it is short.
std::vector<std::uint32_t> TRowModel::BreaksOf(const TLineStore::TLineText& text) const
{
    std::vector<std::uint32_t> breaks;
    if (text.length == 0)
        return breaks;
    const std::int64_t width = laidOutWidth_;
    const std::int64_t widest = metrics_->WidestNarrow();
    const std::array<std::int32_t, 256>& narrow = metrics_->NarrowWidths();
    // A Latin-1 line with no tab fits when its letters' widths, summed, do (with room for the
    // widest overhang): the program's own lines never get further than this.
    const bool plain = text.narrow
        ? !std::memchr(text.narrow, '\t', text.length)
        : std::all_of(text.wide, text.wide + text.length, [](char16_t u) { return u < 256 && u != u'\t'; });
    if (plain) {
        if (std::int64_t(text.length) * widest <= width)
            return breaks;
        std::int64_t sum = metrics_->WidestOverhang();
        for (std::uint32_t i = 0; i < text.length && sum <= width; ++i)
            sum += narrow[text[i]];
        if (sum <= width)
            return breaks;
    }
    std::u16string units(text.length, u'\0');
    for (std::uint32_t i = 0; i < text.length; ++i)
        units[i] = text[i];
    // A line short enough to lay out whole is wrapped as the font's layout wraps it: shaped
    // across letters, right-to-left runs in their order.
    constexpr std::uint32_t kLaidOutWhole = 4096;
    if (text.length <= kLaidOutWhole && metrics_->Wrap(units, std::int32_t(width), breaks))
        return breaks;
    std::vector<std::uint8_t> flags;
    metrics_->Boundaries(units, flags);
    const std::int64_t tab = std::max(1, metrics_->TabStop());
    // The letters' own widths, summed.
    const auto summed = [&](std::uint32_t from, std::uint32_t to) {
        std::int64_t w = 0;
        for (std::uint32_t k = from; k < to; ++k) {
            const char16_t u = units[k];
            if (u < 256) {
                w += narrow[u];
            } else if (u >= 0xD800 && u < 0xDC00 && k + 1 < to && units[k + 1] >= 0xDC00
                && units[k + 1] < 0xE000) {
                w += metrics_->Width(0x10000 + ((char32_t(u) - 0xD800) << 10) + (units[k + 1] - 0xDC00));
                ++k;
            } else {
                w += metrics_->Width(u);
            }
        }
        return w;
    };
    constexpr std::uint32_t kShaped = 256;
    const auto length = std::uint32_t(units.size());
    std::int64_t x = 0;
    std::uint32_t rowStart = 0;
    std::uint32_t i = 0;
    while (i < length) {
        std::uint32_t end = i + 1;
        while (end < length && !(flags[end] & TRowMetrics::kBreakBefore))
            ++end;
        std::uint32_t shown = end;
        while (shown > i && (flags[shown - 1] & TRowMetrics::kSpace))
            --shown;
        const std::int64_t w = shown == i ? 0
            : shown - i <= kShaped ? metrics_->TextWidth(std::u16string_view(units).substr(i, shown - i))
                                   : summed(i, shown);
        const std::int64_t overhang = shown > i ? metrics_->Overhang(units[shown - 1]) : 0;
        if (x + w + overhang > width && i > rowStart) {
            breaks.push_back(i);
            rowStart = i;
            x = 0;
        }
        if (x + w + overhang <= width) {
            x += w;
        } else {
            // Too wide for a row of its own: broken between letters.
            for (std::uint32_t a = i; a < shown;) {
                std::uint32_t b = a + 1;
                while (b < shown && !(flags[b] & TRowMetrics::kLetterStart))
                    ++b;
                const std::int64_t letter = summed(a, b);
                if (x + letter > width && a > rowStart) {
                    breaks.push_back(a);
                    rowStart = a;
                    x = 0;
                }
                x += letter;
                a = b;
            }
        }
        for (std::uint32_t k = shown; k < end; ++k)
            x = units[k] == u'\t' ? (x / tab + 1) * tab : x + summed(k, k + 1);
        i = end;
    }
    return breaks;
}

} // namespace twolink
