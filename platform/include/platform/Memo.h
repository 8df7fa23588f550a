#pragma once

#include "textstore/LineStore.h"
#include "textstore/WrapIndex.h"

#include <QBasicTimer>
#include <QFrame>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QAction;
class QMenu;
class QTextLayout;

namespace twolink {

// A multi-line, user-editable text panel that the program treats as a list of rows.
//
// The text is kept in a compact line store and only the rows in view are laid out and painted,
// so a log of ten million lines costs about its own size in memory and appending to it costs the
// same at any length. Lines wider than the panel wrap at word boundaries, and inside a word too
// long for a row; the rows shown are what the program counts and reads. A single empty row at the
// end is not counted, so a panel whose text ends in a line break holds as many rows as its lines.
//
// Positions count UTF-16 code units of the whole text, each line break one, as QString does.
// The program's own changes (AddLines, ClearLines, SetText) never enter the undo history; the
// user's edits have one level of undo.
class TMemo : public QFrame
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
    qint64 TextLength() const { return store_.Size(); }
    // Units [from, to), clamped to the text.
    QString TextRange(qint64 from, qint64 to) const;

    // Editing as the user does it, through keys, the mouse, the menu or a screen reader.
    qint64 CaretPosition() const { return caret_; }
    qint64 AnchorPosition() const { return anchor_; }
    // Moves the caret (clamped to the text); keepAnchor extends the selection instead of
    // collapsing it. The view follows the caret.
    void SetCaretPosition(qint64 position, bool keepAnchor = false);
    void Select(qint64 anchor, qint64 caret);
    bool HasSelection() const { return caret_ != anchor_; }
    QString SelectedText() const;
    // Replaces the selection with text, as typing or a paste does; one undo step.
    void InsertText(const QString& text);
    // Replaces units [from, to) with text as a user's edit; one undo step.
    void ReplaceRange(qint64 from, qint64 to, const QString& text);
    bool CanUndo() const { return undo_.valid; }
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
    // Before a change of units from `from` on: a copy on the clipboard that it would alter takes
    // its own text.
    void Changing(qint64 from) const;

    enum class TEditKind { Program, User, Typing, Deleting };
    struct TUndo
    {
        bool valid = false;
        qint64 at = 0;
        std::u16string removed; // what the edit replaced
        qint64 inserted = 0; // how long what replaced it is
        TEditKind kind = TEditKind::User;
    };
    // A row as the store holds it: units [start, end) of `line`, which starts at lineStart.
    struct TRowSpan
    {
        qint64 row = 0;
        qint64 line = 0;
        qint64 lineStart = 0;
        quint32 start = 0;
        quint32 end = 0;
        bool lastOfLine = true;
    };

    // Widths of characters in the panel's font, in 1/64 pixel as the text layout counts them.
    struct TAdvance
    {
        int width = 0;
        bool mark = false; // combines with the character before it
    };
    TAdvance AdvanceOf(char32_t c) const;
    const std::array<int, 256>& NarrowAdvances() const;
    std::vector<std::uint32_t> BreaksOf(const TLineStore::TLineText& text) const;
    int WrapWidth() const; // in 1/64 pixel
    // The rows follow the panel's width and font; laid out again whenever either has changed.
    void EnsureLaidOut() const;
    void Replaced(const TLineStore::TChange& change);

    // The one path every change of the text takes.
    void Edit(qint64 from, qint64 to, const QString& text, TEditKind kind);
    void Changed(); // after one or more edits: repaint, signal
    bool Editable() const;

    TRowSpan Span(qint64 row) const;
    QString RowText(const TRowSpan& span) const;
    void LayOutRow(QTextLayout& layout, const TRowSpan& span, int preeditAt) const;
    // The laid-out row without preedit text, kept while it stays in view: appending a line
    // moves every row up, and shaping them all again would cost more than the append.
    const QTextLayout& RowLayout(const TRowSpan& span) const;
    // The row drawn on the panel's background, kept the same way.
    const QImage& RowImage(const QTextLayout& layout) const;
    int RowHeight() const;
    int VisibleRows() const;
    QPoint RowOrigin(qint64 row) const;
    qint64 MaxTopRow() const;
    void ScrollTo(qint64 row);
    void ScrollToEnd();
    QRect CaretRect() const;

    qint64 NextChar(qint64 p) const;
    qint64 PreviousChar(qint64 p) const;
    qint64 NextWord(qint64 p) const;
    qint64 PreviousWord(qint64 p) const;
    std::pair<qint64, qint64> WordAt(qint64 p) const;
    qint64 RowHome(qint64 p) const;
    qint64 RowEndFor(qint64 p) const;
    qint64 VerticalMove(qint64 p, qint64 rows);
    bool MoveKey(QKeyEvent* e);
    bool EditKey(QKeyEvent* e);
    void MoveCaret(qint64 p, bool keepAnchor, bool keepGoal = false);
    void SetPrimarySelection() const;
    void ResetBlink();
    void Autoscroll(QPoint p);

    TLineStore store_;
    mutable TWrapIndex wraps_;
    mutable int laidOutWidth_ = -1;
    qint64 caret_ = 0;
    qint64 anchor_ = 0;
    qreal goalX_ = -1; // the column kept by Up and Down
    qint64 topRow_ = 0;
    TUndo undo_;
    bool tabChangesFocus_ = false;
    QString preedit_;
    int preeditCursor_ = 0;
    QBasicTimer blink_;
    QBasicTimer autoscroll_;
    bool caretShown_ = false;
    bool selecting_ = false;
    bool selectingWords_ = false;
    std::pair<qint64, qint64> pressedWord_ { 0, 0 };
    QPoint lastMouse_;
    int wheelRemainder_ = 0;
    qint64 dropPosition_ = -1;
    bool undone_ = false; // the last undo step taken was an undo, so the next one redoes
    QList<QPointer<QAction>> menuActions_;

    mutable QHash<QString, std::shared_ptr<QTextLayout>> rowLayouts_;
    mutable QHash<QString, QImage> rowImages_;
    mutable QSize rowImageSize_;
    mutable qreal rowImageRatio_ = 0;
    mutable int rowHeight_ = 0; // 0 until measured in the current font
    mutable bool narrowReady_ = false;
    mutable std::array<int, 256> narrow_ {};
    mutable int widestNarrow_ = 0;
    mutable std::unordered_map<char32_t, TAdvance> wideAdvances_;
};

} // namespace twolink
