#include "panel/Clipboard.h"

#include "panel/RowText.h"

#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>

namespace twolink {

class TTextOffer final : public QMimeData
{
public:
    TTextOffer(const TRowModel& rows, TPosition from, TPosition to)
        : rows_(&rows)
        , from_(from)
        , to_(to)
    {
    }
    QStringList formats() const override { return { QStringLiteral("text/plain") }; }
    bool hasFormat(const QString& type) const override { return type == u"text/plain"; }
    // Whether a change of units from `from` on changes the offer.
    bool AlteredFrom(TPosition from) const { return rows_ && from < to_; }
    void TakeOwnText()
    {
        if (rows_)
            text_ = Range(from_, to_);
        rows_ = nullptr;
    }

protected:
    QVariant retrieveData(const QString& type, QMetaType wanted) const override
    {
        if (type != u"text/plain")
            return {};
        if (!rows_)
            return text_;
        if (wanted.id() != QMetaType::QByteArray)
            return Range(from_, to_);
        // A client reading bytes gets UTF-8 made a block at a time, never the whole text as UTF-16.
        QByteArray bytes;
        bytes.reserve(qsizetype(to_ - from_));
        for (TPosition at = from_; at < to_;) {
            TPosition end = std::min(to_, at + (std::int64_t(1) << 20));
            QString piece = Range(at, end);
            // A surrogate pair stays whole.
            if (end < to_ && piece.back().isHighSurrogate()) {
                piece += Range(end, end + 1);
                end = end + 1;
            }
            bytes += piece.toUtf8();
            at = end;
        }
        return bytes;
    }

private:
    QString Range(TPosition from, TPosition to) const { return TextOf(*rows_, from, to); }

    const TRowModel* rows_;
    TPosition from_;
    TPosition to_;
    QString text_;
};

TPanelClipboard::TPanelClipboard(const TRowModel& rows)
    : rows_(&rows)
{
}

TPanelClipboard::~TPanelClipboard()
{
    // Every offer, empty ones too: none may read the rows once they are gone.
    for (TTextOffer* offer : { copy_.data(), selection_.data() })
        if (offer)
            offer->TakeOwnText();
}

void TPanelClipboard::Offer(QClipboard::Mode mode, TPosition from, TPosition to)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (mode == QClipboard::Selection && !clipboard->supportsSelection())
        return;
    auto* offer = new TTextOffer(*rows_, from, to);
    (mode == QClipboard::Selection ? selection_ : copy_) = offer;
    clipboard->setMimeData(offer, mode);
}

void TPanelClipboard::Changing(TPosition from)
{
    for (TTextOffer* offer : { copy_.data(), selection_.data() })
        if (offer && offer->AlteredFrom(from))
            offer->TakeOwnText();
}

} // namespace twolink
