/*
 * Measures, lays out and paints the rows a row model supplies, and converts between text positions
 * and x coordinates. Measured widths are whole numbers of 1/64 pixel; they are kept in caches_
 * together with the row layouts and the finished row images. Control characters and lone
 * surrogates are swapped one for one before layout, so an offset in a layout is also an offset in
 * the row. Hit-testing, caret placement and painting share RowLayout and so agree on where a
 * letter stands, while a row holding input-method text gets a temporary layout. Wrap finds row
 * breaks for a line, whereas LayOut takes a row as already broken.
 */
#include "panel/RowPainter.h"

#include "panel/RowText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace twolink {

namespace {

// Control characters are drawn as their visible symbols, and a lone surrogate as the
// replacement character, one for one so that offsets stay the same. A tab is white space to the
// next tab stop.
char16_t DrawnAs(char16_t u)
{
    // The symbols from U+2400 on follow the order of the control codes, so 0x0A becomes 0x240A.
    // 0x7F lies outside that run and has its own symbol.
    if (u < 0x20 && u != u'\t')
        return char16_t(0x2400 + u);
    if (u == 0x7F)
        return 0x2421;
    return u;
}

// Tab stops as QPlainTextEdit places them by default.
constexpr qreal kTabStop = 80;

} // namespace

// Both are kept as pointers, so the widget and the rows must outlive the painter.
TRowPainter::TRowPainter(const QWidget& widget, const TRowModel& rows)
    : widget_(&widget)
    , rows_(&rows)
{
}

TRowPainter::~TRowPainter() = default;

// Images are looked up by kind and text, and RowImage notices a new size or pixel ratio by itself.
// The palette's colours are painted in but not part of the key, so a change of colours needs this
// call.
void TRowPainter::ForgetImages() const
{
    for (auto& images : caches_.images)
        images.clear();
}

// Layouts are looked up by text and kind alone. A right-to-left one also holds the row width it
// was made with, so it must be dropped when that width changes. Images are drawn from layouts and
// go with them.
void TRowPainter::ForgetRows()
{
    for (auto& layouts : caches_.layouts)
        layouts.clear();
    ForgetImages();
}

qreal TRowPainter::Room() const
{
    // The model keeps its width in 1/64 pixel: 32000 there is 500 pixels here.
    return rows_->RowWidth() / 64.0;
}

// ---- Widths and breaks ----------------------------------------------------------------------

const std::array<std::int32_t, 256>& TRowPainter::NarrowWidths()
{
    // All 256 widths are measured together on first use and then read from the table.
    if (!caches_.narrowReady) {
        const QFontMetricsF metrics(widget_->font());
        // Starting at 1 keeps the widest width above zero even if the font reports no advance for
        // these characters.
        caches_.widestNarrow = 1;
        for (int u = 0; u < 256; ++u) {
            // A tab's width depends on where it stands in the row, so the table holds 0 for it.
            // For the others an advance of 7.3 pixels becomes 467.
            const std::int32_t w = u == '\t'
                ? 0
                : std::int32_t(std::lround(metrics.horizontalAdvance(QChar(DrawnAs(char16_t(u)))) * 64));
            caches_.narrow[std::size_t(u)] = w;
            caches_.widestNarrow = std::max(caches_.widestNarrow, w);
        }
        caches_.narrowReady = true;
    }
    return caches_.narrow;
}

std::int32_t TRowPainter::WidestNarrow()
{
    // Called for its side effect: filling the table also sets widestNarrow.
    NarrowWidths();
    return caches_.widestNarrow;
}

std::int32_t TRowPainter::Width(char32_t c)
{
    const auto it = caches_.wide.find(c);
    if (it != caches_.wide.end())
        return it->second;
    // A surrogate that arrives alone is measured as the replacement character, which is what
    // MakeShown puts in its place.
    const char32_t shown = QChar::isSurrogate(c) ? char32_t(QChar::ReplacementCharacter) : c;
    const QChar::Category category = QChar::category(shown);
    std::int32_t w = 0;
    // These marks are drawn over the letter before them and keep the width 0.
    if (category != QChar::Mark_NonSpacing && category != QChar::Mark_Enclosing)
        w = std::int32_t(
            std::lround(QFontMetricsF(widget_->font()).horizontalAdvance(QString::fromUcs4(&shown, 1)) * 64));
    // Stored under the character asked for, not the one measured, so that the lookup above finds
    // it next time.
    caches_.wide.emplace(c, w);
    return w;
}

// Measures the string as a whole, so kerning and joined letters count; a sum of single widths can
// differ from it.
std::int32_t TRowPainter::TextWidth(std::u16string_view text)
{
    QString shown(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
    for (QChar& c : shown)
        c = QChar(DrawnAs(c.unicode()));
    return std::int32_t(std::lround(QFontMetricsF(widget_->font()).horizontalAdvance(shown) * 64));
}

std::int32_t TRowPainter::Overhang(char16_t u)
{
    const auto it = caches_.overhangs.find(u);
    if (it != caches_.overhangs.end())
        return it->second;
    // A negative right bearing means that the glyph reaches past its advance. A bearing of -0.5
    // pixel gives 32, and a positive one gives 0.
    const qreal bearing = QFontMetricsF(widget_->font()).rightBearing(QChar(DrawnAs(u)));
    const auto overhang = std::int32_t(std::lround(std::max<qreal>(0, -bearing) * 64));
    caches_.overhangs.emplace(u, overhang);
    return overhang;
}

std::int32_t TRowPainter::WidestOverhang()
{
    // A negative value means not yet measured. It is set to 0 before the loop, which then takes
    // the largest overhang of the first 256 characters.
    if (caches_.widestOverhang < 0) {
        caches_.widestOverhang = 0;
        for (int u = 0; u < 256; ++u)
            caches_.widestOverhang = std::max(caches_.widestOverhang, Overhang(char16_t(u)));
    }
    return caches_.widestOverhang;
}

std::int32_t TRowPainter::TabStop()
{
    return std::int32_t(kTabStop * 64);
}

void TRowPainter::Boundaries(std::u16string_view line, std::vector<std::uint8_t>& flags)
{
    // One flag byte for each UTF-16 unit, whatever the vector held before.
    flags.assign(line.size(), 0);
    // fromRawData doesn't copy, so text is valid only as long as line's units are.
    const QString text
        = QString::fromRawData(reinterpret_cast<const QChar*>(line.data()), qsizetype(line.size()));
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, text);
    // Starts at 0 so that the first unit counts as a letter's start. The finder returns -1 when it
    // is done, which ends the loop.
    for (qsizetype p = 0; p >= 0 && p < text.size(); p = letters.toNextBoundary())
        flags[std::size_t(p)] |= kLetterStart;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    // Neither the line's start nor its end is flagged, as no row can break there.
    for (qsizetype p = breaks.toNextBoundary(); p > 0 && p < text.size(); p = breaks.toNextBoundary())
        flags[std::size_t(p)] |= kBreakBefore;
    // White space that may break ends a piece whatever the line-breaking rules say of what follows
    // (after "3.14 " before "3.14", say), as Qt's text layout breaks lines.
    const auto breakingSpace
        = [](char16_t u) { return QChar::isSpace(u) && QChar(u).decompositionTag() != QChar::NoBreak; };
    // In "a  b" units 1 and 2 get kSpace and only unit 3 gets kBreakBefore, since the break falls
    // after the whole run of spaces. A no-break space is flagged as a space but opens no break
    // after it.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (QChar::isSpace(line[i]))
            flags[i] |= kSpace;
        if (i > 0 && breakingSpace(line[i - 1]) && !QChar::isSpace(line[i]))
            flags[i] |= kBreakBefore;
    }
}

bool TRowPainter::Wrap(std::u16string_view line, std::int32_t width, std::vector<std::uint32_t>& breaks)
{
    // A copy, because MakeShown changes the text in place. It keeps the length, so row starts
    // found in the copy hold for line as well.
    QString text(reinterpret_cast<const QChar*>(line.data()), qsizetype(line.size()));
    MakeShown(text);
    QTextLayout layout(text, widget_->font());
    QTextOption option;
    // A word wider than the row is split where the row ends instead of running past it.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(kTabStop);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        row.setLineWidth(width / 64.0);
        // The first row starts at 0 and isn't reported, so a line that fits adds nothing. Breaks
        // are appended; what the vector held stays.
        if (row.textStart() > 0)
            breaks.push_back(std::uint32_t(row.textStart()));
    }
    layout.endLayout();
    return true;
}

// ---- Rows -----------------------------------------------------------------------------------

int TRowPainter::RowHeight() const
{
    // 0 means not yet measured. The result is at least 1, which RowImage relies on when it divides
    // by it. Ascent 12.4 and descent 3.2 without leading give 16.
    if (caches_.rowHeight == 0) {
        const QFontMetricsF metrics(widget_->font());
        caches_.rowHeight = std::max(
            1, int(std::ceil(metrics.ascent() + metrics.descent() + std::max<qreal>(0, metrics.leading()))));
    }
    return caches_.rowHeight;
}

QString TRowPainter::RowText(const TRowSpan& span) const
{
    // The length stays that of the span, so p - span.Start() indexes the shown text too.
    QString text = RowTextOf(*rows_, span);
    MakeShown(text);
    return text;
}

void TRowPainter::MakeShown(QString& text)
{
    QChar* c = text.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = c[i].unicode();
        if ((u < 0x20 && u != u'\t') || u == 0x7F) {
            c[i] = QChar(DrawnAs(u));
        } else if (QChar::isHighSurrogate(u)) {
            // The extra step passes over the low half of a proper pair, which the last branch
            // would otherwise take for a lone one.
            if (i + 1 < text.size() && QChar::isLowSurrogate(c[i + 1].unicode()))
                ++i;
            else
                c[i] = QChar::ReplacementCharacter;
        } else if (QChar::isLowSurrogate(u)) {
            c[i] = QChar::ReplacementCharacter;
        }
    }
}

// A row takes its direction from its whole line, as a paragraph does; Latin-1 is all
// left-to-right, so the program's own lines are never looked at.
bool TRowPainter::RightToLeft(const TRowSpan& span) const
{
    if (rows_->Latin1(span.line))
        return false;
    // isRightToLeft goes by the first letter with a strong direction. The limit of 4096 units
    // keeps a very long line cheap to test for each of its rows.
    return TextOf(*rows_, span.lineStart, std::min(span.lineStart + 4096, rows_->LineEnd(span.line)))
        .isRightToLeft();
}

TRowPainter::TKind TRowPainter::KindOf(const TRowSpan& span) const
{
    if (!RightToLeft(span))
        return kLeftToRight;
    // A row that its line continues after is kept apart from the line's last row, because LayOut
    // places the two differently.
    return span.lastOfLine ? kRightToLeft : kRightToLeftWrapped;
}

// One row, never wrapped: the row breaks are the model's own.
void TRowPainter::LayOut(QTextLayout& layout, TKind kind, const QString& preedit, int preeditAt) const
{
    const bool rtl = kind != kLeftToRight;
    layout.setFont(widget_->font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(kTabStop);
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    // The preedit has to be set before beginLayout. From then on cursor positions in the layout
    // count its characters, though layout.text() doesn't contain them.
    if (preeditAt >= 0 && !preedit.isEmpty())
        layout.setPreeditArea(preeditAt, preedit);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // A right-to-left row is aligned to the right edge and so needs the real width, at least 1. A
    // left-to-right row starts at 0, and a huge width keeps the edge out of play.
    line.setLineWidth(rtl ? std::max<qreal>(1, Room()) : 1e6);
    qreal x = 0;
    if (kind == kRightToLeftWrapped) {
        // The white space a wrapped row ends with lies, right to left, at the row's left end; a
        // wrapping layout hangs it past the edge, so that the letters start at the edge.
        const QString text = layout.text();
        // For three letters and two spaces shown ends at 3 of 5, and the row moves left by the
        // distance between cursor positions 3 and 5.
        int shown = int(text.size());
        while (shown > 0 && text[shown - 1].isSpace())
            --shown;
        // Preedit text standing before the white space pushes both positions on by its length.
        const int shift = preeditAt >= 0 && preeditAt <= shown ? int(preedit.size()) : 0;
        x = -std::abs(line.cursorToX(shown + shift) - line.cursorToX(int(text.size()) + shift));
    }
    line.setPosition({ x, 0 });
    layout.endLayout();
}

// The reference points into the cache. A later call may clear it, so don't hold one result across
// another call.
const QTextLayout& TRowPainter::RowLayout(const TRowSpan& span) const
{
    const QString text = RowText(span);
    const TKind kind = KindOf(span);
    auto& layouts = caches_.layouts[kind];
    // Rows with the same text and kind share one layout, wherever they stand in the text.
    std::shared_ptr<QTextLayout>& layout = layouts[text];
    if (!layout) {
        layout = std::make_shared<QTextLayout>(text);
        LayOut(*layout, kind, {}, -1);
        // A few screens of rows; a scroll far away starts afresh.
        if (layouts.size() > 512) {
            // layout refers to an entry of the map and dies with clear, so the shared pointer is
            // copied out first and put back.
            const std::shared_ptr<QTextLayout> kept = layout;
            layouts.clear();
            layouts.insert(text, kept);
            return *kept;
        }
    }
    return *layout;
}

const QImage& TRowPainter::RowImage(const QTextLayout& layout, TKind kind) const
{
    const qreal ratio = widget_->devicePixelRatioF();
    const QSize size(widget_->contentsRect().width() - kMargin, RowHeight());
    // Images cached for another size or pixel ratio would be drawn wrongly, so all of them go when
    // either changes.
    if (size != caches_.imageSize || ratio != caches_.imageRatio) {
        ForgetImages();
        caches_.imageSize = size;
        caches_.imageRatio = ratio;
    }
    auto& images = caches_.images[kind];
    const QString text = layout.text();
    const auto found = images.constFind(text);
    if (found != images.constEnd())
        return *found;
    // The image is measured in device pixels: 400 by 16 at a ratio of 1.5 makes 600 by 24. It is
    // at least 1 by 1, since a painter can't draw on an empty image.
    QImage image((QSizeF(size) * ratio).toSize().expandedTo({ 1, 1 }), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // The background is part of the image, so drawing it also wipes whatever the row showed
    // before.
    image.fill(widget_->palette().base().color());
    QPainter painter(&image);
    painter.setPen(widget_->palette().text().color());
    layout.draw(&painter, { 0, 0 });
    painter.end();
    // Two screens of rows.
    const int visible = std::max(1, widget_->contentsRect().height() / RowHeight());
    // With 30 rows in view the cache is emptied once it holds more than 68 images. This comes
    // before the insertion, so the reference returned below stays valid until a later call.
    if (images.size() > 2 * visible + 8)
        images.clear();
    return *images.insert(text, std::move(image));
}

// ---- Geometry -------------------------------------------------------------------------------

qreal TRowPainter::InRoom(qreal x) const
{
    // Keeps a caret after hanging white space within view. The inner max holds the upper bound at
    // or above the lower one, which std::clamp requires.
    return std::clamp(x, -qreal(kMargin), std::max<qreal>(-kMargin, Room()));
}

qreal TRowPainter::XOf(TPosition p) const
{
    const TRowSpan span = rows_->Span(rows_->RowOf(p));
    return InRoom(RowLayout(span).lineAt(0).cursorToX(int(p - span.Start())));
}

TPosition TRowPainter::AtX(TRowNumber row, qreal x) const
{
    const TRowSpan span = rows_->Span(row);
    const QTextLayout& layout = RowLayout(span);
    const QTextLine line = layout.lineAt(0);
    const auto length = int(span.end - span.start);
    // A wrapping layout hit-tests a row whose white space hangs as if it did not: the letters
    // where they would be with the white space in the row.
    int at = std::clamp(line.xToCursor(x + line.x()), 0, length);
    // The end of a wrapped row is the start of the next one: beyond the row's letters (its
    // trailing white space included), stop a whole letter before it, as a text layout does; over
    // the last letter's right half, stay.
    const QString text = layout.text();
    int shown = length;
    while (shown > 0 && text[shown - 1].isSpace())
        --shown;
    const qreal edge = line.cursorToX(shown);
    const bool beyond = RightToLeft(span) ? x <= edge : x >= edge;
    // With "ab  " in a wrapped row, a click far to the right finds 4, the next row's start, and
    // goes back to 3. In a line's last row the end is a place of its own and is kept.
    if (!span.lastOfLine && at == length && length > 0 && beyond)
        at = layout.previousCursorPosition(at);
    return span.Start() + at;
}

QRectF TRowPainter::CharacterCell(TPosition p) const
{
    const TRowSpan span = rows_->Span(rows_->RowOf(p));
    const QTextLine line = RowLayout(span).lineAt(0);
    const int offset = int(p - span.Start());
    const qreal x0 = line.cursorToX(offset);
    // Past the row's last letter there is no next position to measure to, so the cell is one pixel
    // wide.
    const qreal x1 = offset < int(span.end - span.start) ? line.cursorToX(offset + 1) : x0 + 1;
    // In right-to-left text the next position lies to the left, hence min and abs. The rectangle
    // is relative to the row's top, and a letter without width still gets one pixel.
    return { std::min(x0, x1), 0, std::max<qreal>(1, std::abs(x1 - x0)), qreal(RowHeight()) };
}

qreal TRowPainter::CaretX(TPosition caret, const QString& preedit, int preeditCursor) const
{
    const TRowSpan span = rows_->Span(rows_->RowOf(caret));
    const int offset = int(caret - span.Start());
    if (preedit.isEmpty())
        return InRoom(RowLayout(span).lineAt(0).cursorToX(offset));
    // The cached layout is shared by equal rows and knows nothing of the preedit, so this one is
    // made for the call.
    QTextLayout layout(RowText(span));
    LayOut(layout, KindOf(span), preedit, offset);
    return InRoom(layout.lineAt(0).cursorToX(offset + preeditCursor));
}

// ---- Painting -------------------------------------------------------------------------------

void TRowPainter::Paint(QPainter& painter, const TRowPaint& paint) const
{
    const QPalette& colours = widget_->palette();
    const int height = RowHeight();
    // The caret may stand before the anchor; from and to are in text order.
    const TPosition from = std::min(paint.caret, paint.anchor);
    const TPosition to = std::max(paint.caret, paint.anchor);
    const TRowNumber caretRow = rows_->RowOf(paint.caret);
    const std::int64_t rows = rows_->RowCount();
    const bool preeditShown = !paint.preedit.isEmpty();
    QTextCharFormat selected;
    selected.setBackground(colours.highlight());
    selected.setForeground(colours.highlightedText());
    for (TRowNumber row = paint.topRow; row.value < rows; row = row + 1) {
        const QPoint origin = paint.origin + QPoint(0, int(row - paint.topRow) * height);
        // Rows run downward, so the first one below the exposed area ends the loop, while those
        // above it are skipped.
        if (origin.y() > paint.exposed.bottom())
            break;
        if (origin.y() + height <= paint.exposed.top())
            continue;
        const TRowSpan span = rows_->Span(row);
        const TPosition rowStart = span.Start();
        const TPosition rowEnd = span.End();
        const bool caretHere = row == caretRow;
        const bool preedit = caretHere && preeditShown;
        const TKind kind = KindOf(span);
        const bool rtl = kind != kLeftToRight;
        QTextLayout withPreedit;
        if (preedit) {
            withPreedit.setText(RowText(span));
            LayOut(withPreedit, kind, paint.preedit, int(paint.caret - rowStart));
        }
        const QTextLayout& layout = preedit ? withPreedit : RowLayout(span);
        QList<QTextLayout::FormatRange> formats;
        if (from < rowEnd && to > rowStart) {
            // The selection is cut to the row and made relative to it: for a row from 100 to 140
            // and a selection from 120 to 200, a is 20 and b is 40.
            const std::int64_t a = std::max(from, rowStart) - rowStart;
            const std::int64_t b = std::min(to, rowEnd) - rowStart;
            // Layout offsets count the preedit, so a selection that starts at or after the caret
            // moves on by its length.
            const int shift = preedit && paint.caret <= rowStart + a ? int(paint.preedit.size()) : 0;
            formats.append({ int(a) + shift, int(b - a), selected });
        }
        if (preedit) {
            QTextCharFormat underlined;
            underlined.setFontUnderline(true);
            formats.append({ int(paint.caret - rowStart), int(paint.preedit.size()), underlined });
        }
        // A plain row is drawn once and then copied while it stays in view: drawing its glyphs
        // each time would cost far more, and push what the program does next out of the caches.
        if (formats.isEmpty())
            painter.drawImage(origin, RowImage(layout, kind));
        else
            layout.draw(&painter, origin, formats);
        const QTextLine line = layout.lineAt(0);
        // A selected line break shows as a space's width of highlight after the row.
        if (span.lastOfLine && from <= rowEnd && to > rowEnd)
            painter.fillRect(QRectF(origin.x() + (rtl ? line.cursorToX(0) : line.naturalTextWidth()),
                                 origin.y(), QFontMetricsF(widget_->font()).horizontalAdvance(u' '), height),
                colours.highlight());
        if (caretHere && paint.caretShown) {
            const int at = int(paint.caret - rowStart) + (preedit ? paint.preeditCursor : 0);
            const qreal x = line.cursorToX(at);
            // drawCursor finds x from the layout itself. Moving the origin by what InRoom took off
            // brings the caret into the room: at x 510 with room for 500 it is drawn 10 further
            // left.
            layout.drawCursor(&painter, origin - QPointF(x - InRoom(x), 0), at, 1);
        }
        // The end of a wrapped row is also the start of the next, and RowOf picks the one that
        // draws the mark. A drop of -1 lies before any row.
        if (paint.drop >= rowStart && paint.drop <= rowEnd && rows_->RowOf(paint.drop) == row)
            layout.drawCursor(&painter, origin, int(paint.drop - rowStart), 1);
    }
}

} // namespace twolink
