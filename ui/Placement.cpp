/*
 * Puts a window at its designed place when it is first shown, shifted only as far as needed to fit
 * the screen's available area. PlaceOnFirstShow leaves a one-time event filter on the window, and
 * PlaceInside treats each axis separately and keeps the size.
 */
#include "ui/Placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace twolink {

namespace {

int PlaceAlong(int start, int size, int areaStart, int areaSize)
{
    // std::clamp needs its lower bound not above its upper, so an oversized window is handled
    // first. Otherwise, start 1800 with size 400 in an area from 0 to 1920 becomes 1520.
    if (size > areaSize)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaSize - size);
}

// Moves the window once, as the first show begins: before the window system maps it, so it never
// appears at a place it then leaves.
class TFirstShowPlacer final : public QObject
{
public:
    TFirstShowPlacer(QWidget& window, const QRect& designed)
        : QObject(&window)
        , window_(window)
        , designed_(designed)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &window_ || event->type() != QEvent::Show)
            return false;
        QScreen* screen = QGuiApplication::screenAt(designed_.center());
        if (!screen)
            screen = window_.screen();
        if (screen)
            window_.move(PlaceInside(designed_, screen->availableGeometry()).topLeft());
        // deleteLater() acts only later, so removing the filter now keeps another show from moving
        // the window again.
        window_.removeEventFilter(this);
        deleteLater();
        return false;
    }

private:
    QWidget& window_;
    QRect designed_;
};

} // namespace

QRect PlaceInside(const QRect& designed, const QRect& available)
{
    return { PlaceAlong(designed.x(), designed.width(), available.x(), available.width()),
        PlaceAlong(designed.y(), designed.height(), available.y(), available.height()), designed.width(),
        designed.height() };
}

void PlaceOnFirstShow(QWidget& window, const QRect& designed)
{
    new TFirstShowPlacer(window, designed);
}

} // namespace twolink
