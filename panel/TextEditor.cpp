/*
 * Keeps the caret, the selection and one step of undo for the text in a row model, and turns keys,
 * mouse, clipboard and input-method events into changes of them. Edits of the text run through
 * Edit, which replaces the range, carries the positions along, records the undo step and emits
 * changed; SetLines instead swaps the whole store. Moves of the caret run through MoveCaret, which
 * emits the same signal. The selection lies between anchor_ and caret_. goalX_ is the x that
 * vertical moves aim for, negative when there is none. Press sets pressed_ and unit_, which a
 * later DragTo or shift-click extends from.
 */
#include "panel/TextEditor.h"

#include "panel/Clipboard.h"
#include "panel/RowText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <optional>

namespace twolink {

namespace {

// The view borrows the string's memory, so the string must outlive it and stay unchanged.
std::u16string_view View(const QString& text)
{
    return { reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()) };
}

QString FromUnits(const std::u16string& units)
{
    return QString(reinterpret_cast<const QChar*>(units.data()), qsizetype(units.size()));
}

// Every line break a paste or the program may bring, as the one the store knows.
QString Normalized(const QString& text)
{
    // A line feed isn't in the list: it is already the break wanted, and text with no other kind
    // is returned as it came.
    const auto isBreak
        = [](QChar c) { return c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator; };
    if (std::none_of(text.begin(), text.end(), isBreak))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The carriage return of a pair is dropped and its line feed kept, so "a\r\nb\rc" becomes
        // "a\nb\nc". The result can be shorter than the input.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue;
        out += isBreak(c) ? QChar(u'\n') : c;
    }
    return out;
}

// Pairs the key that moves the caret with the one that extends the selection by the same move.
struct TMoveKey
{
    QKeySequence::StandardKey move;
    QKeySequence::StandardKey select;
    TTextEditor::TMove op;
};

using TMove = TTextEditor::TMove;
const TMoveKey kMoveKeys[] = {
    { QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, TMove::Right },
    { QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, TMove::Left },
    { QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, TMove::WordRight },
    { QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, TMove::WordLeft },
    { QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, TMove::NextRow },
    { QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, TMove::PreviousRow },
    { QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, TMove::NextPage },
    { QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, TMove::PreviousPage },
    { QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, TMove::RowStart },
    { QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, TMove::RowEnd },
    { QKeySequence::MoveToStartOfBlock, QKeySequence::SelectStartOfBlock, TMove::LineStart },
    { QKeySequence::MoveToEndOfBlock, QKeySequence::SelectEndOfBlock, TMove::LineEnd },
    { QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, TMove::TextStart },
    { QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, TMove::TextEnd },
};

// Used by Handles to claim keys. A key that KeyPress is to act on has to be found there too.
const QKeySequence::StandardKey kEditKeys[] = { QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut,
    QKeySequence::Copy, QKeySequence::Paste, QKeySequence::SelectAll, QKeySequence::Delete,
    QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord, QKeySequence::InsertParagraphSeparator,
    QKeySequence::InsertLineSeparator, QKeySequence::Backspace };

// Whether a key press types its text, as a text field decides it.
bool Types(const QKeyEvent* e)
{
    const QString text = e->text();
    if (text.isEmpty())
        return false;
    // Format characters such as the zero-width joiner count as typed even with Ctrl held, so this
    // test comes before the one for modifiers.
    const QChar c = text.at(0);
    if (c.category() == QChar::Other_Format)
        return true;
    // Only Ctrl alone and Ctrl with Shift rule typing out. Ctrl with Alt passes, as AltGr arrives
    // that way on some systems.
    if (e->modifiers() == Qt::ControlModifier || e->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse
        || (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

} // namespace

// Rows, geometry and clipboard are kept as pointers and must outlive the editor.
TTextEditor::TTextEditor(TRowModel& rows, const TCaretGeometry& geometry, TPanelClipboard& clipboard,
    std::function<bool()> editable)
    : rows_(&rows)
    , geometry_(&geometry)
    , clipboard_(&clipboard)
    , editable_(std::move(editable))
{
}

TTextEditor::~TTextEditor() = default;

QString TTextEditor::Range(TPosition from, TPosition to) const
{
    return TextOf(*rows_, from, to);
}

// ---- Changes --------------------------------------------------------------------------------

void TTextEditor::Edit(
    TPosition from, TPosition to, const QString& input, TKind kind, bool user, TPosition caret)
{
    // Positions outside the text are pulled into it, and an end before the start becomes an empty
    // range.
    from = rows_->Clamped(from);
    to = std::clamp(to, from, rows_->End());
    // Lengths below are those of the normalized text, which is what the store receives.
    const QString text = Normalized(input);
    // An edit that changes nothing emits no signal and leaves caret, undo and goal as they are.
    if (from == to && text.isEmpty())
        return;
    TEditorChange change;
    change.text = true;
    change.at = from;
    change.removedLength = to - from;
    change.insertedLength = text.size();
    change.hadSelection = HasSelection();
    change.user = user;
    // Beyond the limit on either side, listeners get the lengths but not the strings, which spares
    // copying large texts.
    change.detailed = change.removedLength <= TEditorChange::kDetailLimit
        && change.insertedLength <= TEditorChange::kDetailLimit;
    const bool recorded = kind != TKind::Program;
    std::u16string removed;
    // Has to be read before the replacement; afterwards the store no longer has it.
    if (recorded || change.detailed)
        removed = rows_->Store().Text(from.value, to.value);
    const std::int64_t shift = change.insertedLength - change.removedLength;
    // As a text cursor follows an edit: what was removed goes, what was inserted at it moves on.
    const auto moved = [&](TPosition p) {
        // Replacing 10 to 14 by six units leaves 9 alone, takes 10 and 12 to 16, and 20 to 22.
        return p < from ? p : p <= to ? from + change.insertedLength : p + shift;
    };
    // The column Up and Down keep is where the caret stood before a program's edit moved it.
    if (!user && caret < TPosition() && goalX_ < 0 && moved(caret_) != caret_)
        goalX_ = geometry_->XOf(caret_);
    if (from == TPosition() && to == rows_->End() && to > from) {
        // All of it: no need to read what goes.
        rows_->Clear();
        rows_->Replace(TPosition(), TPosition(), View(text));
    } else {
        rows_->Replace(from, to, View(text));
    }

    // A user's edit, or one that names a caret, drops the selection and puts the caret there. A
    // program's edit keeps both ends on the text they stood at.
    if (user || caret >= TPosition()) {
        // After what was typed, even where it joins the letter that follows.
        caret_ = anchor_ = Snapped(caret >= TPosition() ? caret : from + change.insertedLength, true);
        goalX_ = -1;
    } else {
        caret_ = Snapped(moved(caret_));
        anchor_ = Snapped(moved(anchor_));
    }
    // The stretch first clicked follows the edit as well, so a drag under way goes on from the
    // same text. If nothing is left of it, the drag continues by letters.
    pressed_ = { moved(pressed_.first), moved(pressed_.second) };
    if (pressed_.first >= pressed_.second)
        unit_ = TUnit::Letter;
    if (change.detailed) {
        change.removed = FromUnits(removed);
        change.inserted = text;
    }
    if (recorded)
        RecordUndo(from, to, std::move(removed), change.insertedLength, kind);
    else if (undo_.valid && from < undo_.at + undo_.inserted)
        // A change of the program's before the end of the user's last edit leaves nothing to undo.
        undo_ = {};
    // Emitted last, when text, caret and undo agree, since listeners may read any of them back.
    emit changed(change);
}

void TTextEditor::RecordUndo(
    TPosition from, TPosition to, std::u16string removed, std::int64_t added, TKind kind)
{
    // A fresh edit ends the chance to redo what was undone before it.
    undone_ = false;
    const bool same = undo_.valid && kind == undo_.kind;
    // Text typed right at the end of the last typing joins its step: with at 5 and three units
    // inserted, a letter typed at 8 makes it four.
    if (same && kind == TKind::Typing && from == to && from == undo_.at + undo_.inserted) {
        undo_.inserted += added;
    } else if (same && kind == TKind::Deleting && added == 0 && undo_.inserted == 0 && to == undo_.at) {
        // Backspace works leftward, so what it removes goes in front: deleting "c" and then "b" of
        // "abc" leaves "bc" to restore, at 1.
        undo_.removed.insert(0, removed);
        undo_.at = from;
    } else if (same && kind == TKind::Deleting && added == 0 && undo_.inserted == 0 && from == undo_.at) {
        // The Delete key removes at a fixed place, so each further piece goes behind the last.
        undo_.removed += removed;
    } else {
        // Other edits start a step of their own and replace the former one. Edits of kind User
        // always do, as neither merging rule names them.
        undo_ = { true, from, std::move(removed), added, kind };
    }
}

void TTextEditor::ProgramReplace(TPosition from, TPosition to, const QString& text)
{
    Edit(from, to, text, TKind::Program, false);
}

void TTextEditor::SetText(const QString& text)
{
    // Undo goes first: its positions mean nothing in the new text. The caret ends at the start,
    // unlike in SetLines, which puts it at the end.
    undo_ = {};
    unit_ = TUnit::Letter;
    Edit(TPosition(), rows_->End(), text, TKind::Program, false, TPosition());
}

void TTextEditor::SetLines(TLineStore&& lines)
{
    TEditorChange change;
    change.text = true;
    // The old length must be read before Assign replaces the store, the new one after.
    change.removedLength = rows_->End().value;
    change.hadSelection = HasSelection();
    rows_->Assign(std::move(lines));
    change.insertedLength = rows_->End().value;
    undo_ = {};
    caret_ = anchor_ = rows_->End();
    goalX_ = -1;
    unit_ = TUnit::Letter;
    // Positions from the old text don't carry over, so the clicked stretch is emptied and dragging
    // is back to letters.
    pressed_ = {};
    emit changed(change);
}

void TTextEditor::Replace(TPosition from, TPosition to, const QString& text)
{
    // Kind User gives the replacement an undo step of its own, which typing doesn't join.
    if (Editable())
        Edit(from, to, text, TKind::User, true);
}

void TTextEditor::DeleteSelection()
{
    if (HasSelection())
        InsertText({});
}

void TTextEditor::MoveText(TPosition from, TPosition to, TPosition at)
{
    if (!Editable() || (at >= from && at <= to))
        return;
    // One edit of the stretch the move spans, so that one undo puts the text back.
    const QString moved = Range(from, to);
    // In "abcdef", moving 4 to 6 to position 1 replaces 1 to 6 by "efbcd", with the caret at 3.
    // Moving 0 to 2 to position 5 replaces 0 to 5 by "cdeab", with the caret at 5. Either way it
    // ends behind the moved text.
    if (at < from)
        Edit(at, to, moved + Range(at, from), TKind::User, true, at + moved.size());
    else
        Edit(from, at, Range(to, at) + moved, TKind::User, true, at);
}

void TTextEditor::Delete(TPosition from, TPosition to)
{
    // Nothing to delete still ends the column Up and Down keep, as in Qt's text fields.
    if (from == to)
        goalX_ = -1;
    Edit(from, to, {}, TKind::Deleting, true);
}

void TTextEditor::Undo()
{
    if (!undo_.valid || !Editable())
        return;
    const TPosition at = undo_.at;
    const TPosition end = at + undo_.inserted;
    // What the undo is about to take out is saved first, so that it can be put back.
    std::u16string redo = rows_->Store().Text(at.value, end.value);
    const QString restored = FromUnits(undo_.removed);
    const bool undone = undone_;
    // Kind Program keeps Edit from recording this as a new step, while user being true puts the
    // caret behind the restored text.
    Edit(at, end, restored, TKind::Program, true);
    // Set after Edit, which may clear undo_ for an edit of this kind. The record is now the
    // reverse one: undoing a typed "abc" leaves a step that removes nothing and restores "abc", so
    // calling Undo again redoes it.
    undo_ = { true, at, std::move(redo), restored.size(), TKind::User };
    // Flips each time, so KeyPress can tell whether Redo has something to bring back.
    undone_ = !undone;
}

void TTextEditor::Copy() const
{
    if (HasSelection())
        clipboard_->Offer(QClipboard::Clipboard, SelectionStart(), SelectionEnd());
}

void TTextEditor::Cut()
{
    if (!HasSelection() || !Editable())
        return;
    // Copy passes on the selection's bounds, so it has to come before the deletion.
    Copy();
    DeleteSelection();
}

void TTextEditor::Paste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data && data->hasText())
        InsertText(data->text());
}

void TTextEditor::MiddleClickPaste(TPosition p)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Platforms without a selection clipboard, such as Windows, stop here.
    if (!clipboard->supportsSelection() || !Editable())
        return;
    const QMimeData* data = clipboard->mimeData(QClipboard::Selection);
    if (!data || !data->hasText())
        return;
    // Taken out before the caret moves. MoveCaret drops the selection and emits changed, and the
    // clipboard may be offering that very selection.
    const QString text = data->text();
    MoveCaret(p, false);
    InsertText(text);
}

void TTextEditor::OfferSelection() const
{
    // MoveCaret leaves this to its callers, so the steps of a drag don't each make a new offer.
    if (HasSelection())
        clipboard_->Offer(QClipboard::Selection, SelectionStart(), SelectionEnd());
}

// ---- Caret and selection --------------------------------------------------------------------

void TTextEditor::MoveCaret(TPosition p, bool keepAnchor, bool keepGoal)
{
    TEditorChange change;
    // Noted before the caret moves, so that listeners can tell that an old selection may have to
    // be repainted.
    change.hadSelection = HasSelection();
    change.user = true;
    caret_ = Snapped(p);
    if (!keepAnchor)
        anchor_ = caret_;
    if (!keepGoal)
        goalX_ = -1;
    // Emitted even when the caret stays where it was; InputMethod uses that to announce new
    // preedit text.
    emit changed(change);
}

void TTextEditor::Select(TPosition anchor, TPosition caret)
{
    // The anchor is set directly so that the two ends together cause one signal.
    anchor_ = Snapped(anchor);
    MoveCaret(caret, true);
}

void TTextEditor::SelectAll()
{
    anchor_ = TPosition();
    MoveCaret(rows_->End(), true);
    OfferSelection();
}

TPosition TTextEditor::VerticalTarget(std::int64_t rows) const
{
    const TRowNumber here = rows_->RowOf(caret_);
    const std::int64_t last = rows_->RowCount() - 1;
    // On the first row Up stays, on the last Down does, as in Qt's text fields on this desktop.
    if ((rows < 0 && here.value == 0) || (rows > 0 && here.value == last))
        return caret_;
    // Measured at the first vertical step and kept for those that follow, so passing through a
    // short row doesn't lose the column. MoveCaret clears it unless told to keep it.
    if (goalX_ < 0)
        goalX_ = geometry_->XOf(caret_);
    // A page up by 20 from row 3 lands on row 0 instead of before the text.
    const TRowNumber target(std::clamp<std::int64_t>(here.value + rows, 0, last));
    return geometry_->AtX(target, goalX_);
}

TPosition TTextEditor::Target(TMove move) const
{
    // Direction matters to these four moves alone, so the line isn't examined for the others.
    const bool rtl
        = (move == TMove::Left || move == TMove::Right || move == TMove::WordLeft || move == TMove::WordRight)
        && RightToLeft(caret_);
    // Left and Right go back and on in the text, the other way round in a right-to-left line.
    switch (move) {
    case TMove::Left:
        move = rtl ? TMove::NextChar : TMove::PreviousChar;
        break;
    case TMove::Right:
        move = rtl ? TMove::PreviousChar : TMove::NextChar;
        break;
    case TMove::WordLeft:
        move = rtl ? TMove::NextWord : TMove::PreviousWord;
        break;
    case TMove::WordRight:
        move = rtl ? TMove::PreviousWord : TMove::NextWord;
        break;
    default:
        break;
    }
    switch (move) {
    case TMove::NextChar:
        // With a selection, a plain step goes to the selection's edge rather than past it. Move
        // overrides this when the anchor is kept.
        return HasSelection() ? SelectionEnd() : NextLetter(caret_);
    case TMove::PreviousChar:
        return HasSelection() ? SelectionStart() : PreviousLetter(caret_);
    case TMove::NextWord:
        return NextWordStart(caret_);
    case TMove::PreviousWord:
        return PreviousWordStart(caret_);
    case TMove::NextRow:
        return VerticalTarget(1);
    case TMove::PreviousRow:
        return VerticalTarget(-1);
    case TMove::NextPage:
        return VerticalTarget(geometry_->PageRows());
    case TMove::PreviousPage:
        return VerticalTarget(-geometry_->PageRows());
    case TMove::RowStart:
        return rows_->RowStart(rows_->RowOf(caret_));
    case TMove::RowEnd: {
        const TRowSpan span = rows_->Span(rows_->RowOf(caret_));
        // The end of a wrapped row is the start of the next; a row that ends in a space stops
        // before it, as QTextCursor's EndOfLine does.
        if (!span.lastOfLine && span.end > span.start && Range(span.End() - 1, span.End())[0].isSpace())
            return span.End() - 1;
        return span.End();
    }
    case TMove::LineStart:
        return rows_->LineStart(rows_->LineAt(caret_));
    case TMove::LineEnd:
        return rows_->LineEnd(rows_->LineAt(caret_));
    case TMove::TextStart:
        return TPosition();
    // TextEnd is what remains for this branch.
    default:
        return rows_->End();
    }
}

void TTextEditor::Move(TMove move, bool keepAnchor)
{
    const bool vertical = move == TMove::NextRow || move == TMove::PreviousRow || move == TMove::NextPage
        || move == TMove::PreviousPage;
    const bool character = move == TMove::Left || move == TMove::Right;
    TPosition p = Target(move);
    const TRowNumber here = rows_->RowOf(caret_);
    const bool up = move == TMove::PreviousRow || move == TMove::PreviousPage;
    // Paging at the edge does nothing even with Shift; the single-row moves alone reach on to the
    // text's start or end.
    if (vertical && (up ? here.value == 0 : here.value == rows_->RowCount() - 1)) {
        // Up on the first row, Down on the last: nothing moves, the selection stays; with Shift
        // the selection reaches to the text's start or end, as in QWidgetTextControl.
        if (!keepAnchor || (move != TMove::NextRow && move != TMove::PreviousRow))
            return;
        MoveCaret(move == TMove::NextRow ? rows_->End() : TPosition(), true);
        OfferSelection();
        return;
    }
    // With Shift, Left and Right move from the caret, not to the selection's edge.
    if (character && keepAnchor && HasSelection()) {
        const bool rtl = RightToLeft(caret_);
        // Right in left-to-right text and Left in right-to-left text both go to the next letter;
        // the other two go back.
        p = (move == TMove::Right) != rtl ? NextLetter(caret_) : PreviousLetter(caret_);
    }
    // Vertical moves keep goalX_, any other move ends it.
    MoveCaret(p, keepAnchor, vertical);
    if (keepAnchor)
        OfferSelection();
}

// ---- Keys -----------------------------------------------------------------------------------

bool TTextEditor::Handles(const QKeyEvent* e)
{
    // Asks without acting. KeyPress may still return false for a key claimed here, such as Return
    // in text that can't be edited.
    for (const TMoveKey& key : kMoveKeys)
        if (e->matches(key.move) || e->matches(key.select))
            return true;
    for (const QKeySequence::StandardKey key : kEditKeys)
        if (e->matches(key))
            return true;
    return e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter
        || Types(e);
}

bool TTextEditor::KeyPress(QKeyEvent* e)
{
    for (const TMoveKey& key : kMoveKeys) {
        const bool select = e->matches(key.select);
        if (select || e->matches(key.move)) {
            Move(key.op, select);
            return true;
        }
    }
    if (e->matches(QKeySequence::Undo)) {
        Undo();
    } else if (e->matches(QKeySequence::Redo)) {
        // Undo switches between undoing and redoing, so Redo may call it only while the last step
        // is undone. The key counts as handled either way.
        if (undone_)
            Undo();
    } else if (e->matches(QKeySequence::Cut)) {
        Cut();
    } else if (e->matches(QKeySequence::Copy)) {
        Copy();
    } else if (e->matches(QKeySequence::Paste)) {
        if (Editable())
            Paste();
    } else if (e->matches(QKeySequence::SelectAll)) {
        SelectAll();
    } else if (e->matches(QKeySequence::DeleteEndOfWord) || e->matches(QKeySequence::DeleteStartOfWord)
        || e->matches(QKeySequence::Delete) || e->key() == Qt::Key_Backspace) {
        // In text that can't be edited these keys are swallowed without effect.
        if (!Editable())
            return true;
        // A selection goes as a whole, whichever of the deleting keys was pressed.
        if (HasSelection()) {
            DeleteSelection();
            return true;
        }
        // Delete takes a whole letter, but Backspace one code point: an "e" followed by a
        // combining accent loses the accent first. Backspace with modifiers that match no standard
        // key is reported as not handled.
        if (e->matches(QKeySequence::DeleteEndOfWord))
            Delete(caret_, NextWordStart(caret_));
        else if (e->matches(QKeySequence::DeleteStartOfWord))
            Delete(PreviousWordStart(caret_), caret_);
        else if (e->matches(QKeySequence::Delete))
            Delete(caret_, NextLetter(caret_));
        else if (!(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
            Delete(PreviousCodePoint(caret_), caret_);
        else
            return false;
    } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Return with Ctrl, Alt or Meta is left to the caller, as is any Return in read-only text.
        // With Shift it still breaks the line.
        if ((e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) || !Editable())
            return false;
        InsertText(QStringLiteral("\n"));
    } else if (Types(e)) {
        // Kind Typing lets letters typed in a row share one undo step. Typing over a selection
        // starts a new one, because the range isn't empty.
        if (Editable())
            Edit(SelectionStart(), SelectionEnd(), e->text(), TKind::Typing, true);
    } else {
        return false;
    }
    return true;
}

// ---- Mouse ----------------------------------------------------------------------------------

void TTextEditor::Press(TPosition p, qreal x, int clicks, bool extend)
{
    if (clicks >= 3) {
        const TLineNumber line = rows_->LineAt(p);
        const TPosition end = rows_->LineEnd(line);
        // The line break is selected too, so a line from 10 to 20 gives 10 to 21. The last line
        // has none and ends at its end.
        pressed_ = { rows_->LineStart(line), end < rows_->End() ? end + 1 : end };
        unit_ = TUnit::Line;
        anchor_ = pressed_.first;
        MoveCaret(pressed_.second, true);
    } else if (clicks == 2) {
        pressed_ = WordAt(p);
        // A double-click that selected nothing leaves a shift-click extending by letters.
        unit_ = pressed_.first < pressed_.second ? TUnit::Word : TUnit::Letter;
        anchor_ = pressed_.first;
        MoveCaret(pressed_.second, true);
    } else if (extend && unit_ != TUnit::Letter) {
        // A shift-click after a double or triple click extends by words or lines, from the stretch
        // that click left in pressed_.
        DragTo(p, x);
        return;
    } else {
        unit_ = TUnit::Letter;
        MoveCaret(p, extend);
        return;
    }
    OfferSelection();
}

void TTextEditor::DragTo(TPosition p, qreal x)
{
    if (unit_ == TUnit::Letter) {
        MoveCaret(p, true);
        return;
    }
    // Inside what was first selected, that stays.
    if (p >= pressed_.first && p <= pressed_.second) {
        // Both ends are reset, as an earlier step of the drag may have turned the selection round.
        anchor_ = pressed_.first;
        MoveCaret(pressed_.second, true);
        return;
    }
    if (unit_ == TUnit::Line) {
        const TLineNumber line = rows_->LineAt(p);
        const TPosition end = rows_->LineEnd(line);
        // Dragging upward anchors at the far end so that the first line stays selected: with 10 to
        // 21 pressed and the pointer in the line at 0, the selection runs from 21 back to 0.
        anchor_ = p < pressed_.first ? pressed_.second : pressed_.first;
        MoveCaret(p < pressed_.first ? rows_->LineStart(line) : end < rows_->End() ? end + 1 : end, true);
        return;
    }
    // As QWidgetTextControl extends a word selection: the word under the pointer joins it, to
    // whichever of its ends the pointer is nearer, and only while the pointer is over that word.
    const std::optional<TPosition> start = StartOfWord(p);
    if (!start)
        return;
    const TPosition end = EndOfWord(*start);
    // The test below compares x coordinates, which means something only when both ends of the word
    // stand in one row.
    if (end == *start || rows_->RowOf(end) != rows_->RowOf(*start))
        return;
    const qreal startX = geometry_->XOf(*start);
    const qreal endX = geometry_->XOf(end);
    if (x < startX || x > endX)
        return;
    // Positions inside the pressed word have returned already, so p lies before the word or after
    // it, and the anchor takes the opposite end.
    anchor_ = p < pressed_.second ? pressed_.second : pressed_.first;
    // With the word from x 40 to 80, a pointer at 50 takes its start and one at 70 its end.
    MoveCaret(x - startX < endX - x ? *start : end, true);
}

// ---- Input methods --------------------------------------------------------------------------

void TTextEditor::InputMethod(const QString& commit, int replacementStart, int replacementLength,
    const QString& preedit, int preeditCursor)
{
    // Stored before anything is emitted, so that listeners already see the new preedit.
    preedit_ = preedit;
    preeditCursor_ = preeditCursor;
    // Nothing to commit or remove: the caret is set where it stands, with selection and goal kept,
    // just to emit changed.
    if (commit.isEmpty() && replacementLength <= 0) {
        MoveCaret(caret_, HasSelection(), true);
        return;
    }
    // As QWidgetTextControl does it: the selection goes, then [caret + start, + length) of what is
    // left is replaced, an end that falls outside the text staying where it was, as
    // QTextCursor::setPosition leaves it. Here both are one edit of the stretch they span.
    const TPosition from = SelectionStart();
    const TPosition to = SelectionEnd();
    const std::int64_t selected = to - from;
    // The length without the selection. start and end below are positions in that shorter text.
    const std::int64_t kept = rows_->End().value - selected;
    TPosition start = from + replacementStart;
    if (start < TPosition() || start.value > kept)
        start = from;
    TPosition end = start + std::max(0, replacementLength);
    if (end.value > kept)
        end = start;
    // Maps back to the text as it stands, where whatever follows from lies further on by the
    // selection's length.
    const auto original = [&](TPosition k) { return k <= from ? k : k + selected; };
    const TPosition a = std::min(from, original(start));
    const TPosition b = std::max(to, original(end));
    QString piece = Range(a, b);
    // In "hello world" with "world" selected, a commit of "X" with start -1 and length 1 takes a
    // as 5 and b as 11. The piece " world" shrinks to " " and then becomes "X", leaving "helloX"
    // with the caret at 6. The selection must go first, since the second offset counts without it.
    piece.remove(qsizetype(from - a), qsizetype(selected));
    piece.replace(qsizetype(start - a), qsizetype(end - start), commit);
    // The caret moves with an insertion at it, as a text cursor does.
    const TPosition caret = from < start ? from
        : from >= end                    ? from + (commit.size() - (end - start))
                                         : start + commit.size();
    // Being of kind Typing, commits that insert one after another merge into one undo step, as
    // typed letters do.
    Edit(a, b, piece, TKind::Typing, true, caret);
}

} // namespace twolink
