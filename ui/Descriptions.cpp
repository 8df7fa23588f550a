#include "ui/Descriptions.h"

#include "ui/Unit1.h"

#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QResource>
#include <QtEndian>

namespace twolink {

namespace {

// Qt lets Return and Enter press only a dialog's default button; here every command button takes
// them, once per key press.
class TEnterPresses final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!enter || key->isAutoRepeat() || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !button->isEnabled())
            return false;
        button->click();
        return true;
    }
};

// The window icon from the pixels the build stored in the resources (ui/IconPixels.cpp): no theme
// lookup and no decoding, only a copy of the pixels.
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
    if (width == 0 || width > 1024 || height == 0 || height > 1024
        || stored.size() != 8 + 4 * qsizetype(width) * height)
        return {};
    const QImage image(reinterpret_cast<const uchar*>(stored.constData()) + 8, int(width), int(height),
        4 * qsizetype(width), QImage::Format_RGBA8888);
    return QIcon(QPixmap::fromImage(image));
}

// Gives the window its icon once its first frame is out. A window manager reads the icon of a
// window it maps while it maps it, so an icon set before that delays the first frame.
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

void Describe(QWidget* control, const QString& name, const QString& description)
{
    control->setAccessibleName(name);
    control->setAccessibleDescription(description);
}

void DescribeCommand(QPushButton* button, const QString& name, const QString& description, QObject* enter)
{
    Describe(button, name, description);
    button->setToolTip(description);
    button->installEventFilter(enter);
}

void DescribePanel(TMemo* memo, const QString& name, const QString& description)
{
    Describe(memo, name, description);
    memo->setTabChangesFocus(true);
}

} // namespace

QString ApplicationId()
{
    return QStringLiteral(TWOLINK_APP_ID);
}

void DescribeControls(TForm1& form)
{
    new TIconAfterFirstFrame(form);
    form.setAccessibleDescription(QCoreApplication::translate(
        "Descriptions", "A two-link arm: press in the drawing area to move its tip to a point."));

    Describe(form.PaintBox1, QCoreApplication::translate("Descriptions", "Drawing area"),
        QCoreApplication::translate("Descriptions",
            "Press to move the arm's tip to a point within reach; drag with Ctrl and the left "
            "button held to choose the segment the arm follows. F6 reaches it from the keyboard."));
    form.Label1->setAccessibleDescription(
        QCoreApplication::translate("Descriptions", "The order of the arm's rotations."));

    DescribePanel(form.Memo1, QCoreApplication::translate("Descriptions", "Link-1 angles"),
        QCoreApplication::translate(
            "Descriptions", "The direction of link 1 in degrees, one line per arm move."));
    DescribePanel(form.Memo2, QCoreApplication::translate("Descriptions", "Link-2 angles"),
        QCoreApplication::translate(
            "Descriptions", "The direction of link 2 in degrees, one line per arm move."));
    DescribePanel(form.Memo4, QCoreApplication::translate("Descriptions", "Angle differences"),
        QCoreApplication::translate("Descriptions",
            "The link-1 angle minus the link-2 angle, from 0 to 360 degrees, one line per "
            "arm move."));
    DescribePanel(form.Memo3, QCoreApplication::translate("Descriptions", "Point log"),
        QCoreApplication::translate("Descriptions",
            "The pixels of the last traced path as x,y, one per line; the arm follows them "
            "in turn."));

    auto* enter = new TEnterPresses(&form);
    DescribeCommand(form.Button1, QStringLiteral("Clear"),
        QCoreApplication::translate(
            "Descriptions", "Wipe the drawing back to the workspace figure and empty all four panels."),
        enter);
    DescribeCommand(form.Button2, QCoreApplication::translate("Descriptions", "Button2: follow line"),
        QCoreApplication::translate("Descriptions",
            "Trace the segment chosen with Ctrl and drag in red, then move the arm along it "
            "point by point."),
        enter);
    DescribeCommand(form.Button3, QCoreApplication::translate("Descriptions", "Button3: follow arc"),
        QCoreApplication::translate(
            "Descriptions", "Trace the built-in arc in red, then move the arm along it point by point."),
        enter);
    DescribeCommand(form.Button4, QCoreApplication::translate("Descriptions", "Button4: draw circle"),
        QCoreApplication::translate("Descriptions", "Draw the animated circle figure around the arm's base."),
        enter);
}

} // namespace twolink
