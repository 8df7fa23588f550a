/*
 * Builds an icon from a resource of raw RGBA pixels and sets it on a window after its first paint.
 * An event filter waits for that paint, queues a call to itself and lets the paint go on. The
 * queued call sets the icon and then deletes the filter.
 */
#include "ui/WindowIcon.h"

#include "ui/ApplicationId.h"

#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QWidget>
#include <QtEndian>

namespace twolink {

namespace {

// No theme lookup and no decoding, only a copy of the pixels.
QIcon StoredIcon()
{
    const QResource resource(QStringLiteral(":/icons/%1.rgba").arg(ApplicationId()));
    const QByteArray stored = resource.compressionAlgorithm() == QResource::NoCompression
        ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size())
        : resource.uncompressedData();
    if (stored.size() < 8)
        return {};
    const auto width = qFromBigEndian<quint32>(stored.constData());
    const auto height = qFromBigEndian<quint32>(stored.constData() + 4);
    // The byte count must match exactly: 64 x 64 pixels need 8 + 4 * 64 * 64 = 16392 bytes.
    // Otherwise the icon is null.
    if (width == 0 || width > 1024 || height == 0 || height > 1024
        || stored.size() != 8 + 4 * qsizetype(width) * height)
        return {};
    // The image borrows the bytes of stored, so the pixmap must be made before this function
    // returns.
    const QImage image(reinterpret_cast<const uchar*>(stored.constData()) + 8, int(width), int(height),
        4 * qsizetype(width), QImage::Format_RGBA8888);
    return QIcon(QPixmap::fromImage(image));
}

class TIconAfterFirstFrame final : public QObject
{
public:
    explicit TIconAfterFirstFrame(QWidget& window)
        : QObject(&window)
        , window_(window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Paint) {
            // Removed first, so a later paint cannot queue a second call.
            window_.removeEventFilter(this);
            // Posted from the paint, so it runs once the frame has been flushed.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    window_.setWindowIcon(StoredIcon());
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget& window_;
};

} // namespace

void SetIconAfterFirstFrame(QWidget& window)
{
    // The window is the parent and frees the filter if no paint ever comes.
    new TIconAfterFirstFrame(window);
}

} // namespace twolink
