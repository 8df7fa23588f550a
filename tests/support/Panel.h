#pragma once

// A text panel's rows as a list, and a check of what must hold of its rows after any step.

#include "panel/Memo.h"

#include <QStringList>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace twolink::testing {

// The rows the program counts, each as it reads them.
inline QStringList PanelLines(const TMemo& memo)
{
    QStringList lines;
    for (int i = 0; i < memo.LineCount(); ++i)
        lines << memo.Line(i);
    return lines;
}

// The point of the caret at p, for a click there; the caret and the anchor are left as they were.
inline QPoint CaretPoint(TMemo& memo, qint64 p)
{
    const qint64 caret = memo.CaretPosition();
    const qint64 anchor = memo.AnchorPosition();
    memo.SetCaretPosition(p);
    const QPoint at = memo.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    memo.Select(anchor, caret);
    return at;
}

// Whether p lies between two letters (grapheme clusters) of its line, as Qt finds them in the
// stretch of `reach` units either side.
inline bool OnLetterBoundary(const TMemo& memo, qint64 p, qint64 reach = 64)
{
    const qint64 from = std::max(memo.LineStartAt(p), p - reach);
    const qint64 to = std::min(memo.LineEndAt(p), p + reach);
    if (p == from || p == to)
        return true;
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, memo.TextRange(from, to));
    letters.setPosition(qsizetype(p - from));
    return letters.isAtBoundary();
}

// What is wrong with the panel's rows, or an empty string: the rows join back to the text (a row
// ends where the next starts, or at a line break just before it), Line(i) is the text of row i,
// each row's start maps back to the row, the caret and the anchor lie in the text between two
// letters, and there are
// no fewer rows than counted lines. A long text is checked at its first and last `edge` rows.
inline QString PanelInvariants(const TMemo& memo, qint64 edge = 2000)
{
    const qint64 rows = memo.RowCount();
    const qint64 size = memo.TextLength();
    if (memo.LineCount() > rows)
        return QStringLiteral("%1 lines in %2 rows").arg(memo.LineCount()).arg(rows);
    if (memo.CaretPosition() < 0 || memo.CaretPosition() > size || memo.AnchorPosition() < 0
        || memo.AnchorPosition() > size)
        return QStringLiteral("caret %1, anchor %2 in %3 units")
            .arg(memo.CaretPosition())
            .arg(memo.AnchorPosition())
            .arg(size);
    for (const qint64 p : { memo.CaretPosition(), memo.AnchorPosition() })
        if (!OnLetterBoundary(memo, p))
            return QStringLiteral("%1 splits a letter").arg(p);
    if (rows < 1 || memo.RowStart(0) != 0 || memo.RowEnd(rows - 1) != size)
        return QStringLiteral("the rows do not span the text");
    for (qint64 r = 0; r < rows; ++r) {
        if (r == edge && rows > 2 * edge)
            r = rows - edge;
        const qint64 start = memo.RowStart(r);
        const qint64 end = memo.RowEnd(r);
        if (end < start || memo.RowOf(start) != r)
            return QStringLiteral("row %1 [%2, %3) maps to row %4")
                .arg(r)
                .arg(start)
                .arg(end)
                .arg(memo.RowOf(start));
        if (r < memo.LineCount() && memo.Line(int(r)) != memo.TextRange(start, end))
            return QStringLiteral("Line(%1) is not its row's text").arg(r);
        if (r + 1 < rows) {
            const qint64 next = memo.RowStart(r + 1);
            const bool wrapped = next == end && end > start;
            const bool broken = next == end + 1 && memo.TextRange(end, next) == u"\n";
            if (!wrapped && !broken)
                return QStringLiteral("row %1 ends at %2, row %3 starts at %4")
                    .arg(r)
                    .arg(end)
                    .arg(r + 1)
                    .arg(next);
        }
    }
    return {};
}

} // namespace twolink::testing
