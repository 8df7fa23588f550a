/*
 * Presents a memo panel to screen readers through Qt's accessibility interfaces. Queries are
 * answered from the TMemo as they come, with no copy of the text kept; those about words, rows and
 * other units get a range from Around, which Answer turns into offsets and text. Edits go through
 * WhenIdle. In the other direction, InstallMemoAccessibility registers the factory and connects
 * the editor's changed signal to Announce, which raises the matching event.
 */
#include "panel/MemoAccessible.h"

#include "panel/Memo.h"
#include "panel/TextEditor.h"
#include "pause/InputHold.h"

#include <QAccessibleWidget>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <climits>

namespace twolink {

namespace {

// Words and sentences are looked for this far either side of the offset, so that a query in a
// line of ten million characters stays cheap.
constexpr qint64 kReach = 4096;

// The panel counts in 64 bits and the interface in int. A value out of range stops at the limit,
// where a plain cast could turn it into a wrong, even negative, offset.
int Clamped(qint64 value)
{
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

class TMemoAccessible final : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface
{
public:
    explicit TMemoAccessible(TMemo* memo)
        : QAccessibleWidget(memo, QAccessible::EditableText)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Qt reaches the text interfaces only through this call. The casts matter: each base has
        // its own address within the object, and the caller takes the returned void pointer for
        // exactly that base.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.multiLine = true;
        s.selectableText = true;
        s.focusable = true;
        return s;
    }

    // Text

    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        // The caret may stand before the anchor, so the two are put in order. Without a selection,
        // or for an index other than 0, both ends stay 0.
        if (index == 0 && Memo()->HasSelection()) {
            *start = Clamped(std::min(Memo()->CaretPosition(), Memo()->AnchorPosition()));
            *end = Clamped(std::max(Memo()->CaretPosition(), Memo()->AnchorPosition()));
        }
    }
    int selectionCount() const override { return Memo()->HasSelection() ? 1 : 0; }
    // The panel has one selection, so adding one replaces what was selected.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            Memo()->SetCaretPosition(Memo()->CaretPosition());
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0)
            Memo()->Select(start, end);
    }
    int cursorPosition() const override { return Clamped(Memo()->CaretPosition()); }
    void setCursorPosition(int position) override { Memo()->SetCaretPosition(position); }
    QString text(int start, int end) const override { return Memo()->TextRange(start, end); }
    using QAccessibleWidget::text;
    int characterCount() const override { return Clamped(Memo()->TextLength()); }

    QRect characterRect(int offset) const override
    {
        const QRect cell = Memo()->CharacterRect(offset);
        // A character out of view has a null rectangle, which is passed on as it is; mapping it
        // would give it a place on the screen.
        return cell.isNull() ? QRect() : QRect(Memo()->mapToGlobal(cell.topLeft()), cell.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = Memo()->mapFromGlobal(point);
        // PositionAt gives the nearest position for any point, so points outside the contents have
        // to be sorted out here.
        return Memo()->contentsRect().contains(local) ? Clamped(Memo()->PositionAt(local)) : -1;
    }
    void scrollToSubstring(int start, int end) override { Memo()->EnsureVisible(start, end); }
    QString attributes(int, int* start, int* end) const override
    {
        // One run of default attributes for the whole text.
        *start = 0;
        *end = characterCount();
        return {};
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        const std::pair<qint64, qint64> range = Around(offset, type);
        return Answer(range, start, end);
    }
    QString textBeforeOffset(
        int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        const std::pair<qint64, qint64> here = Around(offset, type);
        // Covers both an offset out of range, where first is -1, and a unit at the very start,
        // which has nothing before it.
        if (here.first <= 0 || type == QAccessible::NoBoundary)
            return Answer({ -1, -1 }, start, end);
        // Rows are stepped by number, other units by looking one character back. In "hello world",
        // offset 8 is in the word from 6 to 11, so the unit holding 5 is returned, which is the
        // space.
        const qint64 before = type == QAccessible::LineBoundary
            ? Memo()->RowStart(Memo()->RowOf(here.first) - 1)
            : here.first - 1;
        return Answer(Around(before, type), start, end);
    }
    QString textAfterOffset(
        int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        const std::pair<qint64, qint64> here = Around(offset, type);
        qint64 next = here.second;
        // Also stepped by number, so that the answer does not depend on whether a row's end takes
        // in the break after it.
        if (type == QAccessible::LineBoundary) {
            const qint64 row = Memo()->RowOf(offset) + 1;
            if (row >= Memo()->RowCount())
                return Answer({ -1, -1 }, start, end);
            next = Memo()->RowStart(row);
        }
        if (here.first < 0 || next >= Memo()->TextLength() || type == QAccessible::NoBoundary)
            return Answer({ -1, -1 }, start, end);
        return Answer(Around(next, type), start, end);
    }

    // Editable text. During a command the edits wait for it to end, in order with the input held
    // meanwhile: the command may be reading the panel.

    void deleteText(int start, int end) override { replaceText(start, end, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override
    {
        TMemo* memo = Memo();
        // The offsets and the text are captured by value, since the edit may run after this call
        // has returned.
        WhenIdle(memo, [memo, start, end, text] { memo->ReplaceRange(start, end, text); });
    }

private:
    // The cast holds because MemoFactory makes this object only for a TMemo.
    TMemo* Memo() const { return static_cast<TMemo*>(widget()); }

    QString Answer(std::pair<qint64, qint64> range, int* start, int* end) const
    {
        *start = Clamped(range.first);
        *end = Clamped(range.second);
        // The range (-1, -1) stands for no unit: both offsets are reported as -1, with an empty
        // text.
        return range.first < 0 ? QString() : Memo()->TextRange(range.first, range.second);
    }

    // The unit of `type` that holds `offset`, as positions; (-1, -1) when there is none.
    std::pair<qint64, qint64> Around(qint64 offset, QAccessible::TextBoundaryType type) const
    {
        const TMemo* memo = Memo();
        const qint64 size = memo->TextLength();
        if (offset < 0 || offset > size)
            return { -1, -1 };
        switch (type) {
        case QAccessible::NoBoundary:
            return { 0, size };
        case QAccessible::LineBoundary: {
            const qint64 row = memo->RowOf(offset);
            return { memo->RowStart(row), memo->RowEnd(row) };
        }
        case QAccessible::ParagraphBoundary: {
            // A paragraph takes in its line break, if it has one. In "ab\ncd", offset 1 gives 0 to
            // 3 and offset 4 gives 3 to 5.
            const qint64 end = memo->LineEndAt(offset);
            return { memo->LineStartAt(offset), end < size ? end + 1 : end };
        }
        case QAccessible::CharBoundary: {
            // The end of the text is a valid offset with no character after it, so its unit is
            // empty.
            if (offset == size)
                return { size, size };
            // A character outside the basic plane takes two UTF-16 units and is reported whole. At
            // the last unit of the text the string is shorter than 2, which the size test catches.
            const QString pair = memo->TextRange(offset, offset + 2);
            const bool surrogates = pair.size() == 2 && pair[0].isHighSurrogate() && pair[1].isLowSurrogate();
            return { offset, offset + (surrogates ? 2 : 1) };
        }
        case QAccessible::WordBoundary:
        case QAccessible::SentenceBoundary: {
            // Within the logical line, at most kReach either side.
            const qint64 from = std::max(memo->LineStartAt(offset), offset - kReach);
            const qint64 to = std::min(memo->LineEndAt(offset), offset + kReach);
            const QString window = memo->TextRange(from, to);
            QTextBoundaryFinder finder(
                type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Sentence,
                window);
            // The finder counts from the window's start: offset 5000 in a long line that starts at
            // 0 gives a window from 904 and a place in it of 4096. The results are shifted back by
            // the same amount.
            const auto at = qsizetype(offset - from);
            finder.setPosition(at);
            // At a boundary the unit starts right here; searching back from it would find the unit
            // before.
            qsizetype a = finder.isAtBoundary() ? at : finder.toPreviousBoundary();
            // The search back may have moved the finder, so it is put back before looking ahead.
            finder.setPosition(at);
            qsizetype b = finder.toNextBoundary();
            if (a < 0)
                a = 0;
            // The finder returns -1 when it finds no boundary, and the window's edge then stands
            // in for it. A word that reaches past the window is therefore cut there.
            if (b < 0)
                b = window.size();
            return { from + a, from + b };
        }
        }
        return { -1, -1 };
    }
};

QAccessibleInterface* MemoFactory(const QString& className, QObject* object)
{
    // Qt asks with the names of the base classes too, so a class derived from TMemo is also
    // served. A null result lets Qt try its other factories.
    if (className == QLatin1String(TMemo::staticMetaObject.className()) && object && object->isWidgetType())
        return new TMemoAccessible(static_cast<TMemo*>(object));
    return nullptr;
}

// The events a screen reader hears, raised from the editor's report of each change.
void Announce(TMemo* memo, const TTextEditor& editor, const TEditorChange& change)
{
    // With no assistive client listening, no event is built, which keeps ordinary editing cheap.
    if (!QAccessible::isActive())
        return;
    if (change.text) {
        const int at = Clamped(change.at.value);
        // An empty side decides the kind: nothing removed is an insertion, nothing inserted a
        // removal, and anything else an update that carries both texts.
        if (change.removedLength == 0) {
            QAccessibleTextInsertEvent event(memo, at, change.inserted);
            QAccessible::updateAccessibility(&event);
        } else if (change.insertedLength == 0) {
            QAccessibleTextRemoveEvent event(memo, at, change.removed);
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextUpdateEvent event(memo, at, change.removed, change.inserted);
            QAccessible::updateAccessibility(&event);
        }
    } else if (editor.HasSelection() || change.hadSelection) {
        // Raised as well when a selection has just gone, so that the client learns of that; a
        // plain caret move takes the branch below.
        QAccessibleTextSelectionEvent selection(
            memo, Clamped(editor.SelectionStart().value), Clamped(editor.SelectionEnd().value));
        selection.setCursorPosition(Clamped(editor.Caret().value));
        QAccessible::updateAccessibility(&selection);
    } else {
        QAccessibleTextCursorEvent cursor(memo, Clamped(editor.Caret().value));
        QAccessible::updateAccessibility(&cursor);
    }
}

} // namespace

void InstallMemoAccessibility(TMemo& memo, const TTextEditor& editor)
{
    // The factory serves the whole process, so it is installed once however many panels there are,
    // while each panel gets its own connection.
    static const bool installed = [] {
        QAccessible::installFactory(&MemoFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // With the memo as context object, Qt drops the connection when the memo is destroyed, so the
    // captured reference is not used after that.
    QObject::connect(&editor, &TTextEditor::changed, &memo,
        [&memo, &editor](const TEditorChange& change) { Announce(&memo, editor, change); });
}

} // namespace twolink
