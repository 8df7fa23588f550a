#include "panel/Clipboard.h"

#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>

namespace twolink {

namespace {

// A stretch of a panel's text as it was when offered, whatever the panel does with its text
// afterwards, and made into a client's format only when one asks.
class TTextOffer final : public QMimeData
{
public:
    explicit TTextOffer(TLineStore::TSnapshot text)
        : text_(std::move(text))
    {
    }
    QStringList formats() const override { return { QStringLiteral("text/plain") }; }
    bool hasFormat(const QString& type) const override { return type == u"text/plain"; }

protected:
    QVariant retrieveData(const QString& type, QMetaType wanted) const override
    {
        if (type != u"text/plain")
            return {};
        if (wanted.id() != QMetaType::QByteArray) {
            QString text(qsizetype(text_.Size()), Qt::Uninitialized);
            text_.Copy(0, text_.Size(), reinterpret_cast<char16_t*>(text.data()));
            return text;
        }
        // The xcb plugin asks for bytes and keeps them until the client has read them all: made
        // straight into the array it keeps, and not kept here as well. Not asked for in large
        // pages: a fault may then wait for the kernel to find or compact one, and the bytes come
        // later and less evenly.
        QByteArray bytes;
        text_.WriteUtf8([&bytes](std::size_t size) {
            bytes = QByteArray(qsizetype(size), Qt::Uninitialized);
            return bytes.data();
        });
        return bytes;
    }

private:
    TLineStore::TSnapshot text_;
};

} // namespace

TPanelClipboard::TPanelClipboard(const TRowModel& rows)
    : rows_(&rows)
{
}

void TPanelClipboard::Offer(QClipboard::Mode mode, TPosition from, TPosition to)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (mode == QClipboard::Selection && !clipboard->supportsSelection())
        return;
    from = rows_->Clamped(from);
    to = std::clamp(to, from, rows_->End());
    clipboard->setMimeData(new TTextOffer(rows_->Store().Snapshot(from.value, to.value)), mode);
}

} // namespace twolink
