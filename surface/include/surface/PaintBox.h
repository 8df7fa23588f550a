#pragma once

#include "surface/Canvas.h"
#include "surface/Types.h"

#include <QWidget>
#include <functional>

class QMouseEvent;

namespace twolink {

// The drawing area: shows its retained canvas and turns Qt's pointer events into plain
// press/move/release calls with a shift state, here and nowhere else.
//
// Exposing the widget only shows the canvas again; the canvas is erased to the window's colour
// and OnPaint run only on the first show and after Invalidate().
class TPaintBox : public QWidget
{
    Q_OBJECT
public:
    TPaintBox(int width, int height, QWidget* parent = nullptr);

    TCanvas& Canvas() { return canvas_; }
    const TCanvas& Canvas() const { return canvas_; }

    // Asks for a repaint that wipes everything drawn and runs OnPaint.
    void Invalidate();
    bool RepaintPending() const { return repaintPending_; }
    // Carries out a pending repaint now; paintEvent does it when the event loop paints.
    void RepaintIfPending();

    // The erase colour: the window's colour.
    TColor Color() const;

    std::function<void()> OnPaint;
    std::function<void(TMouseButton, TShiftState, int, int)> OnMouseDown;
    std::function<void(TShiftState, int, int)> OnMouseMove;
    std::function<void(TMouseButton, TShiftState, int, int)> OnMouseUp;

    // The shift state Qt's event stands for (a press includes its button, a release does not).
    static TShiftState ShiftStateOf(const QMouseEvent& event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TCanvas canvas_;
    bool repaintPending_ = true;
};

} // namespace twolink
