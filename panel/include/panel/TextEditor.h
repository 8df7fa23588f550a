#pragma once

#include "textstore/RowModel.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>

class QKeyEvent;
class QMimeData;

namespace twolink {

class TPanelClipboard;

// What an edit or a move of the caret changed, sent once for each: the view repaints and follows
// the caret, the caret blink restarts, a screen reader hears of it.
struct TEditorChange
{
    bool text = false; // [at, at + removedLength) was replaced by insertedLength units
    TPosition at;
    std::int64_t removedLength = 0;
    std::int64_t insertedLength = 0;
    // The replaced and the new text, when neither is longer than kDetailLimit (for a screen
    // reader); otherwise empty.
    QString removed;
    QString inserted;
    bool detailed = false;
    bool hadSelection = false; // before the change
    bool user = false; // the user's doing (keys, mouse, menu, screen reader): the view follows the caret
    static constexpr std::int64_t kDetailLimit = 1 << 20;
};

// Where the caret goes on Up and Down and in a click: the view answers from its row layouts.
class TCaretGeometry
{
public:
    virtual ~TCaretGeometry() = default;
    // The x of a position in its row.
    virtual qreal XOf(TPosition p) const = 0;
    // The position nearest x in a row.
    virtual TPosition AtX(TRowNumber row, qreal x) const = 0;
    virtual std::int64_t PageRows() const = 0;
};

// The text panel's editing, without a widget, after QWidgetTextControl: the caret and the anchor,
// the column Up and Down keep, one level of undo, and the editing and motion commands, with
// words, letters and bidirectional lines as Qt's text layout treats them. It changes the rows it
// is given and tells of each change once, through changed().
//
// The program's edits (ProgramReplace) keep the caret where it was in the text and never enter
// the undo history; the user's have one level of undo, a second undo redoing.
class TTextEditor : public QObject
{
    Q_OBJECT
public:
    enum class TMove {
        NextChar,
        PreviousChar,
        Left,
        Right,
        NextWord,
        PreviousWord,
        WordLeft,
        WordRight,
        NextRow,
        PreviousRow,
        NextPage,
        PreviousPage,
        RowStart,
        RowEnd,
        LineStart,
        LineEnd,
        TextStart,
        TextEnd
    };

    // `editable` says whether the user's edits may change the text now (none given: always);
    // copies and the primary selection go through `clipboard`.
    TTextEditor(TRowModel& rows, const TCaretGeometry& geometry, TPanelClipboard& clipboard,
        std::function<bool()> editable = {});
    ~TTextEditor() override;

    const TRowModel& Rows() const { return *rows_; }
    TPosition Caret() const { return caret_; }
    TPosition Anchor() const { return anchor_; }
    TPosition SelectionStart() const { return std::min(caret_, anchor_); }
    TPosition SelectionEnd() const { return std::max(caret_, anchor_); }
    bool HasSelection() const { return caret_ != anchor_; }
    QString Range(TPosition from, TPosition to) const;
    QString SelectedText() const { return Range(SelectionStart(), SelectionEnd()); }
    // Whether the user's edits may change the text now.
    bool Editable() const { return !editable_ || editable_(); }
    // The letter (grapheme cluster) boundary at or before p (after p when `after`), in the text:
    // where a caret may be.
    TPosition Snapped(TPosition p, bool after = false) const;

    // The program's changes.
    void ProgramReplace(TPosition from, TPosition to, const QString& text);
    void SetText(const QString& text);
    // Replaces the whole text with a store built elsewhere, without copying it; the caret at the end.
    void SetLines(TLineStore&& lines);

    // The user's.
    void Replace(TPosition from, TPosition to, const QString& text);
    void InsertText(const QString& text) { Replace(SelectionStart(), SelectionEnd(), text); }
    void DeleteSelection();
    // Moves units [from, to) to `at` (outside them), as a drag of them does; the caret after them.
    void MoveText(TPosition from, TPosition to, TPosition at);
    bool CanUndo() const { return undo_.valid; }
    void Undo();
    void Cut();
    void Copy() const;
    void Paste();
    void SelectAll();
    void MoveCaret(TPosition p, bool keepAnchor, bool keepGoal = false);
    void Select(TPosition anchor, TPosition caret);
    TPosition Target(TMove move) const;
    void Move(TMove move, bool keepAnchor);

    // Keys: whether the editor takes a key (for ShortcutOverride), and taking it.
    static bool Handles(const QKeyEvent* e);
    bool KeyPress(QKeyEvent* e);

    // The mouse, in positions, with the pointer's x in p's row: a press with its click count (1,
    // 2 for a word, 3 for the line) and whether Shift extends; a drag to p.
    void Press(TPosition p, qreal x, int clicks, bool extend);
    void DragTo(TPosition p, qreal x);
    void MiddleClickPaste(TPosition p);
    void OfferSelection() const; // the X11 primary selection

    // Input methods: the commit replaces [caret + start, caret + start + length) once the
    // selection is gone, as QWidgetTextControl does; the preedit is shown at the caret.
    void InputMethod(const QString& commit, int replacementStart, int replacementLength,
        const QString& preedit, int preeditCursor);
    const QString& Preedit() const { return preedit_; }
    int PreeditCursor() const { return preeditCursor_; }

    // Word and letter boundaries around p, within its line.
    TPosition NextLetter(TPosition p) const;
    TPosition PreviousLetter(TPosition p) const;
    TPosition PreviousCodePoint(TPosition p) const;
    TPosition NextWordStart(TPosition p) const;
    TPosition PreviousWordStart(TPosition p) const;
    std::pair<TPosition, TPosition> WordAt(TPosition p) const;
    std::optional<TPosition> StartOfWord(TPosition p) const;
    TPosition EndOfWord(TPosition p) const;
    bool RightToLeft(TPosition p) const;

signals:
    void changed(const twolink::TEditorChange& change);

private:
    enum class TKind { Program, User, Typing, Deleting };
    struct TUndo
    {
        bool valid = false;
        TPosition at;
        std::u16string removed; // what the edit replaced
        std::int64_t inserted = 0; // how long what replaced it is
        TKind kind = TKind::User;
    };

    // The one path every change of the text takes; tells of it once.
    // A user's edit leaves the caret after the new text, or at `caret` when one is given (a
    // program's edit too); otherwise the caret and the anchor follow the edit as a text cursor does.
    void Edit(TPosition from, TPosition to, const QString& text, TKind kind, bool user,
        TPosition caret = TPosition(-1));
    void RecordUndo(TPosition from, TPosition to, std::u16string removed, std::int64_t added, TKind kind);
    void Delete(TPosition from, TPosition to);
    TPosition VerticalTarget(std::int64_t rows) const;
    // A stretch of p's line around p, at most kReach either side: where words are looked for.
    std::pair<TPosition, QString> TextAround(TPosition p) const;

    TRowModel* rows_;
    const TCaretGeometry* geometry_;
    TPanelClipboard* clipboard_;
    std::function<bool()> editable_;
    TPosition caret_;
    TPosition anchor_;
    mutable qreal goalX_ = -1; // the column kept by Up and Down
    TUndo undo_;
    bool undone_ = false; // the last undo step taken was an undo, so the next one redoes
    enum class TUnit { Letter, Word, Line } unit_ = TUnit::Letter; // what a drag or shift-click extends by
    std::pair<TPosition, TPosition> pressed_; // the word or line first selected, following edits
    QString preedit_;
    int preeditCursor_ = 0;
};

} // namespace twolink
