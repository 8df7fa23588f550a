#pragma once

#include "textstore/RowModel.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <array>
#include <memory>
#include <unordered_map>

class QPainter;
class QTextLayout;
class QWidget;

namespace twolink {

// What a paint of the rows shows besides the text.
struct TRowPaint
{
    TRowNumber topRow;
    QPoint origin; // where the top row's text starts
    QRect exposed;
    TPosition caret;
    TPosition anchor;
    QString preedit;
    int preeditCursor = 0;
    bool caretShown = false;
    TPosition drop = TPosition(-1); // where a drag would drop, or -1
};

// Draws a panel's rows in the widget's font and palette and answers the row model's questions
// about widths and breaks from the same font and QTextBoundaryFinder. What it keeps between
// paints (row layouts, drawn rows, character widths) is one value, dropped whole when the font,
// the palette or the size changes.
class TRowPainter final : public TRowMetrics
{
public:
    // The margin between the frame and the text, in pixels.
    static constexpr int kMargin = 2;

    TRowPainter(const QWidget& widget, const TRowModel& rows);
    ~TRowPainter() override;

    // The font or the palette changed: everything kept goes.
    void Forget() { caches_ = {}; }
    void ForgetImages() const;
    // The room changed: the rows laid out in it go.
    void ForgetRows();

    int RowHeight() const;
    // The x of a position in its row, and the position nearest x in a row.
    qreal XOf(TPosition p) const;
    TPosition AtX(TRowNumber row, qreal x) const;
    // The cell of a position in its row, relative to the row's origin.
    QRectF CharacterCell(TPosition p) const;
    // The caret's x in its row with the preedit text shown at it.
    qreal CaretX(TPosition caret, const QString& preedit, int preeditCursor) const;

    void Paint(QPainter& painter, const TRowPaint& paint) const;

    // TRowMetrics
    const std::array<std::int32_t, 256>& NarrowWidths() override;
    std::int32_t WidestNarrow() override;
    std::int32_t Width(char32_t c) override;
    std::int32_t TextWidth(std::u16string_view text) override;
    std::int32_t Overhang(char16_t u) override;
    std::int32_t WidestOverhang() override;
    std::int32_t TabStop() override;
    void Boundaries(std::u16string_view line, std::vector<std::uint8_t>& flags) override;
    bool Wrap(std::u16string_view line, std::int32_t width, std::vector<std::uint32_t>& breaks) override;

private:
    // How a row is laid out besides its text. A wrapped right-to-left row is laid out with the
    // white space it ends with past its left edge, where a wrapping layout lets it hang.
    enum TKind { kLeftToRight, kRightToLeft, kRightToLeftWrapped, kKinds };

    struct TCaches
    {
        // Laid-out rows without preedit text, of each kind, kept while they stay in view:
        // appending a line moves every row up, and shaping them all again would cost more than
        // the append.
        std::array<QHash<QString, std::shared_ptr<QTextLayout>>, kKinds> layouts;
        // Rows drawn on the panel's background, kept the same way.
        std::array<QHash<QString, QImage>, kKinds> images;
        QSize imageSize;
        qreal imageRatio = 0;
        int rowHeight = 0; // 0 until measured
        bool narrowReady = false;
        std::array<std::int32_t, 256> narrow {};
        std::int32_t widestNarrow = 0;
        std::int32_t widestOverhang = -1; // -1 until measured
        std::unordered_map<char32_t, std::int32_t> wide;
        std::unordered_map<char16_t, std::int32_t> overhangs;
    };

    QString RowText(const TRowSpan& span) const;
    // Text as drawn: control characters as their symbols, a lone surrogate as the replacement
    // character, one for one.
    static void MakeShown(QString& text);
    bool RightToLeft(const TRowSpan& span) const;
    TKind KindOf(const TRowSpan& span) const;
    void LayOut(QTextLayout& layout, TKind kind, const QString& preedit, int preeditAt) const;
    const QTextLayout& RowLayout(const TRowSpan& span) const;
    const QImage& RowImage(const QTextLayout& layout, TKind kind) const;
    // The room the row model was given.
    qreal Room() const;
    // The caret never goes past the room, nor on the left past the margin (where the white space
    // a wrapped right-to-left row ends with hangs): white space typed at the end of a full row
    // hangs out of sight, as in a wrapping text layout.
    qreal InRoom(qreal x) const;

    const QWidget* widget_;
    const TRowModel* rows_;
    mutable TCaches caches_;
};

} // namespace twolink
