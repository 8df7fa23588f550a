#include "panel/Clipboard.h"

#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <cstdint>
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace twolink {

namespace {

// Asks for the pages of a long text to come in large pages, where the system has them: the text
// is written at once, and a fault a megabyte costs less than 256 of them.
void HugePages(char* data, std::size_t size)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kPage = std::uintptr_t(1) << 21;
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kPage - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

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
        // straight into the array it keeps, and not kept here as well.
        QByteArray bytes;
        text_.WriteUtf8([&bytes](std::size_t size) {
            bytes = QByteArray(qsizetype(size), Qt::Uninitialized);
            HugePages(bytes.data(), size);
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
