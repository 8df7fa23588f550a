#pragma once

#include "surface/Canvas.h"
#include "surface/ShiftState.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QMouseEvent;
class QKeyEvent;

namespace twolink {

// The drawing area: shows its retained canvas and turns Qt's pointer events into plain
// press/move/release calls with a shift state, here and nowhere else.
//
// Exposing the widget only shows the canvas again; the canvas is erased to the window's colour
// and OnPaint run only on the first show and after Invalidate().
//
// For those who do not use a pointer it has a keyboard pointer of its own, which drives the same
// three handlers with the same shift states as a mouse would. It takes no place in the Tab order
// and a click does not focus it; ToggleKeyboardFocus() (F6) reaches it. While it has the focus it
// shows a focus frame and a cross at the pointer, both over the canvas, never in it:
//   arrows             move the pointer 1 pixel, with Shift 10, with Ctrl as a drag with Ctrl
//   Home               move it to PointerHome()
//   Space, Enter       a left press and release (Shift held is reported with them)
//   Ctrl+Space         a left press with Ctrl that holds the left button down
//   Ctrl up, Escape    release the held left button
// Unheld, the pointer stays on the drawing area; held, it may go wherever a held mouse can reach:
// anywhere on the screens.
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

    // One handler call the keys make.
    struct TKeyInput
    {
        enum class TKind { Press, Move, Release };
        TKind Kind;
        TShiftState Shift;
        int X;
        int Y;
    };
    // Wraps each handler call the keys make: calls deliver() and returns what a screen reader is
    // to be told of its outcome (or nothing). Unset, the handlers are called and nothing is told.
    std::function<QString(const TKeyInput&, const std::function<void()>& deliver)> OnKeyInput;
    // Where the pointer is, in a sentence for a screen reader; unset, only the coordinates.
    std::function<QString(int, int)> DescribePointer;

    // Gives the keyboard focus to the drawing area, remembering the control that had it, or,
    // when the drawing area has it, hands it back to that control.
    void ToggleKeyboardFocus();
    // F6 and Shift+F6 in window: ToggleKeyboardFocus(), waiting like any input for a command
    // under way to end.
    void InstallFocusKeys(QWidget& window);

    QPoint KeyboardPointer() const { return pointer_; }
    // True while the keys hold the left button down, the release that lets go of it included.
    bool KeyboardButtonHeld() const { return held_; }
    QPoint PointerHome() const { return home_; }
    void SetPointerHome(QPoint home);
    // What the last key told, followed by where the pointer is: the accessible description.
    QString PointerDescription() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Deliver(TKeyInput input, QString& told);
    void MovePointer(QPoint to, TShiftState shift, QString& told);
    void ReleaseHeld(TShiftState shift, QString& told);
    QRect PointerBounds() const;
    QRect CrossRect() const;
    void Tell(const QString& told);

    TCanvas canvas_;
    bool repaintPending_ = true;
    QPoint home_; // the window sets it
    QPoint pointer_;
    bool held_ = false;
    QString told_;
    QPointer<QWidget> returnFocus_;
};

} // namespace twolink
