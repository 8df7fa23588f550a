/*
 * Keeps a panel's text in store_ and the breaks of its wrapped rows in wraps_, and draws, selects
 * and edits it by rows. Changes from the program and from the user meet in Edit, which brings
 * store, breaks, caret and undo record forward together; SetLines instead swaps the whole store.
 * Edit leaves scrolling, repainting and textChanged to its callers. A position counts units from
 * the start of the text; RowOf and Span translate between positions and rows, laying the text out
 * first when the width has changed. The user's edits are refused while a command runs. Clipboard
 * copies read the store late, so Changing must run before the store does change.
 */
#include "platform/Memo.h"

#include "platform/MemoAccessible.h"
#include "platform/Wait.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>

namespace twolink {

namespace {

// The widest angle the program writes, 0. and 15 digits, needs nearly every pixel of the
// narrowest panel.
constexpr int kMargin = 2;
// Larger changes reach a screen reader without their text: a message that size could cost the
// program its connection to the accessibility bus.
constexpr qint64 kAccessibleChangeLimit = 1 << 20;

// Borrows the string's buffer without copying, so the string must outlive the view and stay
// unchanged meanwhile.
std::u16string_view View(const QString& text)
{
    return { reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()) };
}

// Makes a string with units of its own, so the result does not depend on the argument's lifetime.
QString FromUnits(const std::u16string& units)
{
    return QString(reinterpret_cast<const QChar*>(units.data()), qsizetype(units.size()));
}

// Every line break a paste or the program may bring, as the one the store knows.
QString Normalized(const QString& text)
{
    // A '\n' is not listed: it passes through as it is.
    const auto isBreak
        = [](QChar c) { return c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator; };
    // The usual text has none of these and is returned shared, without a copy.
    if (std::none_of(text.begin(), text.end(), isBreak))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The '\r' of a "\r\n" pair is dropped here and its '\n' is added on the next turn, so
        // "a\r\nb\rc" becomes "a\nb\nc".
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue;
        out += isBreak(c) ? QChar(u'\n') : c;
    }
    return out;
}

// Control characters are drawn as their visible symbols, and a lone surrogate as the
// replacement character, one for one so that offsets stay the same.
char16_t Shown(char16_t u)
{
    // The control pictures stand in code order from 0x2400, so a tab, 0x09, becomes 0x2409.
    if (u < 0x20)
        return char16_t(0x2400 + u);
    // Delete lies outside that run and has its own picture.
    if (u == 0x7F)
        return 0x2421;
    return u;
}

// Surrogates count as parts of words, so word motions do not stop between the halves of a pair,
// and marks stay with the letter they follow.
bool IsWordUnit(char16_t u)
{
    return u == u'_' || QChar(u).isLetterOrNumber() || QChar::isSurrogate(u) || QChar(u).isMark();
}

// Below 0x80 just the space and the tab count; above it Qt's own notion of a space decides.
bool IsSpaceUnit(char16_t u)
{
    return u == u' ' || u == u'\t' || (u > 0x7F && QChar(u).isSpace());
}

// A line is held either as one byte a unit (Latin-1) or as UTF-16; the offsets mean the same in
// both, so callers need not know which it is.
QString PieceOf(const TLineStore::TLineText& text, quint32 from, quint32 to)
{
    if (text.narrow)
        return QString::fromLatin1(reinterpret_cast<const char*>(text.narrow + from), qsizetype(to - from));
    return QString(reinterpret_cast<const QChar*>(text.wide + from), qsizetype(to - from));
}

// One row, never wrapped: the row breaks are the panel's own.
void LayOut(QTextLayout& layout, const QFont& font, const QString& preedit, int preeditAt)
{
    layout.setFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    // A preeditAt of -1 means none. The preedit is put into the layout alone, so cursor offsets
    // behind it must be raised by its length.
    if (preeditAt >= 0 && !preedit.isEmpty())
        layout.setPreeditArea(preeditAt, preedit);
    // One line is made for the whole row; that is why callers read lineAt(0) without looking
    // further.
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Far wider than a panel, so spaces that hang past the edge still have their place in the
    // line.
    line.setLineWidth(1e6);
    line.setPosition({ 0, 0 });
    layout.endLayout();
}

// The primary selection is offered without copying: a selection of ten million lines would
// otherwise be copied at every change of it.
class TSelectionData final : public QMimeData
{
public:
    // Keeps the range alone; a client that asks for the text causes it to be read then.
    TSelectionData(const TMemo* memo, qint64 from, qint64 to)
        : memo_(memo)
        , from_(from)
        , to_(to)
    {
    }
    QStringList formats() const override { return { QStringLiteral("text/plain") }; }
    bool hasFormat(const QString& type) const override { return type == u"text/plain"; }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override
    {
        // The QPointer turns null when the panel goes, and the offer then yields nothing.
        if (type != u"text/plain" || !memo_)
            return {};
        return memo_->TextRange(from_, to_);
    }

private:
    QPointer<const TMemo> memo_;
    qint64 from_;
    qint64 to_;
};

// A copy offered to the clipboard from the store, so that copying a long log holds no second
// text; the panel gives it its own text before any change to what it copied, and when it goes.
class TCopyData final : public QMimeData
{
public:
    TCopyData(const TMemo* memo, qint64 from, qint64 to)
        : memo_(memo)
        , from_(from)
        , to_(to)
    {
    }
    QStringList formats() const override { return { QStringLiteral("text/plain") }; }
    bool hasFormat(const QString& type) const override { return type == u"text/plain"; }
    // Whether a change of memo's units from `from` on changes the copy.
    bool Covers(const TMemo* memo, qint64 from) const { return memo_ == memo && from < to_; }
    bool Of(const TMemo* memo) const { return memo_ == memo; }
    // Turns the offer from a range of the store into text of its own. It must run while the store
    // still holds the copied units; a second call does nothing, as memo_ is null by then.
    void Keep()
    {
        if (memo_)
            text_ = memo_->TextRange(from_, to_);
        // From here on requests are answered from text_, and Covers and Of no longer match the
        // panel.
        memo_ = nullptr;
    }

protected:
    QVariant retrieveData(const QString& type, QMetaType wanted) const override
    {
        if (type != u"text/plain")
            return {};
        if (!memo_)
            return text_;
        if (wanted.id() != QMetaType::QByteArray)
            return memo_->TextRange(from_, to_);
        // A client reading bytes gets UTF-8 made a block at a time, never the whole text as UTF-16.
        QByteArray bytes;
        // One byte a unit is exact for ASCII; other text makes the array grow.
        bytes.reserve(qsizetype(to_ - from_));
        for (qint64 at = from_; at < to_;) {
            // Blocks of 1048576 units bound the UTF-16 held at one time.
            qint64 end = std::min(to_, at + (qint64(1) << 20));
            QString piece = memo_->TextRange(at, end);
            // A surrogate pair stays whole.
            if (end < to_ && piece.back().isHighSurrogate()) {
                // Were the pair split between two blocks, each half would be converted alone and
                // come out as a replacement character. The block takes one more unit and the next
                // one starts after it.
                piece += memo_->TextRange(end, end + 1);
                ++end;
            }
            bytes += piece.toUtf8();
            at = end;
        }
        return bytes;
    }

private:
    const TMemo* memo_;
    qint64 from_;
    qint64 to_;
    QString text_;
};

} // namespace

TMemo::TMemo(QWidget* parent)
    : QFrame(parent)
{
    InstallMemoAccessibility();
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression);
    // Promises Qt that painting covers the whole widget, so nothing is erased beforehand:
    // paintEvent must go on filling the contents and drawing the frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
    setCursor(Qt::IBeamCursor);
    // Black on white whatever the desktop's colours are; the highlight colours are left as they
    // come.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
}

namespace {

// The copy the clipboard holds, while it holds one of a panel's: there is one clipboard.
QPointer<TCopyData> clipboardCopy;

} // namespace

// The clipboard may outlive the panel, and the copy holds a plain pointer to it. The store is
// still whole in the destructor's body, so the text is taken over now.
TMemo::~TMemo()
{
    if (clipboardCopy && clipboardCopy->Of(this))
        clipboardCopy->Keep();
}

// To be called before the store changes, with the first unit affected. With units 10 to 20 copied,
// a change at 15 alters the copy and one at 5 shifts it, so both make it keep its text; a change
// at 20 does not.
void TMemo::Changing(qint64 from) const
{
    if (clipboardCopy && clipboardCopy->Covers(this, from))
        clipboardCopy->Keep();
}

// ---- The program's view: rows ---------------------------------------------------------------

void TMemo::AddLine(const QString& text)
{
    AddLines(text + u'\n');
}

// Appends at the end. After a text that ends in a line break the last line is empty and takes the
// new text directly; after "abc" a break goes in first, so the new text starts a line of its own.
// A caret at the very end moves along with the end.
void TMemo::AddLines(const QString& lines)
{
    if (lines.isEmpty())
        return;
    const qint64 end = store_.Size();
    // A last line with text in it is still open.
    if (store_.LineLength(store_.LineCount() - 1) > 0)
        Edit(end, end, QStringLiteral("\n") + lines, TEditKind::Program);
    else
        Edit(end, end, lines, TEditKind::Program);
    ScrollToEnd();
    update();
    emit textChanged();
}

// Goes the way of SetText, so a copy on the clipboard is kept, a screen reader hears of the
// removal and textChanged is sent.
void TMemo::ClearLines()
{
    SetText({});
}

void TMemo::SetText(const QString& text)
{
    // Comes before Clear, since a copy still reading from the store would lose its text.
    Changing(0);
    const qint64 oldSize = store_.Size();
    // Sent while the old text can still be read. Edit below sees an empty store and reports the
    // insertion alone.
    if (QAccessible::isActive() && oldSize > 0) {
        QAccessibleTextRemoveEvent removed(
            this, 0, oldSize <= kAccessibleChangeLimit ? TextRange(0, oldSize) : QString());
        QAccessible::updateAccessibility(&removed);
    }
    store_.Clear();
    wraps_.Clear();
    // Reset before Edit, which works out new positions from the caret and the anchor it finds.
    caret_ = anchor_ = 0;
    undo_ = {};
    topRow_ = 0;
    // Going through Edit normalizes the line breaks and measures the new lines. Empty text returns
    // from there at once.
    Edit(0, 0, text, TEditKind::Program);
    // Edit carries positions at an insertion to its end, so the caret would now stand after the
    // text; it belongs at the start.
    caret_ = anchor_ = 0;
    Changed();
}

// The store is taken as it is, without Normalized, so a '\r' in it would be drawn as a symbol
// instead of ending a line.
void TMemo::SetLines(TLineStore&& lines)
{
    Changing(0);
    const bool accessible = QAccessible::isActive();
    if (accessible && store_.Size() > 0) {
        QAccessibleTextRemoveEvent removed(
            this, 0, store_.Size() <= kAccessibleChangeLimit ? TextRange(0, store_.Size()) : QString());
        QAccessible::updateAccessibility(&removed);
    }
    store_ = std::move(lines);
    wraps_.Clear();
    // Forces a new layout: WrapWidth returns multiples of 64, so it can never equal -1.
    laidOutWidth_ = -1;
    undo_ = {};
    topRow_ = 0;
    dropPosition_ = -1;
    caret_ = anchor_ = store_.Size();
    if (accessible && store_.Size() > 0) {
        QAccessibleTextInsertEvent inserted(
            this, 0, store_.Size() <= kAccessibleChangeLimit ? TextRange(0, store_.Size()) : QString());
        QAccessible::updateAccessibility(&inserted);
    }
    // Asks for the number of rows and so has the new text laid out before the panel is repainted.
    ScrollToEnd();
    Changed();
}

// Lays out first if the width has changed, so the count belongs to the present width.
qint64 TMemo::RowCount() const
{
    EnsureLaidOut();
    return wraps_.RowCount(store_.LineCount());
}

// The number of lines as the program sees them, which are rows: a wrapped line counts once for
// each of its rows. "a\nb\n" has three rows, the last one empty, and gives 2.
int TMemo::LineCount() const
{
    qint64 rows = RowCount();
    // Length 0 is an empty last line: an empty row, not counted.
    if (store_.LineLength(store_.LineCount() - 1) == 0)
        --rows;
    return int(std::min<qint64>(rows, INT_MAX));
}

// Takes a row number, and returns the units as stored, without the symbols RowText puts in for
// control characters. A number out of range gives an empty string.
QString TMemo::Line(int i) const
{
    if (i < 0 || i >= LineCount())
        return {};
    const TRowSpan span = Span(i);
    return PieceOf(store_.Line(span.line), span.start, span.end);
}

// Leaves out one final line break: "a\nb\n" gives "a\nb", while "a\nb" comes back whole.
QString TMemo::Text() const
{
    // The empty row after a final line break is no line.
    const bool open = store_.LineCount() > 1 && store_.LineLength(store_.LineCount() - 1) == 0;
    return TextRange(0, store_.Size() - (open ? 1 : 0));
}

// Accepts any range: it is clamped to the text, and an end before the start gives an empty string.
QString TMemo::TextRange(qint64 from, qint64 to) const
{
    from = std::clamp<qint64>(from, 0, store_.Size());
    to = std::clamp<qint64>(to, from, store_.Size());
    // Left unfilled because Copy writes each unit of it.
    QString text(qsizetype(to - from), Qt::Uninitialized);
    store_.Copy(from, to, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

// ---- Rows: widths and breaks ----------------------------------------------------------------

int TMemo::WrapWidth() const
{
    // In 64ths of a pixel, the unit of all the widths below, so that rows are added up in whole
    // numbers. Contents 250 pixels wide give (250 - 4) * 64 = 15744.
    return (contentsRect().width() - 2 * kMargin) * 64;
}

// Measures the 256 Latin-1 characters once for a font; a font change clears narrowReady_.
const std::array<int, 256>& TMemo::NarrowAdvances() const
{
    if (!narrowReady_) {
        const QFontMetricsF metrics(font());
        // Starts at 1 because EnsureLaidOut divides by it.
        widestNarrow_ = 1;
        for (int u = 0; u < 256; ++u) {
            // Measured as the character that will be drawn, so a control character takes the width
            // of its symbol.
            narrow_[std::size_t(u)]
                = int(std::lround(metrics.horizontalAdvance(QChar(Shown(char16_t(u)))) * 64));
            widestNarrow_ = std::max(widestNarrow_, narrow_[std::size_t(u)]);
        }
        narrowReady_ = true;
    }
    return narrow_;
}

// The width of a character beyond Latin-1, looked up first and measured through the font if it is
// new.
TMemo::TAdvance TMemo::AdvanceOf(char32_t c) const
{
    const auto it = wideAdvances_.find(c);
    if (it != wideAdvances_.end())
        return it->second;
    TAdvance advance;
    // A lone surrogate is drawn as the replacement character, so it takes that one's width.
    if (QChar::isSurrogate(c))
        c = QChar::ReplacementCharacter;
    const QChar::Category category = QChar::category(c);
    advance.mark = category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
    // Nonspacing and enclosing marks sit on the character before them and add no width. A spacing
    // mark does take room, but is still flagged as a mark, so no row starts with it.
    if (category != QChar::Mark_NonSpacing && category != QChar::Mark_Enclosing)
        advance.width
            = int(std::lround(QFontMetricsF(font()).horizontalAdvance(QString::fromUcs4(&c, 1)) * 64));
    wideAdvances_.emplace(c, advance);
    return advance;
}

// Breaks a line the way a row is filled: after spaces, which hang past the edge, or inside a
// word that does not fit a row of its own, never before a combining mark. Only lines that may
// not fit are measured, one table look-up a character.
std::vector<std::uint32_t> TMemo::BreaksOf(const TLineStore::TLineText& text) const
{
    // Offsets in the line at which a new row begins; an empty list means the line is one row.
    std::vector<std::uint32_t> breaks;
    const std::array<int, 256>& narrow = NarrowAdvances();
    // Read from the member, so EnsureLaidOut must have set it before a line is measured.
    const std::int64_t width = laidOutWidth_;
    // A line that would fit even if every character were the widest needs no look at its text.
    if (text.narrow && std::int64_t(text.length) * widestNarrow_ <= width)
        return breaks;
    std::int64_t x = 0;
    std::uint32_t rowStart = 0;
    std::uint32_t lastBreak = 0;
    std::uint32_t i = 0;
    while (i < text.length) {
        const char16_t u = text[i];
        std::uint32_t units = 1;
        int w = 0;
        bool mark = false;
        bool space = false;
        if (u < 256) {
            w = narrow[u];
            // A tab is drawn as its symbol, so it takes room like any other character.
            space = u == u' ';
        } else {
            char32_t c = u;
            // A valid pair is measured as one character and stepped over whole, so no break falls
            // between its halves.
            if (QChar::isHighSurrogate(u) && i + 1 < text.length && QChar::isLowSurrogate(text[i + 1])) {
                c = QChar::surrogateToUcs4(u, text[i + 1]);
                units = 2;
            }
            const TAdvance advance = AdvanceOf(c);
            w = advance.width;
            mark = advance.mark;
            space = IsSpaceUnit(u);
        }
        // A space never starts a new row: it may run past the edge, and the place after it is
        // remembered as the best one to break at. Its width still counts, so the next word finds
        // the row full.
        if (space) {
            x += w;
            i += units;
            lastBreak = i;
            continue;
        }
        // Requiring i > rowStart puts at least one character on each row, so the loop gets on even
        // if the panel is narrower than a character.
        if (x + w > width && i > rowStart && !mark) {
            // With room for 5 equal characters, "ab cdef" overflows at the 'e' and breaks after
            // the space, at 3, giving "ab " and "cdef". "abcdefg" has no space and breaks at 5,
            // giving "abcde" and "fg".
            const std::uint32_t at = lastBreak > rowStart ? lastBreak : i;
            breaks.push_back(at);
            // Goes back to the start of the word moved down and measures it again on the new row.
            // With lastBreak equal to rowStart, a word too long for that row too is then split
            // where it overflows.
            rowStart = lastBreak = i = at;
            x = 0;
            continue;
        }
        x += w;
        i += units;
    }
    return breaks;
}

// Brings wraps_ up to the present width. The functions that deal in rows call it first, so a
// resize costs a single layout however many of them follow.
void TMemo::EnsureLaidOut() const
{
    const int width = WrapWidth();
    if (width == laidOutWidth_)
        return;
    // Set before measuring, because BreaksOf takes its width from here.
    laidOutWidth_ = width;
    if (store_.Size() == 0) {
        // Nothing to measure: the character widths wait until there is.
        wraps_.Clear();
        return;
    }
    // Makes sure widestNarrow_ is known for the division that follows.
    NarrowAdvances();
    // A Latin-1 line no longer than this fits whatever it holds.
    const auto fits = std::uint32_t(std::max(0, width) / widestNarrow_);
    std::vector<TWrapIndex::TWrapped> wrapped;
    // At a width of 15744 and a widest character of 640, Latin-1 lines of up to 24 characters need
    // no measuring, as 24 * 640 = 15360.
    store_.ForEachLineLongerThan(fits, [&](std::int64_t line, const TLineStore::TLineText& text) {
        std::vector<std::uint32_t> breaks = BreaksOf(text);
        if (!breaks.empty())
            wrapped.push_back({ line, std::move(breaks) });
    });
    // Lines that fit are left out of the index: one without breaks counts as a single row.
    wraps_.Reset(std::move(wrapped));
}

// Measures just the lines the store reports as new. The line numbers are those after the change,
// so the store must already hold the new text; the index then replaces removedLines entries by
// insertedLines ones from firstLine on.
void TMemo::Replaced(const TLineStore::TChange& change)
{
    std::vector<TWrapIndex::TWrapped> wrapped;
    for (std::int64_t line = change.firstLine; line < change.firstLine + change.insertedLines; ++line) {
        std::vector<std::uint32_t> breaks = BreaksOf(store_.Line(line));
        if (!breaks.empty())
            wrapped.push_back({ line, std::move(breaks) });
    }
    wraps_.Replace(change.firstLine, change.removedLines, change.insertedLines, std::move(wrapped));
}

// ---- Changes --------------------------------------------------------------------------------

bool TMemo::Editable() const
{
    // Held input reaches the panel only once the command is over; what arrives meanwhile without
    // an event to hold (a drop, a screen reader's edit) must not change what the command reads.
    return !CommandRunning();
}

// Replaces [from, to), clamped to the text, by input. The kind decides where the caret goes and
// whether the change can be undone.
void TMemo::Edit(qint64 from, qint64 to, const QString& input, TEditKind kind)
{
    // Replaced corrects the breaks of the touched lines alone, so those of the other lines must be
    // right for this width beforehand.
    EnsureLaidOut();
    from = std::clamp<qint64>(from, 0, store_.Size());
    to = std::clamp<qint64>(to, from, store_.Size());
    // Normalized first, so that the length counted below is the number of units the store
    // receives.
    const QString text = Normalized(input);
    if (from == to && text.isEmpty())
        return;
    // The last moment at which a clipboard copy can still read the old units.
    Changing(from);
    const bool user = kind != TEditKind::Program;
    const bool accessible = QAccessible::isActive();
    std::u16string removed;
    // The old text is copied out just where something needs it: undo, whatever its size, or a
    // screen reader, up to the limit.
    if (user || (accessible && to - from <= kAccessibleChangeLimit))
        removed = store_.Text(from, to);
    Replaced(store_.Replace(from, to, View(text)));

    const qint64 added = text.size();
    const qint64 shift = added - (to - from);
    // Where a position ends up: behind the edit it shifts, inside it falls back to the start,
    // before it stays. If one unit replaces [5, 8), 10 becomes 8, 6 becomes 5 and 3 stays 3.
    const auto moved = [&](qint64 p) { return p >= to ? p + shift : std::min(p, from); };
    if (user) {
        caret_ = anchor_ = from + added;
    } else {
        caret_ = moved(caret_);
        anchor_ = moved(anchor_);
    }
    // The drop mark was a position in the old text.
    dropPosition_ = -1;

    if (accessible) {
        // Both texts must be small enough; otherwise the event still goes out, with its position
        // but empty text.
        const bool small = to - from <= kAccessibleChangeLimit && added <= kAccessibleChangeLimit;
        const QString old = small ? FromUnits(removed) : QString();
        const QString now = small ? text : QString();
        if (from == to) {
            QAccessibleTextInsertEvent event(this, int(std::min<qint64>(from, INT_MAX)), now);
            QAccessible::updateAccessibility(&event);
        } else if (added == 0) {
            QAccessibleTextRemoveEvent event(this, int(std::min<qint64>(from, INT_MAX)), old);
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextUpdateEvent event(this, int(std::min<qint64>(from, INT_MAX)), old, now);
            QAccessible::updateAccessibility(&event);
        }
    }

    // An edit at or behind the end of the user's last one leaves the record's position and length
    // true, so lines added at the end do not cost the user the undo.
    if (!user) {
        // A change of the program's before the end of the user's last edit leaves nothing to undo.
        if (undo_.valid && from < undo_.at + undo_.inserted)
            undo_ = {};
        return;
    }
    // After a new edit by the user there is nothing to redo.
    undone_ = false;
    // Typing that goes on exactly where the last insertion ended joins its record: letters typed
    // at 10, 11 and 12 are undone together. Typing over a selection starts a new record, since
    // from and to differ.
    if (undo_.valid && kind == undo_.kind && kind == TEditKind::Typing && from == to
        && from == undo_.at + undo_.inserted) {
        undo_.inserted += added;
    } else if (undo_.valid && kind == undo_.kind && kind == TEditKind::Deleting && added == 0
        && undo_.inserted == 0 && to == undo_.at) {
        // Backspacing: each deletion ends where the last one began, so its text goes in front.
        // From the end of "abc", 'c' and then 'b' leave the record with "bc" at 1.
        undo_.removed.insert(0, removed);
        undo_.at = from;
    } else if (undo_.valid && kind == undo_.kind && kind == TEditKind::Deleting && added == 0
        && undo_.inserted == 0 && from == undo_.at) {
        // Deleting forward: the position stays the same and the text removed next followed the
        // earlier one, so it goes behind.
        undo_.removed += removed;
    } else {
        undo_ = { true, from, std::move(removed), added, kind };
    }
}

void TMemo::Changed()
{
    update();
    emit textChanged();
}

// The user's edits that are neither typing nor single deletions come through here, as a step of
// undo of their own, and are dropped while a command runs.
void TMemo::ReplaceRange(qint64 from, qint64 to, const QString& text)
{
    if (!Editable())
        return;
    Edit(from, to, text, TEditKind::User);
    // The column that up and down keep is no longer where the caret stands.
    goalX_ = -1;
    EnsureVisible(caret_, caret_);
    ResetBlink();
    Changed();
}

// Replaces the selection; without one both ends are the caret and the text is simply inserted.
void TMemo::InsertText(const QString& text)
{
    ReplaceRange(std::min(caret_, anchor_), std::max(caret_, anchor_), text);
}

void TMemo::DeleteSelection()
{
    if (HasSelection())
        InsertText({});
}

// Swaps the last edit's new text with its old one and records the reverse, so a second call brings
// the edit back.
void TMemo::Undo()
{
    if (!undo_.valid || !Editable())
        return;
    const qint64 at = undo_.at;
    const qint64 end = at + undo_.inserted;
    // The record is read into locals and the text fetched first: the Edit below takes these units
    // out and may clear undo_ too.
    std::u16string redo = store_.Text(at, end);
    const QString restored = FromUnits(undo_.removed);
    const bool undone = undone_;
    // Made as a program's change so that Edit neither records nor merges it; the record is written
    // here instead.
    Edit(at, end, restored, TEditKind::Program);
    // For "abc" typed at 10, the first undo leaves a record that restores "abc" there and removes
    // nothing. The kind User keeps later typing or deleting from joining it.
    undo_ = { true, at, std::move(redo), restored.size(), TEditKind::User };
    // Alternates with each call, which is how the Redo key knows whether calling Undo would redo.
    undone_ = !undone;
    // Edit has moved the caret as for a program's change; after an undo it belongs behind the
    // restored text.
    caret_ = anchor_ = at + restored.size();
    goalX_ = -1;
    EnsureVisible(caret_, caret_);
    ResetBlink();
    Changed();
}

QString TMemo::SelectedText() const
{
    return TextRange(std::min(caret_, anchor_), std::max(caret_, anchor_));
}

void TMemo::Copy() const
{
    if (!HasSelection())
        return;
    // Holds the range and no text. The clipboard takes ownership, and the QPointer turns null once
    // it deletes the data.
    clipboardCopy = new TCopyData(this, std::min(caret_, anchor_), std::max(caret_, anchor_));
    QGuiApplication::clipboard()->setMimeData(clipboardCopy);
}

void TMemo::Cut()
{
    if (!HasSelection() || !Editable())
        return;
    // The copy refers to the store; the deletion that follows has it take its own text first,
    // through Changing.
    Copy();
    DeleteSelection();
}

// InsertText leads to ReplaceRange, which refuses the paste while a command runs.
void TMemo::Paste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data && data->hasText())
        InsertText(data->text());
}

void TMemo::SelectAll()
{
    anchor_ = 0;
    // The caret goes to the end, so the view follows it there.
    MoveCaret(store_.Size(), true);
    SetPrimarySelection();
}

// Does something just on platforms with a primary selection, such as X11. An empty selection
// leaves the earlier offer standing.
void TMemo::SetPrimarySelection() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (HasSelection() && clipboard->supportsSelection())
        clipboard->setMimeData(new TSelectionData(this, std::min(caret_, anchor_), std::max(caret_, anchor_)),
            QClipboard::Selection);
}

// ---- Caret and selection --------------------------------------------------------------------

void TMemo::SetCaretPosition(qint64 position, bool keepAnchor)
{
    MoveCaret(std::clamp<qint64>(position, 0, store_.Size()), keepAnchor);
}

void TMemo::Select(qint64 anchor, qint64 caret)
{
    anchor_ = std::clamp<qint64>(anchor, 0, store_.Size());
    MoveCaret(std::clamp<qint64>(caret, 0, store_.Size()), true);
}

// Expects p within the text: callers clamp it or take it from a function that does. keepAnchor
// extends the selection, and keepGoal is for vertical moves, which need the column kept.
void TMemo::MoveCaret(qint64 p, bool keepAnchor, bool keepGoal)
{
    // Noted before the move, as a selection that disappears has to be reported too.
    const bool hadSelection = HasSelection();
    caret_ = p;
    if (!keepAnchor)
        anchor_ = p;
    if (!keepGoal)
        goalX_ = -1;
    EnsureVisible(caret_, caret_);
    ResetBlink();
    update();
    if (QAccessible::isActive()) {
        // Going from a selection to none also counts as a change of selection; a plain cursor
        // event is for moves with no selection before or after.
        if (HasSelection() || hadSelection) {
            QAccessibleTextSelectionEvent selection(
                this, int(std::min(caret_, anchor_)), int(std::max(caret_, anchor_)));
            selection.setCursorPosition(int(caret_));
            QAccessible::updateAccessibility(&selection);
        } else {
            QAccessibleTextCursorEvent cursor(this, int(std::min<qint64>(caret_, INT_MAX)));
            QAccessible::updateAccessibility(&cursor);
        }
    }
}

qint64 TMemo::NextChar(qint64 p) const
{
    if (p >= store_.Size())
        return store_.Size();
    const std::int64_t line = store_.LineAt(p);
    const std::int64_t start = store_.LineStart(line);
    const TLineStore::TLineText text = store_.Line(line);
    auto i = std::uint32_t(p - start);
    // At the end of a line the next step is over the line break.
    if (i >= text.length)
        return p + 1;
    // Steps over a surrogate pair as one and then over the marks behind it: from the start of "e"
    // with a combining accent the result is 2.
    i += QChar::isHighSurrogate(text[i]) && i + 1 < text.length && QChar::isLowSurrogate(text[i + 1]) ? 2 : 1;
    while (i < text.length && QChar(text[i]).isMark())
        ++i;
    return start + i;
}

qint64 TMemo::PreviousChar(qint64 p) const
{
    if (p <= 0)
        return 0;
    const std::int64_t line = store_.LineAt(p);
    const std::int64_t start = store_.LineStart(line);
    // From the start of a line the step leads before the break that ends the previous one.
    if (p == start)
        return p - 1;
    const TLineStore::TLineText text = store_.Line(line);
    auto i = std::uint32_t(p - start);
    // Goes back over the marks to the character that carries them. Stopping at 1 leaves the step
    // below room, even in a line that begins with a mark.
    while (i > 1 && QChar(text[i - 1]).isMark())
        --i;
    --i;
    if (i > 0 && QChar::isLowSurrogate(text[i]) && QChar::isHighSurrogate(text[i - 1]))
        --i;
    return start + i;
}

// Passes one run of word characters or of punctuation and then the spaces after it, stopping at
// the end of the line. In "foo, bar" the stops from 0 are 3, 5 and 8.
qint64 TMemo::NextWord(qint64 p) const
{
    if (p >= store_.Size())
        return store_.Size();
    const std::int64_t line = store_.LineAt(p);
    const std::int64_t start = store_.LineStart(line);
    const TLineStore::TLineText text = store_.Line(line);
    auto i = std::uint32_t(p - start);
    // A line's end is a stop of its own; from there the move goes to the start of the next line.
    if (i >= text.length)
        return p + 1;
    if (IsWordUnit(text[i])) {
        while (i < text.length && IsWordUnit(text[i]))
            ++i;
    } else if (!IsSpaceUnit(text[i])) {
        while (i < text.length && !IsWordUnit(text[i]) && !IsSpaceUnit(text[i]))
            ++i;
    }
    while (i < text.length && IsSpaceUnit(text[i]))
        ++i;
    return start + i;
}

// The reverse of NextWord: spaces first, then one run. In "foo, bar" the stops from 8 are 5, 3 and
// 0.
qint64 TMemo::PreviousWord(qint64 p) const
{
    if (p <= 0)
        return 0;
    const std::int64_t line = store_.LineAt(p);
    const std::int64_t start = store_.LineStart(line);
    if (p == start)
        return p - 1;
    const TLineStore::TLineText text = store_.Line(line);
    auto i = std::uint32_t(p - start);
    while (i > 0 && IsSpaceUnit(text[i - 1]))
        --i;
    if (i > 0 && IsWordUnit(text[i - 1])) {
        while (i > 0 && IsWordUnit(text[i - 1]))
            --i;
    } else {
        while (i > 0 && !IsWordUnit(text[i - 1]) && !IsSpaceUnit(text[i - 1]))
            --i;
    }
    return start + i;
}

// The run of like characters around p: word characters, spaces or punctuation. In "foo, bar"
// position 1 gives 0 to 3, and position 3 gives the comma alone.
std::pair<qint64, qint64> TMemo::WordAt(qint64 p) const
{
    const std::int64_t line = store_.LineAt(p);
    const std::int64_t start = store_.LineStart(line);
    const TLineStore::TLineText text = store_.Line(line);
    auto i = std::uint32_t(p - start);
    if (text.length == 0)
        return { p, p };
    // Behind the last character, as for a click to the right of the line, that last character
    // decides.
    if (i >= text.length)
        i = text.length - 1;
    const auto same = [&](char16_t u) {
        const char16_t at = text[i];
        if (IsWordUnit(at))
            return IsWordUnit(u);
        if (IsSpaceUnit(at))
            return IsSpaceUnit(u);
        return !IsWordUnit(u) && !IsSpaceUnit(u);
    };
    std::uint32_t a = i;
    std::uint32_t b = i + 1;
    while (a > 0 && same(text[a - 1]))
        --a;
    while (b < text.length && same(text[b]))
        ++b;
    return { start + a, start + b };
}

qint64 TMemo::RowHome(qint64 p) const
{
    return RowStart(RowOf(p));
}

// For "ab cdef" broken at 3, the first row's end is given as 2, since position 3 is already on the
// second row.
qint64 TMemo::RowEndFor(qint64 p) const
{
    const TRowSpan span = Span(RowOf(p));
    const qint64 end = span.lineStart + span.end;
    // The end of a wrapped row is the start of the next one; stop before it, as a text layout does.
    return span.lastOfLine || span.end == span.start ? end : end - 1;
}

qint64 TMemo::VerticalMove(qint64 p, qint64 rows)
{
    // Measured on the first of several vertical moves and kept for the rest, so passing through a
    // short row does not lose the column.
    if (goalX_ < 0) {
        const TRowSpan span = Span(RowOf(p));
        goalX_ = RowLayout(span).lineAt(0).cursorToX(int(p - span.lineStart - span.start));
    }
    const qint64 target = RowOf(p) + rows;
    // Beyond the first or last row the caret goes to the start or the end of the text.
    if (target < 0)
        return 0;
    if (target >= RowCount())
        return store_.Size();
    const TRowSpan span = Span(target);
    qint64 at = span.lineStart + span.start
        + std::clamp<qint64>(RowLayout(span).lineAt(0).xToCursor(goalX_), 0, span.end - span.start);
    // The end of a wrapped row counts as the start of the next, so the caret would land one row
    // too far; it stays one unit before.
    if (!span.lastOfLine && at == span.lineStart + span.end && span.end > span.start)
        --at;
    return at;
}

// ---- Geometry -------------------------------------------------------------------------------

int TMemo::RowHeight() const
{
    // 0 means not yet measured. The height is a whole number of pixels and at least 1, because
    // scrolling and hit testing divide by it.
    if (rowHeight_ == 0) {
        const QFontMetricsF metrics(font());
        rowHeight_ = std::max(
            1, int(std::ceil(metrics.ascent() + metrics.descent() + std::max<qreal>(0, metrics.leading()))));
    }
    return rowHeight_;
}

// Counts the rows that fit whole; at least one, so that paging moves even in a panel too low for a
// row.
int TMemo::VisibleRows() const
{
    return std::max(1, (contentsRect().height() - kMargin) / RowHeight());
}

// The offset is narrowed to int, so it is meant for rows near the view; CharacterRect and
// CaretRect turn distant rows away before asking.
QPoint TMemo::RowOrigin(qint64 row) const
{
    const QRect area = contentsRect();
    return { area.left() + kMargin, area.top() + kMargin + int((row - topRow_) * RowHeight()) };
}

// The top row that places the last row at the bottom; 0 when everything fits.
qint64 TMemo::MaxTopRow() const
{
    return std::max<qint64>(0, RowCount() - VisibleRows());
}

// Accepts any row and clamps it, so callers may pass topRow_ plus or minus a step, or topRow_
// itself after the number of rows has changed.
void TMemo::ScrollTo(qint64 row)
{
    row = std::clamp<qint64>(row, 0, MaxTopRow());
    if (row == topRow_)
        return;
    topRow_ = row;
    update();
}

void TMemo::ScrollToEnd()
{
    // Only after a change, which repaints the panel anyway.
    topRow_ = MaxTopRow();
}

// Scrolls no further than needed. With 10 rows in view from row 0, row 12 makes row 3 the top one.
// A range taller than the view shows its first row.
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

qint64 TMemo::RowOf(qint64 position) const
{
    EnsureLaidOut();
    position = std::clamp<qint64>(position, 0, store_.Size());
    const std::int64_t line = store_.LineAt(position);
    qint64 row = wraps_.FirstRow(line);
    if (const std::vector<std::uint32_t>* breaks = wraps_.Breaks(line)) {
        const auto offset = std::uint32_t(position - store_.LineStart(line));
        // Counts the breaks at or before the offset. With breaks at 5 and 10, offset 4 is on the
        // line's first row and offset 5 on its second: a break belongs to the row it starts.
        row += std::upper_bound(breaks->begin(), breaks->end(), offset) - breaks->begin();
    }
    return row;
}

TMemo::TRowSpan TMemo::Span(qint64 row) const
{
    EnsureLaidOut();
    row = std::clamp<qint64>(row, 0, RowCount() - 1);
    const TWrapIndex::TRow r = wraps_.Row(row);
    TRowSpan span;
    span.row = row;
    span.line = r.line;
    span.lineStart = store_.LineStart(r.line);
    span.start = r.start;
    // The index marks the last row of a line with kLineEnd instead of an offset; the real end is
    // the line's length in the store.
    span.lastOfLine = r.end == TWrapIndex::kLineEnd;
    span.end = span.lastOfLine ? store_.LineLength(r.line) : r.end;
    return span;
}

qint64 TMemo::RowStart(qint64 row) const
{
    const TRowSpan span = Span(row);
    return span.lineStart + span.start;
}

// For a row wrapped in the middle of a line this is also the start of the next row.
qint64 TMemo::RowEnd(qint64 row) const
{
    const TRowSpan span = Span(row);
    return span.lineStart + span.end;
}

qint64 TMemo::LineStartAt(qint64 position) const
{
    return store_.LineStart(store_.LineAt(std::clamp<qint64>(position, 0, store_.Size())));
}

// The position before the line break, so the break itself is not included.
qint64 TMemo::LineEndAt(qint64 position) const
{
    const std::int64_t line = store_.LineAt(std::clamp<qint64>(position, 0, store_.Size()));
    return store_.LineStart(line) + store_.LineLength(line);
}

QString TMemo::RowText(const TRowSpan& span) const
{
    QString text = PieceOf(store_.Line(span.line), span.start, span.end);
    QChar* c = text.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = c[i].unicode();
        if (u < 0x20 || u == 0x7F) {
            c[i] = QChar(Shown(u));
        } else if (QChar::isHighSurrogate(u)) {
            // Steps over the low half of a valid pair, which would otherwise be taken for a lone
            // surrogate on the next turn.
            if (i + 1 < text.size() && QChar::isLowSurrogate(c[i + 1].unicode()))
                ++i;
            else
                c[i] = QChar::ReplacementCharacter;
        } else if (QChar::isLowSurrogate(u)) {
            c[i] = QChar::ReplacementCharacter;
        }
    }
    return text;
}

// Lays out a row outside the cache, since the preedit at preeditAt would make the result wrong for
// other rows with the same text.
void TMemo::LayOutRow(QTextLayout& layout, const TRowSpan& span, int preeditAt) const
{
    layout.setText(RowText(span));
    LayOut(layout, font(), preeditAt >= 0 ? preedit_ : QString(), preeditAt);
}

// Images are found by their text, so equal rows share one. The reference is good until the cache
// is next changed; paintEvent draws from it at once.
const QImage& TMemo::RowImage(const QTextLayout& layout) const
{
    const qreal ratio = devicePixelRatioF();
    const QSize size(contentsRect().width() - kMargin, RowHeight());
    // An image fits one size and one pixel ratio; a change of either empties the cache. Changes of
    // font and palette are dealt with in changeEvent.
    if (size != rowImageSize_ || ratio != rowImageRatio_) {
        rowImages_.clear();
        rowImageSize_ = size;
        rowImageRatio_ = ratio;
    }
    const QString text = layout.text();
    const auto found = rowImages_.constFind(text);
    if (found != rowImages_.constEnd())
        return *found;
    // In device pixels, and at least 1 by 1, because a painter cannot draw on an empty image.
    QImage image((QSizeF(size) * ratio).toSize().expandedTo({ 1, 1 }), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(palette().base().color());
    QPainter painter(&image);
    painter.setPen(palette().text().color());
    layout.draw(&painter, { 0, 0 });
    painter.end();
    // Two screens of rows.
    if (rowImages_.size() > 2 * VisibleRows() + 8)
        rowImages_.clear();
    return *rowImages_.insert(text, std::move(image));
}

// The reference lasts until a later call empties the cache, so callers finish with one layout
// before they ask for another row's.
const QTextLayout& TMemo::RowLayout(const TRowSpan& span) const
{
    const QString text = RowText(span);
    std::shared_ptr<QTextLayout>& layout = rowLayouts_[text];
    if (!layout) {
        layout = std::make_shared<QTextLayout>(text);
        LayOut(*layout, font(), {}, -1);
        // A few screens of rows; a scroll far away starts afresh.
        if (rowLayouts_.size() > 512) {
            // Clearing the table destroys the entry that layout refers to; this second owner keeps
            // the new layout alive until it is put back.
            const std::shared_ptr<QTextLayout> kept = layout;
            rowLayouts_.clear();
            rowLayouts_.insert(text, kept);
            return *kept;
        }
    }
    return *layout;
}

QRect TMemo::CharacterRect(qint64 position) const
{
    position = std::clamp<qint64>(position, 0, store_.Size());
    const qint64 row = RowOf(position);
    // One row more than fits whole is let through, as a part of it may show at the bottom.
    if (row < topRow_ || row > topRow_ + VisibleRows())
        return {};
    const TRowSpan span = Span(row);
    const QTextLine line = RowLayout(span).lineAt(0);
    const int offset = int(position - span.lineStart - span.start);
    const qreal x0 = line.cursorToX(offset);
    // At the end of the row there is no character to measure, so the rectangle is one pixel wide.
    const qreal x1 = offset < int(span.end - span.start) ? line.cursorToX(offset + 1) : x0 + 1;
    const QPoint origin = RowOrigin(row);
    // In right-to-left text the next position lies to the left, hence the smaller x and the
    // absolute width.
    return QRectF(
        origin.x() + std::min(x0, x1), origin.y(), std::max<qreal>(1, std::abs(x1 - x0)), RowHeight())
        .toAlignedRect();
}

QRect TMemo::CaretRect() const
{
    const qint64 row = RowOf(caret_);
    if (row < topRow_ || row > topRow_ + VisibleRows())
        return {};
    const TRowSpan span = Span(row);
    const int offset = int(caret_ - span.lineStart - span.start);
    qreal x = 0;
    if (preedit_.isEmpty()) {
        x = RowLayout(span).lineAt(0).cursorToX(offset);
    } else {
        // During composition the cached layout has no preedit, and the caret stands preeditCursor_
        // units into it, so the row is laid out afresh.
        QTextLayout layout;
        LayOutRow(layout, span, offset);
        x = layout.lineAt(0).cursorToX(offset + preeditCursor_);
    }
    const QPoint origin = RowOrigin(row);
    // Three pixels wide around the caret's one, so repainting this rectangle covers it wherever
    // rounding puts it.
    return QRect(origin.x() + int(std::floor(x)) - 1, origin.y(), 3, RowHeight());
}

qint64 TMemo::PositionAt(QPoint point) const
{
    const QPoint origin = RowOrigin(topRow_);
    const int dy = point.y() - origin.y();
    // Division rounds toward zero, so points above the top row are counted apart: with rows 16
    // pixels high, -1 and -16 give one row up and -17 two.
    const qint64 row = std::clamp<qint64>(
        topRow_ + (dy < 0 ? -1 - (-dy - 1) / RowHeight() : dy / RowHeight()), 0, RowCount() - 1);
    const TRowSpan span = Span(row);
    qint64 at = span.lineStart + span.start
        + std::clamp<qint64>(
            RowLayout(span).lineAt(0).xToCursor(point.x() - origin.x()), 0, span.end - span.start);
    // As in VerticalMove, a click past the end of a wrapped row must not put the caret on the next
    // one.
    if (!span.lastOfLine && at == span.lineStart + span.end && span.end > span.start)
        --at;
    return at;
}

QSize TMemo::sizeHint() const
{
    return { 256, 192 };
}

// ---- Painting -------------------------------------------------------------------------------

void TMemo::paintEvent(QPaintEvent* e)
{
    EnsureLaidOut();
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.fillRect(area, palette().base());
    painter.setClipRect(area & e->rect());
    painter.setPen(palette().text().color());
    const int height = RowHeight();
    const qint64 from = std::min(caret_, anchor_);
    const qint64 to = std::max(caret_, anchor_);
    const qint64 caretRow = RowOf(caret_);
    const qint64 rows = RowCount();
    QTextCharFormat selected;
    selected.setBackground(palette().highlight());
    selected.setForeground(palette().highlightedText());
    // Runs from the top row to the first one below the area to be painted, so the cost depends on
    // the view and not on the length of the text.
    for (qint64 row = topRow_; row < rows; ++row) {
        const QPoint origin = RowOrigin(row);
        if (origin.y() > e->rect().bottom())
            break;
        if (origin.y() + height <= e->rect().top())
            continue;
        const TRowSpan span = Span(row);
        const qint64 rowStart = span.lineStart + span.start;
        const qint64 rowEnd = span.lineStart + span.end;
        const bool caretHere = row == caretRow;
        const bool preedit = caretHere && !preedit_.isEmpty();
        // Declared out here because the reference below may refer to it for the rest of the turn.
        QTextLayout withPreedit;
        if (preedit)
            LayOutRow(withPreedit, span, int(caret_ - rowStart));
        const QTextLayout& layout = preedit ? withPreedit : RowLayout(span);
        QList<QTextLayout::FormatRange> formats;
        if (from < rowEnd && to > rowStart) {
            const qint64 a = std::max(from, rowStart) - rowStart;
            const qint64 b = std::min(to, rowEnd) - rowStart;
            // The preedit stands in the layout at the caret and pushes what follows to the right.
            // With the caret at 4, the anchor at 7 and a preedit of 2 units, the highlight covers
            // 6 to 9.
            const int shift
                = caretHere && !preedit_.isEmpty() && caret_ <= rowStart + a ? int(preedit_.size()) : 0;
            formats.append({ int(a) + shift, int(b - a), selected });
        }
        if (caretHere && !preedit_.isEmpty()) {
            QTextCharFormat underlined;
            underlined.setFontUnderline(true);
            formats.append({ int(caret_ - rowStart), int(preedit_.size()), underlined });
        }
        // A plain row is drawn once and then copied while it stays in view: drawing its glyphs
        // each time would cost far more, and push what the program does next out of the caches.
        if (formats.isEmpty())
            painter.drawImage(origin, RowImage(layout));
        else
            layout.draw(&painter, origin, formats);
        const QTextLine line = layout.lineAt(0);
        // A selected line break shows as a space's width of highlight after the row.
        if (span.lastOfLine && from <= rowEnd && to > rowEnd)
            painter.fillRect(QRectF(origin.x() + line.naturalTextWidth(), origin.y(),
                                 QFontMetricsF(font()).horizontalAdvance(u' '), height),
                palette().highlight());
        if (caretHere && hasFocus() && caretShown_)
            layout.drawCursor(
                &painter, origin, int(caret_ - rowStart) + (preedit_.isEmpty() ? 0 : preeditCursor_), 1);
        // A position at a wrap lies within the bounds of both rows; RowOf picks one, so the drop
        // mark is not drawn twice.
        if (dropPosition_ >= rowStart && dropPosition_ <= rowEnd && RowOf(dropPosition_) == row)
            layout.drawCursor(&painter, origin, int(dropPosition_ - rowStart), 1);
    }
    // The frame lies outside the contents, to which painting was clipped.
    painter.setClipping(false);
    drawFrame(&painter);
    if (hasFocus()) {
        painter.setPen(palette().color(QPalette::Highlight));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TMemo::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    EnsureLaidOut();
    // A wider or higher panel can lower the last possible top row; passing the present one has it
    // clamped.
    ScrollTo(topRow_);
}

void TMemo::changeEvent(QEvent* e)
{
    QFrame::changeEvent(e);
    // The row images have the colours drawn into them; the layouts hold none and may stay.
    if (e->type() == QEvent::PaletteChange)
        rowImages_.clear();
    // Whatever was measured or drawn with the old font goes: layouts, images, the row height and
    // the character widths.
    if (e->type() == QEvent::FontChange) {
        rowLayouts_.clear();
        rowImages_.clear();
        rowHeight_ = 0;
        narrowReady_ = false;
        wideAdvances_.clear();
        // A width that WrapWidth will not return, so ScrollTo, which asks for the number of rows,
        // lays everything out again.
        laidOutWidth_ = INT_MIN;
        ScrollTo(topRow_);
        update();
    }
}

// ---- Keys -----------------------------------------------------------------------------------

namespace {

// A motion with its two standard keys, one that moves the caret and one that extends the
// selection; op holds a TMoveOp.
struct TMoveKey
{
    QKeySequence::StandardKey move;
    QKeySequence::StandardKey select;
    int op;
};

enum TMoveOp {
    kNextChar,
    kPreviousChar,
    kNextWord,
    kPreviousWord,
    kNextRow,
    kPreviousRow,
    kNextPage,
    kPreviousPage,
    kRowStart,
    kRowEnd,
    kLineStart,
    kLineEnd,
    kTextStart,
    kTextEnd
};

// Qt's "line" is a row here and its "block" a line of the store. The first entry that matches a
// key wins.
const TMoveKey kMoveKeys[] = {
    { QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, kNextChar },
    { QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, kPreviousChar },
    { QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, kNextWord },
    { QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, kPreviousWord },
    { QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, kNextRow },
    { QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, kPreviousRow },
    { QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, kNextPage },
    { QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, kPreviousPage },
    { QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, kRowStart },
    { QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, kRowEnd },
    { QKeySequence::MoveToStartOfBlock, QKeySequence::SelectStartOfBlock, kLineStart },
    { QKeySequence::MoveToEndOfBlock, QKeySequence::SelectEndOfBlock, kLineEnd },
    { QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, kTextStart },
    { QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, kTextEnd },
};

// Looked at by Handled alone, to claim keys from shortcuts; what they do is decided in EditKey, so
// the two need to be changed together.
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
    const QChar c = text.at(0);
    // Format characters, such as a zero width joiner, are not printable but are text, so they are
    // let through first.
    if (c.category() == QChar::Other_Format)
        return true;
    // Compared for equality, so Control with Alt, which some layouts use for AltGr, can still
    // type.
    if (e->modifiers() == Qt::ControlModifier || e->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse
        || (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

// Accepting a ShortcutOverride makes Qt deliver the key to the panel instead of firing a shortcut
// of the window, so this has to say yes to the keys MoveKey and EditKey act on.
bool Handled(QKeyEvent* e)
{
    for (const TMoveKey& key : kMoveKeys)
        if (e->matches(key.move) || e->matches(key.select))
            return true;
    for (const QKeySequence::StandardKey key : kEditKeys)
        if (e->matches(key))
            return true;
    return e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter
        || Types(e);
}

} // namespace

bool TMemo::MoveKey(QKeyEvent* e)
{
    for (const TMoveKey& key : kMoveKeys) {
        const bool select = e->matches(key.select);
        if (!select && !e->matches(key.move))
            continue;
        const qint64 from = std::min(caret_, anchor_);
        const qint64 to = std::max(caret_, anchor_);
        qint64 p = caret_;
        bool keepGoal = false;
        switch (key.op) {
        // With a selection, a plain arrow key collapses it to the end on that side instead of
        // moving a character.
        case kNextChar:
            p = HasSelection() && !select ? to : NextChar(caret_);
            break;
        case kPreviousChar:
            p = HasSelection() && !select ? from : PreviousChar(caret_);
            break;
        case kNextWord:
            p = NextWord(caret_);
            break;
        case kPreviousWord:
            p = PreviousWord(caret_);
            break;
        case kNextRow:
        case kPreviousRow:
            p = VerticalMove(caret_, key.op == kNextRow ? 1 : -1);
            keepGoal = true;
            break;
        case kNextPage:
        case kPreviousPage: {
            const qint64 rows = key.op == kNextPage ? VisibleRows() : -VisibleRows();
            p = VerticalMove(caret_, rows);
            // View and caret move by the same number of rows, so the caret keeps its height in the
            // panel. Scrolling first leaves MoveCaret little or nothing to scroll.
            ScrollTo(topRow_ + rows);
            keepGoal = true;
            break;
        }
        case kRowStart:
            p = RowHome(caret_);
            break;
        case kRowEnd:
            p = RowEndFor(caret_);
            break;
        case kLineStart:
            p = LineStartAt(caret_);
            break;
        case kLineEnd:
            p = LineEndAt(caret_);
            break;
        case kTextStart:
            p = 0;
            break;
        default:
            p = store_.Size();
            break;
        }
        MoveCaret(p, select, keepGoal);
        // Plain moves leave the primary selection as it was.
        if (select)
            SetPrimarySelection();
        return true;
    }
    return false;
}

// True means the key is used up, even if it had nothing to do; false lets keyPressEvent pass it on
// to the parent.
bool TMemo::EditKey(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Undo)) {
        Undo();
    } else if (e->matches(QKeySequence::Redo)) {
        // Undo swaps back and forth, so it may be called here just when the last step was an undo;
        // otherwise Redo would undo.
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
        // Swallowed while a command runs, so that the key does not wander on to a parent widget.
        if (!Editable())
            return true;
        // A selection is what any of these keys deletes, before their own reach is considered.
        if (HasSelection()) {
            DeleteSelection();
            return true;
        }
        qint64 from = caret_;
        qint64 to = caret_;
        // From a caret without a selection one end of the range moves by a word or a character.
        // Backspace with modifiers other than Shift or the keypad's is not taken.
        if (e->matches(QKeySequence::DeleteEndOfWord))
            to = NextWord(caret_);
        else if (e->matches(QKeySequence::DeleteStartOfWord))
            from = PreviousWord(caret_);
        else if (e->matches(QKeySequence::Delete))
            to = NextChar(caret_);
        else if (!(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
            from = PreviousChar(caret_);
        else
            return false;
        // The kind Deleting lets a run of single deletions join into one step of undo.
        Edit(from, to, {}, TEditKind::Deleting);
        goalX_ = -1;
        EnsureVisible(caret_, caret_);
        ResetBlink();
        Changed();
    } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // With Control, Alt or Meta the key is left to the parent, for instance to a dialog's
        // default button.
        if ((e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) || !Editable())
            return false;
        // Goes in as a User edit, so a line break is a step of undo by itself and typing after it
        // starts a new one.
        InsertText(QStringLiteral("\n"));
    } else if (Types(e)) {
        if (!Editable())
            return true;
        // Typing over a selection records the replaced text, and the letters typed after it join
        // that record, so one undo brings the selected text back.
        Edit(std::min(caret_, anchor_), std::max(caret_, anchor_), e->text(), TEditKind::Typing);
        goalX_ = -1;
        EnsureVisible(caret_, caret_);
        ResetBlink();
        Changed();
    } else {
        return false;
    }
    return true;
}

void TMemo::keyPressEvent(QKeyEvent* e)
{
    if (MoveKey(e) || EditKey(e))
        e->accept();
    else
        e->ignore();
}

bool TMemo::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (Handled(key)) {
            e->accept();
            return true;
        }
    } else if (e->type() == QEvent::KeyPress && !tabChangesFocus_) {
        auto* key = static_cast<QKeyEvent*>(e);
        // Caught here because QWidget::event uses Tab to move the focus before keyPressEvent is
        // called. Shift+Tab is left to do that.
        if (key->key() == Qt::Key_Tab
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
            if (Editable())
                InsertText(QStringLiteral("\t"));
            // Used up even when no edit is allowed, so that Tab does not move the focus during a
            // command.
            return true;
        }
    }
    return QFrame::event(e);
}

// ---- Input methods --------------------------------------------------------------------------

void TMemo::inputMethodEvent(QInputMethodEvent* e)
{
    if (!Editable()) {
        e->ignore();
        return;
    }
    if (!e->commitString().isEmpty() || e->replacementLength() > 0) {
        qint64 from = std::min(caret_, anchor_);
        qint64 to = std::max(caret_, anchor_);
        // The range to replace is given relative to the caret: with the caret at 10, a start of -3
        // and a length of 3, it is [7, 10). A selection takes its place.
        if (!HasSelection() && e->replacementLength() > 0) {
            from = caret_ + e->replacementStart();
            to = from + e->replacementLength();
        }
        Edit(from, to, e->commitString(), TEditKind::Typing);
        goalX_ = -1;
    }
    // The preedit never enters the store; painting and CaretRect lay it into the caret's row until
    // it is committed or emptied.
    preedit_ = e->preeditString();
    // The cursor stands behind the preedit unless an attribute of the event places it elsewhere.
    preeditCursor_ = int(preedit_.size());
    for (const QInputMethodEvent::Attribute& a : e->attributes())
        if (a.type == QInputMethodEvent::Cursor)
            preeditCursor_ = a.start;
    EnsureVisible(caret_, caret_);
    ResetBlink();
    // A change of the preedit alone leaves the text as it was, so it repaints without textChanged.
    if (!e->commitString().isEmpty() || e->replacementLength() > 0)
        Changed();
    else
        update();
    e->accept();
}

QVariant TMemo::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The surrounding text is the caret's line, up to a screenful either side in a huge one.
    constexpr qint64 reach = 1024;
    // The answers below share one window, from 'from' to 'to'; cursor and anchor are given
    // relative to its start, so they fit the surrounding text handed out.
    const qint64 lineStart = LineStartAt(caret_);
    const qint64 from = std::max(lineStart, std::min(caret_, anchor_) - reach);
    const qint64 to = std::min(LineEndAt(caret_), std::max(caret_, anchor_) + reach);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return CaretRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(caret_ - from);
    case Qt::ImAnchorPosition:
        // The anchor may lie on another line, outside the window; it is then given as the nearer
        // end.
        return int(std::clamp(anchor_, from, to) - from);
    case Qt::ImSurroundingText:
        return TextRange(from, to);
    case Qt::ImCurrentSelection:
        // A longer selection is answered with empty text, so a query never copies a huge one.
        return std::abs(caret_ - anchor_) <= reach ? SelectedText() : QString();
    case Qt::ImTextBeforeCursor:
        return TextRange(from, caret_);
    case Qt::ImTextAfterCursor:
        return TextRange(caret_, to);
    case Qt::ImAbsolutePosition:
        return caret_;
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    default:
        return QFrame::inputMethodQuery(query);
    }
}

// ---- Mouse ----------------------------------------------------------------------------------

void TMemo::mousePressEvent(QMouseEvent* e)
{
    const qint64 p = PositionAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton) {
        selecting_ = true;
        selectingWords_ = false;
        // Remembered for the autoscroll timer, which has no pointer position of its own.
        lastMouse_ = e->position().toPoint();
        // Shift keeps the anchor, so the press extends the selection to the point clicked.
        MoveCaret(p, e->modifiers() & Qt::ShiftModifier);
        e->accept();
        return;
    }
    if (e->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() && Editable()) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Selection);
        if (data && data->hasText()) {
            // Taken whole before the edit, as the selection on offer may be this panel's own and
            // read from the same store.
            const QString text = data->text();
            MoveCaret(p, false);
            InsertText(text);
        }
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
    // Kept for the whole drag: however far it goes, the word first clicked stays selected.
    pressedWord_ = WordAt(PositionAt(e->position().toPoint()));
    selecting_ = true;
    selectingWords_ = true;
    anchor_ = pressedWord_.first;
    MoveCaret(pressedWord_.second, true);
    SetPrimarySelection();
    e->accept();
}

void TMemo::mouseMoveEvent(QMouseEvent* e)
{
    if (!selecting_ || !(e->buttons() & Qt::LeftButton)) {
        e->ignore();
        return;
    }
    lastMouse_ = e->position().toPoint();
    // Besides scrolling, this extends the selection to the pointer, so it runs for every move,
    // inside the panel too.
    Autoscroll(lastMouse_);
    const QRect area = contentsRect();
    // Outside the panel the timer goes on scrolling a row every 50 ms while the pointer stands
    // still.
    if (lastMouse_.y() < area.top() || lastMouse_.y() > area.bottom())
        autoscroll_.start(50, this);
    else
        autoscroll_.stop();
    e->accept();
}

// Takes one step of a drag, from a mouse move or from the timer: scrolls by a row when the point
// is above or below the contents, then selects up to the point.
void TMemo::Autoscroll(QPoint point)
{
    const QRect area = contentsRect();
    if (point.y() < area.top())
        ScrollTo(topRow_ - 1);
    else if (point.y() > area.bottom())
        ScrollTo(topRow_ + 1);
    const qint64 p = PositionAt(point);
    if (!selectingWords_) {
        MoveCaret(p, true);
        return;
    }
    const std::pair<qint64, qint64> word = WordAt(p);
    // Dragging back before the pressed word turns the selection round at that word's far end. With
    // 10 to 15 pressed, a word at 4 to 8 selects from 15 back to 4, and one at 20 to 25 selects
    // from 10 to 25.
    if (p < pressedWord_.first) {
        anchor_ = pressedWord_.second;
        MoveCaret(word.first, true);
    } else {
        anchor_ = pressedWord_.first;
        MoveCaret(std::max(word.second, pressedWord_.second), true);
    }
}

void TMemo::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !selecting_) {
        e->ignore();
        return;
    }
    selecting_ = false;
    autoscroll_.stop();
    // Offered once at the end of the drag and not at every move.
    SetPrimarySelection();
    e->accept();
}

void TMemo::wheelEvent(QWheelEvent* e)
{
    // A wheel notch counts 120; finer devices send less, and the rest is carried over. Three turns
    // of 40 make one step at the third.
    wheelRemainder_ += e->angleDelta().y();
    const int steps = wheelRemainder_ / 120;
    if (steps != 0) {
        wheelRemainder_ -= steps * 120;
        // A positive delta means turning away from the user, which moves the view up.
        ScrollTo(topRow_ - qint64(steps) * QApplication::wheelScrollLines());
    }
    e->accept();
}

void TMemo::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == blink_.timerId()) {
        caretShown_ = !caretShown_;
        // Only the caret's own rectangle needs repainting for a blink.
        update(CaretRect());
    } else if (e->timerId() == autoscroll_.timerId()) {
        Autoscroll(lastMouse_);
    } else {
        QFrame::timerEvent(e);
    }
}

// Shows the caret at once and restarts the period, so it stays visible while the user types or
// moves it.
void TMemo::ResetBlink()
{
    caretShown_ = true;
    // Shown for half the flash time and hidden for the other half. A time of zero or less turns
    // blinking off and the caret stays shown.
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
    // An unfocused panel draws no caret; ResetBlink turns it on again when the focus returns.
    caretShown_ = false;
    update();
}

// ---- Menu and drops -------------------------------------------------------------------------

void TMemo::AddMenuActions(const QList<QAction*>& actions)
{
    for (QAction* action : actions)
        menuActions_.append(action);
}

QMenu* TMemo::CreateContextMenu()
{
    auto* menu = new QMenu(this);
    const auto add = [&](const QString& text, QKeySequence::StandardKey key, bool enabled, auto slot) {
        // The key is written behind a tab as part of the text, so the action itself has no
        // shortcut registered.
        const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
        QAction* action = menu->addAction(shortcut.isEmpty() ? text : text + u'\t' + shortcut);
        action->setEnabled(enabled);
        // Enabled states are those at the time the menu is made. A command may start while it is
        // open, so the editing functions test Editable again.
        connect(action, &QAction::triggered, this, slot);
    };
    const bool editable = Editable();
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    add(tr("&Undo"), QKeySequence::Undo, editable && CanUndo(), [this] { Undo(); });
    menu->addSeparator();
    add(tr("Cu&t"), QKeySequence::Cut, editable && HasSelection(), [this] { Cut(); });
    add(tr("&Copy"), QKeySequence::Copy, HasSelection(), [this] { Copy(); });
    add(tr("&Paste"), QKeySequence::Paste, editable && clipboard && clipboard->hasText(),
        [this] { Paste(); });
    add(tr("Delete"), QKeySequence::UnknownKey, editable && HasSelection(), [this] { DeleteSelection(); });
    menu->addSeparator();
    add(tr("Select All"), QKeySequence::SelectAll, store_.Size() > 0, [this] { SelectAll(); });
    bool separated = false;
    for (const QPointer<QAction>& action : menuActions_) {
        // The actions belong to others; the QPointer shows which of them have been destroyed since
        // they were added.
        if (!action)
            continue;
        // The separator comes before the first action that still exists, so there is none if all
        // are gone.
        if (!separated)
            menu->addSeparator();
        separated = true;
        menu->addAction(action);
    }
    return menu;
}

void TMemo::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = CreateContextMenu();
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
    e->accept();
}

void TMemo::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasText() && Editable())
        e->acceptProposedAction();
    else
        e->ignore();
}

void TMemo::dragMoveEvent(QDragMoveEvent* e)
{
    if (!e->mimeData()->hasText() || !Editable()) {
        e->ignore();
        return;
    }
    // paintEvent draws a caret here to show where the text would go.
    dropPosition_ = PositionAt(e->position().toPoint());
    // Scrolls when the pointer is over a partly shown row at the bottom, so the place of the drop
    // stays in view.
    EnsureVisible(dropPosition_, dropPosition_);
    update();
    e->acceptProposedAction();
}

void TMemo::dragLeaveEvent(QDragLeaveEvent* e)
{
    dropPosition_ = -1;
    update();
    e->accept();
}

void TMemo::dropEvent(QDropEvent* e)
{
    dropPosition_ = -1;
    if (!e->mimeData()->hasText() || !Editable()) {
        e->ignore();
        update();
        return;
    }
    const qint64 at = PositionAt(e->position().toPoint());
    // Drops the selection first, so InsertText inserts at the point and replaces nothing.
    MoveCaret(at, false);
    InsertText(e->mimeData()->text());
    e->acceptProposedAction();
}

} // namespace twolink
