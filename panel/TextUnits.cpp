// The editor's letters and words: where a caret may stand, and where word moves and double-clicks
// go, as Qt's text layout and QTextCursor find them.
#include "panel/TextEditor.h"

#include "panel/RowText.h"

#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <optional>
#include <tuple>

namespace twolink {

namespace {

// Words are looked for this far either side of the caret, so that a move in a line of ten
// million characters stays cheap.
constexpr std::int64_t kReach = 4096;

// The punctuation a word ends at, as Qt's text engine counts it for word moves and selection.
bool WordSeparator(QChar c)
{
    return QStringView(u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\").contains(c);
}

} // namespace

TPosition TTextEditor::Snapped(TPosition p, bool after) const
{
    p = rows_->Clamped(p);
    const TLineNumber line = rows_->LineAt(p);
    const TPosition start = rows_->LineStart(line);
    const TPosition end = rows_->LineEnd(line);
    if (p == start || p == end)
        return p;
    // A letter longer than this is not one a reader would call a letter.
    constexpr std::int64_t reach = 64;
    const TPosition from = std::max(start, p - reach);
    const QString text = Range(from, std::min(end, p + reach));
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, text);
    letters.setPosition(qsizetype(p - from));
    if (letters.isAtBoundary())
        return p;
    if (after) {
        const qsizetype next = letters.toNextBoundary();
        return from + (next < 0 ? text.size() : next);
    }
    return from + std::max<qsizetype>(0, letters.toPreviousBoundary());
}

std::pair<TPosition, QString> TTextEditor::TextAround(TPosition p) const
{
    const TLineNumber line = rows_->LineAt(p);
    const TPosition from = std::max(rows_->LineStart(line), p - kReach);
    const TPosition to = std::min(rows_->LineEnd(line), p + kReach);
    return { from, Range(from, to) };
}

bool TTextEditor::RightToLeft(TPosition p) const
{
    const TLineNumber line = rows_->LineAt(p);
    const TPosition start = rows_->LineStart(line);
    return Range(start, std::min(rows_->LineEnd(line), start + kReach)).isRightToLeft();
}

TPosition TTextEditor::NextLetter(TPosition p) const
{
    if (p >= rows_->End())
        return rows_->End();
    const auto [from, text] = TextAround(p);
    const auto at = qsizetype(p - from);
    if (at >= text.size())
        return p + 1; // the line break
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(at);
    const qsizetype next = finder.toNextBoundary();
    return from + (next < 0 ? text.size() : next);
}

TPosition TTextEditor::PreviousLetter(TPosition p) const
{
    if (p <= TPosition())
        return TPosition();
    const auto [from, text] = TextAround(p);
    const auto at = qsizetype(p - from);
    if (at == 0)
        return p - 1;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(at);
    const qsizetype previous = finder.toPreviousBoundary();
    return from + std::max<qsizetype>(0, previous);
}

// Backspace takes back one code point, a mark without its letter, as QTextCursor does.
TPosition TTextEditor::PreviousCodePoint(TPosition p) const
{
    if (p <= TPosition())
        return TPosition();
    const QString pair = Range(p - 2, p);
    if (pair.size() == 2 && pair[1].isLowSurrogate() && pair[0].isHighSurrogate())
        return p - 2;
    return p - 1;
}

TPosition TTextEditor::NextWordStart(TPosition p) const
{
    if (p >= rows_->End())
        return rows_->End();
    auto [from, text] = TextAround(p);
    if (p - from >= text.size())
        return p + 1;
    // A word longer than the stretch looked at goes on in the next one.
    const TPosition lineEnd = rows_->LineEnd(rows_->LineAt(p));
    for (;;) {
        QTextLayout layout(text);
        const TPosition next = from + layout.nextCursorPosition(int(p - from), QTextLayout::SkipWords);
        if (next < from + text.size() || next >= lineEnd)
            return next;
        p = next;
        std::tie(from, text) = TextAround(p);
    }
}

TPosition TTextEditor::PreviousWordStart(TPosition p) const
{
    if (p <= TPosition())
        return TPosition();
    auto [from, text] = TextAround(p);
    if (p == from)
        return p - 1;
    const TPosition lineStart = rows_->LineStart(rows_->LineAt(p));
    for (;;) {
        QTextLayout layout(text);
        const TPosition previous
            = from + layout.previousCursorPosition(int(p - from), QTextLayout::SkipWords);
        if (previous > from || from <= lineStart)
            return previous;
        p = previous;
        std::tie(from, text) = TextAround(p);
    }
}

// Where QTextCursor's StartOfWord goes from p: back to the start of the word p is in or ends, or
// of the word before the space p is in; nothing at a line's start or after its last word, where
// QTextCursor refuses the move.
std::optional<TPosition> TTextEditor::StartOfWord(TPosition p) const
{
    const auto [from, text] = TextAround(p);
    const auto length = int(text.size());
    const auto at = int(p - from);
    if (at == 0 || (at == length && (text[at - 1].isSpace() || WordSeparator(text[at - 1]))))
        return std::nullopt;
    QTextLayout layout(text);
    const TPosition start
        = from + layout.previousCursorPosition(at < length ? at + 1 : at, QTextLayout::SkipWords);
    // The stretch's start is no word's start unless the line's.
    if (start == from && from > rows_->LineStart(rows_->LineAt(p)))
        return PreviousWordStart(start);
    return start;
}

// Where QTextCursor's EndOfWord goes from p: past a run of punctuation, or of word characters.
TPosition TTextEditor::EndOfWord(TPosition p) const
{
    const TPosition lineEnd = rows_->LineEnd(rows_->LineAt(p));
    std::optional<bool> separators; // what the run is made of, once its first unit is seen
    for (;;) {
        const auto [from, text] = TextAround(p);
        const auto length = int(text.size());
        int end = int(p - from);
        if (!separators && end < length)
            separators = WordSeparator(text[end]);
        if (separators.value_or(false)) {
            while (end < length && WordSeparator(text[end]))
                ++end;
        } else {
            while (end < length && !text[end].isSpace() && !WordSeparator(text[end]))
                ++end;
        }
        // A run that reaches the stretch's end goes on in the next one.
        if (end < length || from + end >= lineEnd || from + end == p)
            return from + end;
        p = from + end;
    }
}

// The word a double-click selects, as QTextCursor's WordUnderCursor finds it: at the end of a word,
// or in the space after one, that word.
std::pair<TPosition, TPosition> TTextEditor::WordAt(TPosition p) const
{
    if (rows_->LineStart(rows_->LineAt(p)) == rows_->LineEnd(rows_->LineAt(p)))
        return { p, p };
    const TPosition start = StartOfWord(p).value_or(p);
    return { start, EndOfWord(start) };
}

} // namespace twolink
