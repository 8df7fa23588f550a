#pragma once

#include "panel/Clipboard.h"
#include "panel/RowPainter.h"
#include "panel/TextEditor.h"
#include "textstore/RowModel.h"

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <optional>
#include <utility>

class QAction;
class QMenu;

namespace twolink {

// A multi-line, user-editable text panel that the program treats as a list of rows.
//
// The text is kept in a compact line store and only the rows in view are laid out and painted,
// so a log of ten million lines costs about its own size in memory and appending to it costs the
// same at any length. Lines wider than the panel wrap where Unicode's line-breaking rules allow,
// and between letters inside a word too long for a row; the rows shown are what the program
// counts and reads. A single empty row at the end is not counted, so a panel whose text ends in a
// line break holds as many rows as its lines.
//
// Positions count UTF-16 code units of the whole text, each line break one, as QString does.
// The program's own changes (AddLines, ClearLines, SetText) never enter the undo history; the
// user's edits have one level of undo.
//
// The widget is thin, as QPlainTextEdit is: the text and its rows are a TRowModel, the caret,
// the undo and the commands a TTextEditor, the drawing a TRowPainter, what it puts on the
// clipboard and the primary selection a TPanelClipboard; the widget turns events into the
// editor's commands and scrolls. Screen readers hear of each edit from the editor, after the view
// has followed it (MemoAccessible).
class TMemo : public QFrame, private TCaretGeometry
{
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);
    ~TMemo() override;

    // Appends text as a new last line: the text and a line break.
    void AddLine(const QString& text);
    // Appends several lines at once; `lines` holds each line followed by '\n'. One change,
    // however many lines: textChanged() is emitted once.
    void AddLines(const QString& lines);
    void ClearLines();
    // The rows shown, the empty row after a final line break not counted.
    int LineCount() const;
    // Row i, counted from 0; empty for an index outside [0, LineCount()).
    QString Line(int i) const;

    // The whole text: its lines (not broken where they wrap) joined by '\n', with no line break
    // after the last.
    QString Text() const;
    // Replaces the whole text as the program does: no undo, the caret at the start.
    void SetText(const QString& text);
    // Replaces the whole text with `lines` (each line followed by '\n'), as ClearLines and then
    // AddLines would, without copying them: for a text built elsewhere, such as a file's.
    void SetLines(TLineStore&& lines);
    qint64 TextLength() const { return rows_.End().value; }
    // Units [from, to), clamped to the text.
    QString TextRange(qint64 from, qint64 to) const;

    // Editing as the user does it, through keys, the mouse, the menu or a screen reader.
    qint64 CaretPosition() const { return editor_.Caret().value; }
    qint64 AnchorPosition() const { return editor_.Anchor().value; }
    // Moves the caret (clamped to the text); keepAnchor extends the selection instead of
    // collapsing it. The view follows the caret.
    void SetCaretPosition(qint64 position, bool keepAnchor = false);
    void Select(qint64 anchor, qint64 caret);
    bool HasSelection() const { return editor_.HasSelection(); }
    QString SelectedText() const;
    // Replaces the selection with text, as typing or a paste does; one undo step.
    void InsertText(const QString& text);
    // Replaces units [from, to) with text as a user's edit; one undo step.
    void ReplaceRange(qint64 from, qint64 to, const QString& text);
    bool CanUndo() const { return editor_.CanUndo(); }
    // Undoes the user's last edit; a second undo restores it.
    void Undo();
    void Cut();
    void Copy() const;
    void Paste();
    void DeleteSelection();
    void SelectAll();

    // Actions appended, after a separator, to the panel's standard context menu. The panel does
    // not own them; one destroyed meanwhile is left out.
    void AddMenuActions(const QList<QAction*>& actions);
    // The context menu the panel shows: Undo, Cut, Copy, Paste, Delete, Select All, then the
    // added actions. The caller owns it.
    QMenu* CreateContextMenu();

    // Whether Tab moves the focus on (true) or types a tab (false, the default).
    void setTabChangesFocus(bool changes) { tabChangesFocus_ = changes; }
    bool tabChangesFocus() const { return tabChangesFocus_; }

    // Rows, by position: the row a position is shown in and where a row starts and ends (its
    // end excludes the line break). The row count includes the uncounted empty last row.
    qint64 RowCount() const;
    qint64 RowOf(qint64 position) const;
    qint64 RowStart(qint64 row) const;
    qint64 RowEnd(qint64 row) const;
    // The logical line around a position: where it starts and ends.
    qint64 LineStartAt(qint64 position) const;
    qint64 LineEndAt(qint64 position) const;
    // The first row in view; the view scrolls by whole rows.
    qint64 TopRow() const { return topRow_; }
    // The character cell of a position in widget coordinates (empty when not in view), and the
    // position nearest a point.
    QRect CharacterRect(qint64 position) const;
    qint64 PositionAt(QPoint point) const;
    // Scrolls the least needed to show the rows of [from, to), the first of them at least.
    void EnsureVisible(qint64 from, qint64 to);

    QSize sizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void textChanged();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    // TCaretGeometry, from the painter's row layouts.
    qreal XOf(TPosition p) const override { return painter_.XOf(p); }
    TPosition AtX(TRowNumber row, qreal x) const override { return painter_.AtX(row, x); }
    std::int64_t PageRows() const override { return VisibleRows(); }

    // The room for text, told to the rows when the size, the frame or the margins change.
    void PushRowWidth();
    // A hidden panel hears of a new size only once shown; rows read before that follow it all
    // the same.
    void Settle() const;
    // The editor's one notification of each change.
    void Changed(const TEditorChange& change);
    int RowHeight() const { return painter_.RowHeight(); }
    int VisibleRows() const;
    QPoint RowOrigin(qint64 row) const;
    qint64 MaxTopRow() const;
    void ScrollTo(qint64 row);
    QRect CaretRect() const;
    qreal PointerX(QPoint point) const;
    void ResetBlink();
    void Autoscroll(QPoint p);
    void StartDrag();

    TRowPainter painter_ { *this, rows_ };
    TRowModel rows_ { painter_ };
    TPanelClipboard clipboard_ { rows_ };
    TTextEditor editor_;
    qint64 topRow_ = 0;
    bool followEnd_ = false; // the program's append under way scrolls to the end
    bool tabChangesFocus_ = false;
    QBasicTimer blink_;
    QBasicTimer autoscroll_;
    bool caretShown_ = false;
    bool selecting_ = false;
    QPoint lastMouse_;
    // A press soon after a double-click, near it, is a triple-click.
    QElapsedTimer sinceDoubleClick_;
    QPoint doubleClickAt_;
    int wheelRemainder_ = 0;
    qint64 dropPosition_ = -1;
    // A press on the selection: a drag of it may follow.
    bool mightDrag_ = false;
    // The selection dragged from this panel, while the drag lasts and the text stays as it was.
    std::optional<std::pair<TPosition, TPosition>> dragged_;
    QList<QPointer<QAction>> menuActions_;
};

} // namespace twolink
