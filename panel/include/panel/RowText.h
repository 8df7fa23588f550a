#pragma once

#include "textstore/RowModel.h"

#include <QString>
#include <algorithm>

namespace twolink {

// Units [from, to) of the rows' text (clamped to it) as a QString.
inline QString TextOf(const TRowModel& rows, TPosition from, TPosition to)
{
    from = rows.Clamped(from);
    to = std::clamp(to, from, rows.End());
    QString text(qsizetype(to - from), Qt::Uninitialized);
    rows.Store().Copy(from.value, to.value, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

// A row's text, without its line break.
inline QString RowTextOf(const TRowModel& rows, const TRowSpan& span)
{
    QString text(qsizetype(span.end - span.start), Qt::Uninitialized);
    rows.CopyRow(span, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

} // namespace twolink
