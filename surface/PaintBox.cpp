#include "surface/PaintBox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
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

} // namespace

TPaintBox::TPaintBox(int width, int height, QWidget* parent)
    : QWidget(parent)
    , canvas_(width, height)
{
    setFixedSize(width, height);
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

} // namespace twolink
