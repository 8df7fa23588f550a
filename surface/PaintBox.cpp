#include "surface/PaintBox.h"

#include "pause/InputHold.h"
#include "surface/PaintBoxAccessible.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace twolink {

namespace {

std::optional<TMouseButton> ButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return TMouseButton::mbLeft;
    case Qt::RightButton:
        return TMouseButton::mbRight;
    case Qt::MiddleButton:
        return TMouseButton::mbMiddle;
    default:
        return std::nullopt;
    }
}

// Pointer positions are whole pixels of the drawing area, even on a scaled screen; a position
// no screen could report is held to the 32-bit range rather than overflowing it.
int Pixel(qreal v)
{
    return static_cast<int>(std::clamp(std::floor(v), qreal(INT_MIN), qreal(INT_MAX)));
}

// The keyboard pointer's cross reaches this far from its centre.
constexpr int kCrossArm = 6;

QPoint Clamped(QPoint p, const QRect& bounds)
{
    return { std::clamp(p.x(), bounds.left(), bounds.right()),
        std::clamp(p.y(), bounds.top(), bounds.bottom()) };
}

} // namespace

TPaintBox::TPaintBox(int width, int height, QWidget* parent)
    : QWidget(parent)
    , canvas_(width, height)
{
    setFixedSize(width, height);
    InstallPaintBoxAccessibility();
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The picture is retained: a resize exposes nothing that is not already there.
    setAttribute(Qt::WA_StaticContents);
    // Asked for once per burst of drawing, so the update covers everything the burst changed; a
    // paint that comes first takes the changes and leaves this nothing to do.
    canvas_.SetChangedHandler([this] {
        QMetaObject::invokeMethod(
            this, [this] { update(canvas_.TakeChangedRect()); }, Qt::QueuedConnection);
    });
}

TColor TPaintBox::Color() const
{
    return FromQRgb(palette().color(QPalette::Window).rgb());
}

void TPaintBox::Invalidate()
{
    repaintPending_ = true;
    update();
}

void TPaintBox::RepaintIfPending()
{
    if (!repaintPending_)
        return;
    repaintPending_ = false;
    canvas_.Brush = TBrush { Color(), bsSolid };
    canvas_.Fill(Color());
    if (OnPaint)
        OnPaint();
}

void TPaintBox::paintEvent(QPaintEvent* event)
{
    const bool wholePending = repaintPending_;
    RepaintIfPending();
    // This paint shows what was just drawn where it paints; a change outside it (a paint of part
    // of the area, as repaint(rect) or grab asks for) is asked for again.
    const QRegion unpainted = QRegion(canvas_.TakeChangedRect()) - event->region();
    if (!unpainted.isEmpty())
        update(unpainted);
    if (wholePending && !event->region().contains(rect()))
        update(QRegion(rect()) - event->region());
    QPainter painter(this);
    // Each canvas pixel stays a sharp block on a scaled screen.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect dirty = event->rect();
    painter.drawImage(dirty, canvas_.Image(), dirty);
    if (!hasFocus())
        return;
    // Drawn on the screen only: the canvas, and any picture saved from it, never holds them.
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QPoint p = pointer_;
    const QLine lines[] = { { p.x() - kCrossArm, p.y(), p.x() + kCrossArm, p.y() },
        { p.x(), p.y() - kCrossArm, p.x(), p.y() + kCrossArm } };
    // Dark round light, so that it shows on every colour the canvas holds.
    painter.setPen(QPen(Qt::black, 3));
    painter.drawLines(lines, 2);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLines(lines, 2);
}

TShiftState TPaintBox::ShiftStateOf(const QMouseEvent& event)
{
    TShiftState shift;
    const Qt::KeyboardModifiers keys = event.modifiers();
    if (keys & Qt::ShiftModifier)
        shift |= ssShift;
    if (keys & Qt::AltModifier)
        shift |= ssAlt;
    if (keys & Qt::ControlModifier)
        shift |= ssCtrl;
    const Qt::MouseButtons buttons = event.buttons();
    if (buttons & Qt::LeftButton)
        shift |= ssLeft;
    if (buttons & Qt::RightButton)
        shift |= ssRight;
    if (buttons & Qt::MiddleButton)
        shift |= ssMiddle;
    return shift;
}

void TPaintBox::mousePressEvent(QMouseEvent* event)
{
    const auto button = ButtonOf(event->button());
    if (!button || !OnMouseDown)
        return;
    const QPointF pos = event->position();
    OnMouseDown(*button, ShiftStateOf(*event), Pixel(pos.x()), Pixel(pos.y()));
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this in place of the second press.
    const auto button = ButtonOf(event->button());
    if (!button || !OnMouseDown)
        return;
    const QPointF pos = event->position();
    OnMouseDown(*button, ShiftStateOf(*event) | ssDouble, Pixel(pos.x()), Pixel(pos.y()));
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!OnMouseMove)
        return;
    const QPointF pos = event->position();
    OnMouseMove(ShiftStateOf(*event), Pixel(pos.x()), Pixel(pos.y()));
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event)
{
    const auto button = ButtonOf(event->button());
    if (!button || !OnMouseUp)
        return;
    const QPointF pos = event->position();
    OnMouseUp(*button, ShiftStateOf(*event), Pixel(pos.x()), Pixel(pos.y()));
}

void TPaintBox::SetPointerHome(QPoint home)
{
    home_ = home;
    if (!hasFocus())
        pointer_ = home;
}

QRect TPaintBox::PointerBounds() const
{
    if (!held_ || !screen())
        return rect();
    // A held mouse reports positions wherever it goes on the screens.
    const QRect screens = screen()->virtualGeometry();
    return { mapFromGlobal(screens.topLeft()), screens.size() };
}

QRect TPaintBox::CrossRect() const
{
    const int reach = kCrossArm + 2;
    return { pointer_ - QPoint(reach, reach), QSize(2 * reach + 1, 2 * reach + 1) };
}

void TPaintBox::Deliver(TKeyInput input, QString& told)
{
    const auto deliver = [this, input] {
        switch (input.Kind) {
        case TKeyInput::TKind::Press:
            if (OnMouseDown)
                OnMouseDown(TMouseButton::mbLeft, input.Shift, input.X, input.Y);
            break;
        case TKeyInput::TKind::Move:
            if (OnMouseMove)
                OnMouseMove(input.Shift, input.X, input.Y);
            break;
        case TKeyInput::TKind::Release:
            if (OnMouseUp)
                OnMouseUp(TMouseButton::mbLeft, input.Shift, input.X, input.Y);
            break;
        }
    };
    if (!OnKeyInput) {
        deliver();
        return;
    }
    const QString outcome = OnKeyInput(input, deliver);
    if (!outcome.isEmpty())
        told = told.isEmpty() ? outcome : told + QLatin1Char(' ') + outcome;
}

void TPaintBox::MovePointer(QPoint to, TShiftState shift, QString& told)
{
    const QRect before = CrossRect();
    pointer_ = Clamped(to, PointerBounds());
    update(before | CrossRect());
    Deliver({ TKeyInput::TKind::Move, shift, pointer_.x(), pointer_.y() }, told);
}

void TPaintBox::ReleaseHeld(TShiftState shift, QString& told)
{
    if (!held_)
        return;
    // Still held while the release is delivered, so that its outcome can tell it let go.
    Deliver({ TKeyInput::TKind::Release, shift, pointer_.x(), pointer_.y() }, told);
    held_ = false;
    // Let go, the pointer comes back onto the drawing area.
    const QRect before = CrossRect();
    pointer_ = Clamped(pointer_, rect());
    update(before | CrossRect());
}

void TPaintBox::Tell(const QString& told)
{
    told_ = told;
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

QString TPaintBox::PointerDescription() const
{
    const QString where = DescribePointer ? DescribePointer(pointer_.x(), pointer_.y())
                                          : QStringLiteral("%1, %2").arg(pointer_.x()).arg(pointer_.y());
    return told_.isEmpty() ? where : told_ + QLatin1Char(' ') + where;
}

void TPaintBox::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers keys = event->modifiers() & ~Qt::KeypadModifier;
    if (keys & (Qt::AltModifier | Qt::MetaModifier)) {
        event->ignore();
        return;
    }
    const bool ctrl = keys & Qt::ControlModifier;
    const bool shift = keys & Qt::ShiftModifier;
    // What a mouse would report as held: Ctrl, and the left button while the keys hold it. Shift
    // with an arrow is the pointer's stride, not a key held with the pointer.
    TShiftState held;
    if (ctrl)
        held |= ssCtrl;
    if (held_)
        held |= ssLeft;
    const int stride = shift ? 10 : 1;
    QString told;
    switch (event->key()) {
    case Qt::Key_Left:
        MovePointer(pointer_ - QPoint(stride, 0), held, told);
        break;
    case Qt::Key_Right:
        MovePointer(pointer_ + QPoint(stride, 0), held, told);
        break;
    case Qt::Key_Up:
        MovePointer(pointer_ - QPoint(0, stride), held, told);
        break;
    case Qt::Key_Down:
        MovePointer(pointer_ + QPoint(0, stride), held, told);
        break;
    case Qt::Key_Home:
        MovePointer(home_, held, told);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (event->isAutoRepeat())
            break;
        TShiftState up = shift ? TShiftState(ssShift) : TShiftState();
        if (ctrl)
            up |= ssCtrl;
        // A second press must first let go of the first, as a mouse button must.
        ReleaseHeld(up, told);
        Deliver({ TKeyInput::TKind::Press, up | ssLeft, pointer_.x(), pointer_.y() }, told);
        if (ctrl)
            held_ = true;
        else
            Deliver({ TKeyInput::TKind::Release, up, pointer_.x(), pointer_.y() }, told);
        break;
    }
    case Qt::Key_Escape:
        if (!held_) {
            event->ignore();
            return;
        }
        ReleaseHeld(ctrl ? TShiftState(ssCtrl) : TShiftState(), told);
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
    Tell(told);
}

void TPaintBox::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Control || event->isAutoRepeat() || !held_) {
        event->ignore();
        return;
    }
    QString told;
    ReleaseHeld(event->modifiers() & Qt::ShiftModifier ? TShiftState(ssShift) : TShiftState(), told);
    Tell(told);
}

void TPaintBox::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    told_.clear();
    update();
}

void TPaintBox::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // The keys can no longer let go of a held button: it is let go now. No handler is told: a
    // release they would act on needs Ctrl and the left button still held, and the window may be
    // going.
    held_ = false;
    pointer_ = Clamped(pointer_, rect());
    told_.clear();
    update();
}

void TPaintBox::ToggleKeyboardFocus()
{
    if (hasFocus()) {
        QWidget* back = returnFocus_;
        if (back && back->isVisible() && back->isEnabled())
            back->setFocus(Qt::OtherFocusReason);
        else
            clearFocus();
        return;
    }
    returnFocus_ = QApplication::focusWidget();
    setFocus(Qt::OtherFocusReason);
}

void TPaintBox::InstallFocusKeys(QWidget& window)
{
    auto* keys = new QAction(&window);
    keys->setShortcuts({ QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6) });
    keys->setShortcutContext(Qt::WindowShortcut);
    connect(keys, &QAction::triggered, this, [this] { WhenIdle(this, [this] { ToggleKeyboardFocus(); }); });
    window.addAction(keys);
}

} // namespace twolink
