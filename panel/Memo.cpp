/*
 * Turns Qt events into calls on a text editor, a row layout and a row painter, and keeps the
 * scroll position between them. Text changes go through editor_, whose changed signal comes back
 * to Changed, which corrects the view and repaints. Positions are offsets in the text, rows are
 * what the layout makes of it at the current width, and topRow_ is the first row shown. Row
 * queries first settle a pending resize, because the rows depend on the width.
 */
#include "panel/Memo.h"

#include "panel/MemoAccessible.h"
#include "panel/RowText.h"
#include "pause/InputHold.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleHints>
#include <algorithm>
#include <climits>
#include <cmath>

namespace twolink {

namespace {

constexpr int kMargin = TRowPainter::kMargin;

TPosition At(qint64 p)
{
    return TPosition(p);
}

} // namespace

TMemo::TMemo(QWidget* parent)
    : QFrame(parent)
    // Held input reaches the panel only once the command is over; what arrives meanwhile without
    // an event to hold (a drop, a screen reader's edit) must not change what the command reads.
    , editor_(rows_, *this, clipboard_, [] { return !CommandRunning(); })
{
    // Connected before the accessibility hook: Qt calls slots in connection order, so the scroll
    // position is already corrected when a screen reader hears of the change and asks for
    // rectangles.
    connect(&editor_, &TTextEditor::changed, this, &TMemo::Changed);
    InstallMemoAccessibility(*this, editor_);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression);
    // paintEvent fills the contents and draws the frame itself, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
    setCursor(Qt::IBeamCursor);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
    // Gives the rows a width at once, so that text added before the first resize event has one to
    // be laid out in.
    PushRowWidth();
}

TMemo::~TMemo() = default;

// Brings the view in line with each change the editor reports. A position kept from before a text
// change may now name another character, so the drop mark goes. AddLines and SetLines hold
// followEnd_ up around their editor call, so the jump to the end happens here, while that call is
// still running; a user's change scrolls to the caret instead.
void TMemo::Changed(const TEditorChange& change)
{
    if (change.text) {
        dropPosition_ = -1;
        dragged_.reset();
        if (followEnd_)
            topRow_ = MaxTopRow();
    }
    if (change.user) {
        EnsureVisible(CaretPosition(), CaretPosition());
        ResetBlink();
    }
    update();
    if (change.text)
        emit textChanged();
}

// ---- The program's view: rows ---------------------------------------------------------------

void TMemo::AddLine(const QString& text)
{
    // The break closes the line, so whatever is appended next starts on a row of its own.
    AddLines(text + u'\n');
}

void TMemo::AddLines(const QString& lines)
{
    if (lines.isEmpty())
        return;
    // Adding "b\n" to "a" gives "a\nb\n", and adding it to "a\n" gives the same, since no break is
    // missing there.
    const TPosition end = rows_.End();
    followEnd_ = true;
    // A last line with text in it is still open.
    if (!rows_.EndsWithBreak())
        editor_.ProgramReplace(end, end, QStringLiteral("\n") + lines);
    else
        editor_.ProgramReplace(end, end, lines);
    followEnd_ = false;
}

void TMemo::ClearLines()
{
    SetText({});
}

void TMemo::SetText(const QString& text)
{
    // followEnd_ stays down here, so the new text is shown from its first row, where SetLines
    // shows its end.
    topRow_ = 0;
    editor_.SetText(text);
    update();
}

void TMemo::SetLines(TLineStore&& lines)
{
    followEnd_ = true;
    editor_.SetLines(std::move(lines));
    followEnd_ = false;
    update();
}

qint64 TMemo::RowCount() const
{
    Settle();
    return rows_.RowCount();
}

// Counts rows of the layout, the same ones that Line takes by index. "a\nb\n" on a wide panel has
// three rows, the last one empty, and counts as 2.
int TMemo::LineCount() const
{
    qint64 rows = RowCount();
    // An empty last line is an empty row, not counted.
    if (rows_.EndsWithBreak())
        --rows;
    return int(std::min<qint64>(rows, INT_MAX));
}

QString TMemo::Line(int i) const
{
    // Straight from where the store keeps the line, the rows laid out once: the replay reads a long
    // log line by line.
    Settle();
    // The bound agrees with LineCount: the empty row after a final break is out of range, and an
    // index out of range gives an empty string.
    if (i < 0 || i >= rows_.RowCount() - (rows_.EndsWithBreak() ? 1 : 0))
        return {};
    return RowTextOf(rows_, rows_.Span(TRowNumber(i)));
}

QString TMemo::Text() const
{
    // The empty row after a final line break is no line.
    const qint64 size = TextLength();
    // "a\nb\n" has size 4, so the range 0 to 3 gives "a\nb". The size test keeps an empty text
    // from asking for an end of -1.
    return TextRange(0, size - (size > 0 && rows_.EndsWithBreak() ? 1 : 0));
}

QString TMemo::TextRange(qint64 from, qint64 to) const
{
    return editor_.Range(At(from), At(to));
}

qint64 TMemo::RowOf(qint64 position) const
{
    Settle();
    return rows_.RowOf(At(position)).value;
}

qint64 TMemo::RowStart(qint64 row) const
{
    Settle();
    return rows_.RowStart(TRowNumber(row)).value;
}

qint64 TMemo::RowEnd(qint64 row) const
{
    Settle();
    return rows_.RowEnd(TRowNumber(row)).value;
}

// Logical lines end at the breaks in the text whatever the panel's width, so no resize has to be
// settled here as it is for rows.
qint64 TMemo::LineStartAt(qint64 position) const
{
    return rows_.LineStart(rows_.LineAt(At(position))).value;
}

qint64 TMemo::LineEndAt(qint64 position) const
{
    return rows_.LineEnd(rows_.LineAt(At(position))).value;
}

// ---- Editing, forwarded ---------------------------------------------------------------------

void TMemo::SetCaretPosition(qint64 position, bool keepAnchor)
{
    editor_.MoveCaret(At(position), keepAnchor);
}

void TMemo::Select(qint64 anchor, qint64 caret)
{
    editor_.Select(At(anchor), At(caret));
}

QString TMemo::SelectedText() const
{
    return editor_.SelectedText();
}

void TMemo::InsertText(const QString& text)
{
    editor_.InsertText(text);
}

void TMemo::ReplaceRange(qint64 from, qint64 to, const QString& text)
{
    editor_.Replace(At(from), At(to), text);
}

void TMemo::Undo()
{
    editor_.Undo();
}

void TMemo::Cut()
{
    editor_.Cut();
}

void TMemo::Copy() const
{
    editor_.Copy();
}

void TMemo::Paste()
{
    editor_.Paste();
}

void TMemo::DeleteSelection()
{
    editor_.DeleteSelection();
}

void TMemo::SelectAll()
{
    editor_.SelectAll();
}

// ---- Geometry and scrolling -----------------------------------------------------------------

int TMemo::VisibleRows() const
{
    // Counts whole rows only, and at least one, so that a panel too short for a row can still page
    // and scroll.
    return std::max(1, (contentsRect().height() - kMargin) / RowHeight());
}

QPoint TMemo::RowOrigin(qint64 row) const
{
    const QRect area = contentsRect();
    const qint64 y = area.top() + kMargin + (row - topRow_) * RowHeight();
    // Worked out in 64 bits and held to half of int's range, so that a row far out of view gives a
    // coordinate to which a caller can still add a height without overflow.
    return { area.left() + kMargin, int(std::clamp<qint64>(y, INT_MIN / 2, INT_MAX / 2)) };
}

qint64 TMemo::MaxTopRow() const
{
    // With 30 rows of which 10 fit, the view can start at row 20 at the latest; when all rows fit,
    // only at row 0.
    return std::max<qint64>(0, RowCount() - VisibleRows());
}

// Callers may pass any row, even a negative one, and rely on the clamp. Nothing is repainted when
// the top row stays the same.
void TMemo::ScrollTo(qint64 row)
{
    row = std::clamp<qint64>(row, 0, MaxTopRow());
    if (row == topRow_)
        return;
    topRow_ = row;
    update();
}

// Scrolls no further than needed. With rows 0 to 9 in view, a span over rows 12 to 14 puts row 5
// on top, which makes 14 the last row. A span over rows 12 to 30 does not fit, so the smaller
// value wins and its first row, 12, goes on top.
void TMemo::EnsureVisible(qint64 from, qint64 to)
{
    const qint64 first = RowOf(from);
    const qint64 last = std::max(first, RowOf(to));
    const qint64 rows = VisibleRows();
    if (first < topRow_)
        ScrollTo(first);
    else if (last >= topRow_ + rows)
        ScrollTo(std::min(first, last - rows + 1));
}

QRect TMemo::CharacterRect(qint64 position) const
{
    Settle();
    const TPosition p = rows_.Clamped(At(position));
    const qint64 row = rows_.RowOf(p).value;
    // One row beyond the whole ones is let through, as part of it may show at the bottom edge.
    if (row < topRow_ || row > topRow_ + VisibleRows())
        return {};
    return painter_.CharacterCell(p).translated(RowOrigin(row)).toAlignedRect();
}

QRect TMemo::CaretRect() const
{
    const qint64 row = RowOf(CaretPosition());
    if (row < topRow_ || row > topRow_ + VisibleRows())
        return {};
    const qreal x = painter_.CaretX(editor_.Caret(), editor_.Preedit(), editor_.PreeditCursor());
    const QPoint origin = RowOrigin(row);
    // Three pixels wide around the caret: at x 10.4 it covers pixels 9 to 11 from the row's
    // origin. The blink timer repaints just this rectangle.
    return QRect(origin.x() + int(std::lround(x)) - 1, origin.y(), 3, RowHeight());
}

// The pointer's x in a row.
qreal TMemo::PointerX(QPoint point) const
{
    // Every row has the same left edge, so row 0 serves even when it is scrolled out of view.
    return point.x() - RowOrigin(0).x();
}

qint64 TMemo::PositionAt(QPoint point) const
{
    const QPoint origin = RowOrigin(topRow_);
    const int dy = point.y() - origin.y();
    // Rounds down above the top row, where plain division would round towards zero. With rows 20
    // pixels high, a dy of -1 or -20 is one row up and -21 is two. The clamp then sends points
    // above or below the text to the first or last row.
    const qint64 row = std::clamp<qint64>(
        topRow_ + (dy < 0 ? -1 - (-dy - 1) / RowHeight() : dy / RowHeight()), 0, RowCount() - 1);
    return painter_.AtX(TRowNumber(row), point.x() - origin.x()).value;
}

QSize TMemo::sizeHint() const
{
    return { 256, 192 };
}

// ---- Painting -------------------------------------------------------------------------------

void TMemo::paintEvent(QPaintEvent* e)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.fillRect(area, palette().base());
    painter.setClipRect(area & e->rect());
    painter.setPen(palette().text().color());
    TRowPaint paint;
    paint.topRow = TRowNumber(topRow_);
    paint.origin = RowOrigin(topRow_);
    paint.exposed = e->rect();
    paint.caret = editor_.Caret();
    paint.anchor = editor_.Anchor();
    paint.preedit = editor_.Preedit();
    paint.preeditCursor = editor_.PreeditCursor();
    paint.caretShown = hasFocus() && caretShown_;
    paint.drop = At(dropPosition_);
    painter_.Paint(painter, paint);
    // The frame and the focus rectangle lie outside the contents, so the clip has to go before
    // they are drawn.
    painter.setClipping(false);
    drawFrame(&painter);
    if (hasFocus()) {
        painter.setPen(palette().color(QPalette::Highlight));
        // A one-pixel pen draws the right and bottom sides one pixel past the rectangle's size,
        // hence the -1 to stay inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TMemo::PushRowWidth()
{
    // The room between the margins in 64ths of a pixel: 100 pixels become 6400. A resize that
    // changes only the height gives the same value, and the layout is kept.
    const auto width = std::int32_t((contentsRect().width() - 2 * kMargin) * 64);
    if (width == rows_.RowWidth())
        return;
    rows_.SetRowWidth(width);
    painter_.ForgetRows();
}

void TMemo::Settle() const
{
    // What QWidget does before it renders a hidden widget: the size it was given is delivered.
    if (testAttribute(Qt::WA_PendingResizeEvent)) {
        auto* self = const_cast<TMemo*>(this);
        // Cleared before the event is sent, because resizeEvent leads through ScrollTo, MaxTopRow
        // and RowCount back to Settle, which would otherwise send the event again without end.
        self->setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent resize(size(), QSize());
        QCoreApplication::sendEvent(self, &resize);
    }
}

void TMemo::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    PushRowWidth();
    // The new size may have lowered the last possible top row, so the current one is clamped
    // again.
    ScrollTo(topRow_);
}

void TMemo::changeEvent(QEvent* e)
{
    QFrame::changeEvent(e);
    if (e->type() == QEvent::PaletteChange)
        painter_.ForgetImages();
    if (e->type() == QEvent::FontChange) {
        painter_.Forget();
        rows_.Relayout();
        ScrollTo(topRow_);
        // ScrollTo repaints only if the top row moves, but a new font changes every row.
        update();
    }
}

// ---- Keys and input methods -----------------------------------------------------------------

void TMemo::keyPressEvent(QKeyEvent* e)
{
    const bool page = e->matches(QKeySequence::MoveToNextPage) || e->matches(QKeySequence::SelectNextPage)
        || e->matches(QKeySequence::MoveToPreviousPage) || e->matches(QKeySequence::SelectPreviousPage);
    if (page) {
        // The view moves a page with the caret.
        const bool down
            = e->matches(QKeySequence::MoveToNextPage) || e->matches(QKeySequence::SelectNextPage);
        // Asked before KeyPress moves the caret. If the caret has nowhere to go, the view stays as
        // well; otherwise it shifts by a page, where the caret's move alone would bring its row
        // only just to the edge of the view.
        const TPosition target
            = editor_.Target(down ? TTextEditor::TMove::NextPage : TTextEditor::TMove::PreviousPage);
        if (target != editor_.Caret())
            ScrollTo(topRow_ + (down ? VisibleRows() : -VisibleRows()));
    }
    if (editor_.KeyPress(e))
        e->accept();
    else
        e->ignore();
}

bool TMemo::event(QEvent* e)
{
    // The contents can change size without a resize of the widget, for example when the frame's
    // width changes.
    if (e->type() == QEvent::ContentsRectChange) {
        PushRowWidth();
        ScrollTo(topRow_);
    } else if (e->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver the key as an ordinary press, where it would
        // otherwise trigger a matching shortcut.
        if (TTextEditor::Handles(static_cast<QKeyEvent*>(e))) {
            e->accept();
            return true;
        }
    } else if (e->type() == QEvent::KeyPress && !tabChangesFocus_) {
        // Tab is taken here because QWidget's own event handler may use it to move the focus
        // before keyPressEvent sees it. With Ctrl, Alt or Shift held it goes on to Qt.
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Tab
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
            editor_.InsertText(QStringLiteral("\t"));
            return true;
        }
    }
    return QFrame::event(e);
}

void TMemo::inputMethodEvent(QInputMethodEvent* e)
{
    if (!editor_.Editable()) {
        e->ignore();
        return;
    }
    // The cursor stands after the preedit text unless the input method sends a Cursor attribute.
    int cursor = int(e->preeditString().size());
    for (const QInputMethodEvent::Attribute& a : e->attributes())
        if (a.type == QInputMethodEvent::Cursor)
            cursor = a.start;
    editor_.InputMethod(
        e->commitString(), e->replacementStart(), e->replacementLength(), e->preeditString(), cursor);
    e->accept();
}

QVariant TMemo::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The surrounding text is the caret's line, up to a screenful either side in a huge one.
    constexpr qint64 reach = 1024;
    const qint64 caret = CaretPosition();
    const qint64 anchor = AnchorPosition();
    // With caret and anchor at 5000 in a line from 0 to 20000, the window runs from 3976 to 6024.
    // The cursor and anchor answers are counted from its start, so all of them must use this same
    // window.
    const qint64 from = std::max(LineStartAt(caret), std::min(caret, anchor) - reach);
    const qint64 to = std::min(LineEndAt(caret), std::max(caret, anchor) + reach);
    const auto clamped = [](qint64 n) { return int(std::clamp<qint64>(n, INT_MIN, INT_MAX)); };
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return CaretRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return clamped(caret - from);
    case Qt::ImAnchorPosition:
        // The anchor may be on another line, outside the window, and is then reported at the
        // nearer edge.
        return clamped(std::clamp(anchor, from, to) - from);
    case Qt::ImSurroundingText:
        return TextRange(from, to);
    case Qt::ImCurrentSelection:
        // A selection longer than the reach is answered with an empty string, so that no huge text
        // is built for a query.
        return std::abs(caret - anchor) <= reach ? SelectedText() : QString();
    case Qt::ImTextBeforeCursor:
        return TextRange(from, caret);
    case Qt::ImTextAfterCursor:
        return TextRange(caret, to);
    case Qt::ImAbsolutePosition:
        return caret;
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    default:
        return QFrame::inputMethodQuery(query);
    }
}

// ---- Mouse ----------------------------------------------------------------------------------

void TMemo::mousePressEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    const TPosition p = At(PositionAt(at));
    if (e->button() == Qt::LeftButton) {
        selecting_ = true;
        lastMouse_ = at;
        // Qt reports the second press of a double click as a double-click event, so a plain press
        // soon after it and close by is the third. The timer is invalidated below, which makes a
        // fourth press count as a single one.
        const bool triple = sinceDoubleClick_.isValid()
            && sinceDoubleClick_.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval()
            && (at - doubleClickAt_).manhattanLength() < QGuiApplication::styleHints()->startDragDistance();
        sinceDoubleClick_.invalidate();
        const bool shift = e->modifiers() & Qt::ShiftModifier;
        // A press on the selection may start a drag of it, as in Qt's text widgets.
        if (!triple && !shift && editor_.HasSelection() && p >= editor_.SelectionStart()
            && p <= editor_.SelectionEnd()) {
            // The caret stays put until it is known what the press becomes: mouseMoveEvent starts
            // a drag, or mouseReleaseEvent places the caret.
            selecting_ = false;
            mightDrag_ = true;
            e->accept();
            return;
        }
        editor_.Press(p, PointerX(at), triple ? 3 : 1, shift);
        e->accept();
        return;
    }
    if (e->button() == Qt::MiddleButton) {
        editor_.MiddleClickPaste(p);
        e->accept();
        return;
    }
    e->ignore();
}

void TMemo::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    selecting_ = true;
    doubleClickAt_ = e->position().toPoint();
    sinceDoubleClick_.start();
    editor_.Press(At(PositionAt(doubleClickAt_)), PointerX(doubleClickAt_), 2, false);
    e->accept();
}

void TMemo::mouseMoveEvent(QMouseEvent* e)
{
    if (mightDrag_ && (e->buttons() & Qt::LeftButton)) {
        // lastMouse_ still holds the point of the press, since this branch does not update it.
        if ((e->position().toPoint() - lastMouse_).manhattanLength() >= QApplication::startDragDistance()) {
            mightDrag_ = false;
            StartDrag();
        }
        e->accept();
        return;
    }
    if (!selecting_ || !(e->buttons() & Qt::LeftButton)) {
        e->ignore();
        return;
    }
    lastMouse_ = e->position().toPoint();
    Autoscroll(lastMouse_);
    // Outside the contents the timer takes over, so scrolling goes on while the pointer is held
    // still and sends no move events.
    const QRect area = contentsRect();
    if (lastMouse_.y() < area.top() || lastMouse_.y() > area.bottom())
        autoscroll_.start(50, this);
    else
        autoscroll_.stop();
    e->accept();
}

// Scrolls one row at most, and does so before reading the position, because PositionAt depends on
// the top row; the selection thus reaches into the row just uncovered.
void TMemo::Autoscroll(QPoint point)
{
    const QRect area = contentsRect();
    if (point.y() < area.top())
        ScrollTo(topRow_ - 1);
    else if (point.y() > area.bottom())
        ScrollTo(topRow_ + 1);
    editor_.DragTo(At(PositionAt(point)), PointerX(point));
}

void TMemo::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && mightDrag_) {
        // A click on the selection, not a drag: the caret goes there.
        mightDrag_ = false;
        const QPoint at = e->position().toPoint();
        editor_.Press(At(PositionAt(at)), PointerX(at), 1, false);
        e->accept();
        return;
    }
    if (e->button() != Qt::LeftButton || !selecting_) {
        e->ignore();
        return;
    }
    selecting_ = false;
    // Left running, the timer would go on extending the selection after the button is up.
    autoscroll_.stop();
    editor_.OfferSelection();
    e->accept();
}

void TMemo::wheelEvent(QWheelEvent* e)
{
    wheelRemainder_ += e->angleDelta().y();
    // Ordinary wheels send 120 for a notch and finer devices send less, so the rest is carried
    // over: three events of 50 make one step and leave 30. A positive delta scrolls up, hence the
    // minus below.
    const int steps = wheelRemainder_ / 120;
    if (steps != 0) {
        wheelRemainder_ -= steps * 120;
        ScrollTo(topRow_ - qint64(steps) * QApplication::wheelScrollLines());
    }
    e->accept();
}

void TMemo::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == blink_.timerId()) {
        caretShown_ = !caretShown_;
        update(CaretRect());
    } else if (e->timerId() == autoscroll_.timerId()) {
        Autoscroll(lastMouse_);
    } else {
        QFrame::timerEvent(e);
    }
}

void TMemo::ResetBlink()
{
    // Shown at once, so that the caret does not vanish in the middle of typing or moving.
    caretShown_ = true;
    // The flash time covers a whole cycle, on and off, so 1000 ms gives a toggle every 500. At
    // zero or less there is no timer and the caret stays on.
    const int period = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    if (hasFocus() && period > 0)
        blink_.start(period, this);
    else
        blink_.stop();
}

void TMemo::focusInEvent(QFocusEvent* e)
{
    QFrame::focusInEvent(e);
    ResetBlink();
    update();
}

void TMemo::focusOutEvent(QFocusEvent* e)
{
    QFrame::focusOutEvent(e);
    blink_.stop();
    caretShown_ = false;
    update();
}

} // namespace twolink
