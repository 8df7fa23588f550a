/*
 * Maps shown rows to lines and back by keeping a sorted list of the lines that wrap and counting
 * the extra rows they add. Edits adjust the total of extra rows at once but leave the running sums
 * stale from the first touched entry on; Row and FirstRow bring them up to date before they
 * search. These const queries write shared state, so concurrent callers need a lock.
 */
#include "textstore/WrapIndex.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace twolink {

std::size_t TWrapIndex::EntryAtOrAfter(std::int64_t line) const
{
    return static_cast<std::size_t>(std::lower_bound(entries_.begin(), entries_.end(), line,
                                        [](const TWrapped& e, std::int64_t l) { return e.line < l; })
        - entries_.begin());
}

void TWrapIndex::Update() const
{
    extraBefore_.resize(entries_.size());
    // Each sum builds on the one before it, so entries with 2, 1 and 3 breaks get 0, 2 and 3.
    for (std::size_t i = clean_; i < entries_.size(); ++i)
        extraBefore_[i] = i == 0 ? 0 : extraBefore_[i - 1] + std::int64_t(entries_[i - 1].breaks.size());
    clean_ = entries_.size();
}

TWrapIndex::TRow TWrapIndex::Row(std::int64_t row) const
{
    Update();
    // The last listed line whose first row is at or before `row`.
    std::size_t lo = 0;
    std::size_t hi = entries_.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (entries_[mid].line + extraBefore_[mid] <= row)
            lo = mid + 1;
        else
            hi = mid;
    }
    TRow r;
    if (lo == 0) {
        r.line = row;
        return r;
    }
    const TWrapped& e = entries_[lo - 1];
    const std::int64_t first = e.line + extraBefore_[lo - 1];
    const auto rows = std::int64_t(e.breaks.size()) + 1;
    if (row - first < rows) {
        r.line = e.line;
        r.rowInLine = row - first;
        r.start = r.rowInLine == 0 ? 0 : e.breaks[std::size_t(r.rowInLine - 1)];
        r.end = r.rowInLine + 1 < rows ? e.breaks[std::size_t(r.rowInLine)] : kLineEnd;
        return r;
    }
    r.line = row - (extraBefore_[lo - 1] + rows - 1);
    return r;
}

std::int64_t TWrapIndex::FirstRow(std::int64_t line) const
{
    Update();
    const std::size_t i = EntryAtOrAfter(line);
    // Past the last entry, the extra rows of the whole list lie above the line.
    return line + (i < entries_.size() ? extraBefore_[i] : extra_);
}

const std::vector<std::uint32_t>* TWrapIndex::Breaks(std::int64_t line) const
{
    const std::size_t i = EntryAtOrAfter(line);
    return i < entries_.size() && entries_[i].line == line ? &entries_[i].breaks : nullptr;
}

void TWrapIndex::Replace(
    std::int64_t first, std::int64_t removed, std::int64_t inserted, std::vector<TWrapped> wrapped)
{
    const std::size_t lo = EntryAtOrAfter(first);
    // Both bounds must be found while the entries still carry their old line numbers, before the
    // shift below.
    const std::size_t hi = EntryAtOrAfter(first + removed);
    for (std::size_t i = lo; i < hi; ++i)
        extra_ -= std::int64_t(entries_[i].breaks.size());
    const std::int64_t shift = inserted - removed;
    if (shift != 0)
        for (std::size_t i = hi; i < entries_.size(); ++i)
            entries_[i].line += shift;
    for (const TWrapped& w : wrapped) {
        assert(!w.breaks.empty() && w.line >= first && w.line < first + inserted);
        extra_ += std::int64_t(w.breaks.size());
    }
    // With an equal count the entries are overwritten in place, and the tail of the list need not
    // move.
    if (hi - lo == wrapped.size()) {
        std::move(wrapped.begin(), wrapped.end(), entries_.begin() + std::ptrdiff_t(lo));
    } else {
        entries_.erase(entries_.begin() + std::ptrdiff_t(lo), entries_.begin() + std::ptrdiff_t(hi));
        entries_.insert(entries_.begin() + std::ptrdiff_t(lo), std::make_move_iterator(wrapped.begin()),
            std::make_move_iterator(wrapped.end()));
    }
    // Sums before lo count entries the edit left alone, so they stay valid.
    clean_ = std::min(clean_, lo);
}

void TWrapIndex::Reset(std::vector<TWrapped> wrapped)
{
    entries_ = std::move(wrapped);
    extra_ = 0;
    for (const TWrapped& w : entries_)
        extra_ += std::int64_t(w.breaks.size());
    clean_ = 0;
    extraBefore_.clear();
}

std::size_t TWrapIndex::Bytes() const
{
    std::size_t bytes
        = entries_.capacity() * sizeof(TWrapped) + extraBefore_.capacity() * sizeof(std::int64_t);
    for (const TWrapped& w : entries_)
        bytes += w.breaks.capacity() * sizeof(std::uint32_t);
    return bytes;
}

} // namespace twolink
