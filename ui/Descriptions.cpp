/*
 * Gives the window its icon, the controls their accessible texts, and the buttons and panels their
 * keyboard behaviour. DescribeControls does this in one pass over a form whose controls must
 * already exist. One key filter, owned by the form, serves the four command buttons. The window
 * icon comes from the desktop theme, or else from an engine that puts off reading its file.
 */
#include "ui/Descriptions.h"

#include "ui/Unit1.h"

#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QIconEngine>
#include <QKeyEvent>
#include <QPainter>

#include <utility>

namespace twolink {

namespace {

// Qt lets Return and Enter press only a dialog's default button; here every command button takes
// them, once per key press.
class TEnterPresses final : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returning false lets an event go on to the button as usual, so Space and Tab keep their
    // normal effect.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Auto-repeat is left out so that a held key clicks once. Enter on the number pad carries
        // KeypadModifier, so that one is masked off, while Ctrl+Return or Shift+Enter is not taken
        // as a click.
        if (!enter || key->isAutoRepeat() || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !button->isEnabled())
            return false;
        // The press must end here: passed on, it could make a button with autoDefault set click a
        // second time.
        button->click();
        return true;
    }
};

// Decoding the icon's image costs more than the rest of the window's set-up, and nothing needs
// it before the first frame: the icon is read from its file the first time it is asked for.
class TIconOnDemand final : public QIconEngine
{
public:
    explicit TIconOnDemand(QString fileName)
        : fileName_(std::move(fileName))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // A ratio of 1 asks the file's icon for exactly this size, as the caller has scaled it.
        return Loaded().pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // Measures the pixmap really produced, so even a question about size loads the file.
        return pixmap(size, mode, state).size();
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Loaded().availableSizes(mode, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        // Loading comes first because Loaded() assigns a whole new icon: a pixmap added before
        // that would be lost. addFile keeps to the same order.
        Loaded().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        Loaded().addFile(fileName, size, mode, state);
    }
    bool isNull() override
    {
        // Setting the icon asks this. The image readers' first use costs as much as decoding, so
        // the file's signature answers it instead.
        if (loaded_)
            return icon_.isNull();
        // Before the load, a file that can't be opened or doesn't begin with the eight signature
        // bytes counts as null. Peeking decodes nothing and leaves loaded_ unset.
        QFile file(fileName_);
        return !file.open(QIODevice::ReadOnly) || !file.peek(8).startsWith("\x89PNG\r\n\x1a\n");
    }
    // The copy takes the icon and the flag along, so a loaded engine's clone need not read the
    // file again, while an unloaded one's reads it when first needed. The caller owns the clone.
    QIconEngine* clone() const override { return new TIconOnDemand(*this); }

private:
    TIconOnDemand(const TIconOnDemand&) = default;

    // The flag records the attempt, not its success, so a file that yields no image is not read
    // again at each call.
    QIcon& Loaded()
    {
        if (!loaded_) {
            icon_ = QIcon(fileName_);
            loaded_ = true;
        }
        return icon_;
    }

    QString fileName_;
    QIcon icon_;
    bool loaded_ = false;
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
    // Installing a filter does not hand over ownership; the caller keeps the object alive for as
    // long as the button should use it.
    button->installEventFilter(enter);
}

void DescribePanel(TMemo* memo, const QString& name, const QString& description)
{
    Describe(memo, name, description);
    // Tab then leaves the panel instead of typing a tab character, so the keyboard can reach the
    // controls after it.
    memo->setTabChangesFocus(true);
}

} // namespace

// The id does double duty: it is the icon's name in the desktop theme and, with ":/icons/" before
// it and ".png" after it, the name of the built-in resource. Changing it means renaming both.
QString ApplicationId()
{
    return QStringLiteral(TWOLINK_APP_ID);
}

void DescribeControls(TForm1& form)
{
    // A theme icon of that name wins over the built-in one. The QIcon takes ownership of the
    // engine.
    form.setWindowIcon(QIcon::fromTheme(
        ApplicationId(), QIcon(new TIconOnDemand(QStringLiteral(":/icons/%1.png").arg(ApplicationId())))));
    form.setAccessibleDescription(QCoreApplication::translate(
        "Descriptions", "A two-link arm: press in the drawing area to move its tip to a point."));

    Describe(form.PaintBox1, QCoreApplication::translate("Descriptions", "Drawing area"),
        QCoreApplication::translate("Descriptions",
            "Press to move the arm's tip to a point within reach; drag with Ctrl and the left "
            "button held to choose the segment the arm follows."));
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

    // The filter holds no state and learns the button from the watched argument, so one object is
    // enough for all of them.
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
