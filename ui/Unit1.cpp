#include "ui/Unit1.h"

#include "core/Numbers.h"
#include "fonts/WindowFont.h"
#include "kinematics/Geometry.h"
#include "pause/InputHold.h"
#include "replay/Replay.h"
#include "ui/Descriptions.h"
#include "ui/DrawingMenu.h"
#include "ui/EnterPresses.h"
#include "ui/FileActions.h"
#include "ui/Help.h"
#include "ui/KeyboardPointer.h"
#include "ui/Placement.h"
#include "ui/WindowIcon.h"

#include <QCloseEvent>

namespace twolink {

TForm1::TForm1(QWidget* parent, TShow show)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Form1"));
    // Designed as a 943 x 464 window whose client area is 927 x 425; move() places the frame.
    resize(927, 425);
    move(293, 397);
    PlaceOnFirstShow(*this, { 293, 397, 943, 464 });
    // Nothing is painted before the event loop runs, by which time every control is there.
    if (show == TShow::WhileBuilding)
        QWidget::show();
    setFont(WindowFont());

    // Created in this order; the fields are declared in another.
    PaintBox1 = new TPaintBox(417, 393, this);
    PaintBox1->move(8, 0);
    Label1 = new QLabel(QStringLiteral("R2=>Rotation @2 => move R1 => Rotation @1"), this);
    Label1->move(72, 408);
    Label1->adjustSize();
    auto button = [this](const QString& caption, QRect geometry) {
        auto* b = new QPushButton(caption, this);
        b->setGeometry(geometry);
        return b;
    };
    auto memo = [this](QRect geometry) {
        auto* m = new TMemo(this);
        m->setGeometry(geometry);
        return m;
    };
    Button1 = button(QStringLiteral("Clear"), { 8, 400, 49, 25 });
    Memo1 = memo({ 432, 0, 121, 393 });
    Memo2 = memo({ 560, 0, 121, 393 });
    Button2 = button(QStringLiteral("Button2"), { 328, 408, 97, 17 });
    Memo3 = memo({ 808, 0, 113, 393 });
    Button3 = button(QStringLiteral("Button3"), { 440, 408, 89, 17 });
    Memo4 = memo({ 688, 0, 113, 393 });
    Button4 = button(QStringLiteral("Button4"), { 536, 408, 97, 17 });

    setTabOrder(Button1, Memo1);
    setTabOrder(Memo1, Memo2);
    setTabOrder(Memo2, Button2);
    setTabOrder(Button2, Memo3);
    setTabOrder(Memo3, Button3);
    setTabOrder(Button3, Memo4);
    setTabOrder(Memo4, Button4);
    // Tab walks on from a panel instead of typing a tab.
    for (TMemo* panel : { Memo1, Memo2, Memo3, Memo4 })
        panel->setTabChangesFocus(true);

    PaintBox1->OnPaint = [this] { PaintBox1Paint(); };
    PaintBox1->OnMouseDown
        = [this](TMouseButton b, TShiftState s, int x, int y) { PaintBox1MouseDown(b, s, x, y); };
    PaintBox1->OnMouseMove = [this](TShiftState s, int x, int y) { PaintBox1MouseMove(s, x, y); };
    PaintBox1->OnMouseUp
        = [this](TMouseButton b, TShiftState s, int x, int y) { PaintBox1MouseUp(b, s, x, y); };
    // A click reaches a handler only between commands: one that comes with no input to hold back,
    // such as a screen reader's press, waits for the command under way to end.
    const auto wire = [this](QPushButton* button, void (TForm1::*handler)()) {
        connect(button, &QPushButton::clicked, this,
            [this, handler] { WhenIdle(this, [this, handler] { (this->*handler)(); }); });
    };
    wire(Button1, &TForm1::Button1Click);
    wire(Button2, &TForm1::Button2Click);
    wire(Button3, &TForm1::Button3Click);
    wire(Button4, &TForm1::Button4Click);

    SetIconAfterFirstFrame(*this);
    DescribeControls(*this);
    PressOnEnter(*this, { Button1, Button2, Button3, Button4 });

    fileActions_ = new TFileActions(*this);
    help_ = new THelp(*this);
    InstallDrawingMenu(*PaintBox1, *fileActions_, *help_);
    InstallKeyboardPointer(*this);
    // Controls made inside a shown window stay hidden until shown themselves.
    if (show == TShow::WhileBuilding)
        for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!control->isWindow() && !control->testAttribute(Qt::WA_WState_ExplicitShowHide))
                control->show();
}

void TForm1::SetWait(TWait* wait)
{
    wait_ = wait ? wait : &eventLoopWait_;
}

TArmView TForm1::ArmView() const
{
    return { PaintBox1->Canvas(), *Memo1, *Memo2, *Memo4 };
}

TTraceView TForm1::TraceView() const
{
    return { PaintBox1->Canvas(), *Memo3 };
}

QString TForm1::CaptionSummary() const
{
    return QString::fromStdString(IntText(Memo1->LineCount()) + "--" + IntText(Memo2->LineCount()) + "--"
        + IntText(Memo3->LineCount()));
}

void TForm1::PaintBox1Paint()
{
    TCanvas& canvas = PaintBox1->Canvas();
    canvas.Pen.Style = psDot;
    canvas.MoveTo(0, kBase.Y);
    canvas.LineTo(PaintBox1->width(), kBase.Y);
    canvas.MoveTo(kBase.X, 0);
    canvas.LineTo(kBase.X, PaintBox1->height());
    canvas.Pen.Style = psSolid;
    canvas.Brush.Style = bsClear;
    const auto circle = [&canvas](TColor color, int radius) {
        canvas.Pen.Color = color;
        canvas.Ellipse(kBase.X - radius, kBase.Y - radius, kBase.X + radius, kBase.Y + radius);
    };
    // Where the elbow can be, and the tip's inner and outer limit.
    circle(clRed, kLink1Length);
    circle(clBlue, kInnerReach);
    circle(clGreen, kOuterReach);
}

void TForm1::PaintBox1MouseDown(TMouseButton, TShiftState shift, int x, int y)
{
    if (shift == (ssCtrl | ssLeft)) {
        bandActive_ = 1;
        bandAnchor_ = { x, y };
        bandEnd_ = { x, y };
        return;
    }
    MoveArmTo(ArmView(), x, y);
}

void TForm1::Button1Click()
{
    PaintBox1->Invalidate();
    Memo1->ClearLines();
    Memo2->ClearLines();
    Memo3->ClearLines();
    Memo4->ClearLines();
}

void TForm1::Button2Click()
{
    const TWait::TCommand command(*wait_);
    Memo3->ClearLines();
    TraceLine(TraceView(), bandAnchor_, bandEnd_, clRed);
    if (ReplayPath(*Memo3, ArmView(), *wait_))
        setWindowTitle(CaptionSummary());
}

void TForm1::Button3Click()
{
    const TWait::TCommand command(*wait_);
    Memo3->ClearLines();
    TraceArc(TraceView(), { 300, 180 }, 60, 30, 135, TDir::Up, clRed);
    if (ReplayPath(*Memo3, ArmView(), *wait_))
        setWindowTitle(CaptionSummary());
}

void TForm1::PaintBox1MouseMove(TShiftState shift, int x, int y)
{
    if (bandActive_ != 1 || shift != (ssCtrl | ssLeft))
        return;
    TCanvas& canvas = PaintBox1->Canvas();
    canvas.Pen.Mode = pmNotXor;
    TraceLine(TraceView(), bandAnchor_, bandEnd_, clLime);
    bandEnd_ = { x, y };
    TraceLine(TraceView(), bandAnchor_, bandEnd_, clLime);
}

void TForm1::PaintBox1MouseUp(TMouseButton, TShiftState shift, int, int)
{
    if (bandActive_ != 1 || shift != (ssCtrl | ssLeft))
        return;
    bandActive_ = 0;
    PaintBox1->Canvas().Pen.Mode = pmNotXor;
    TraceLine(TraceView(), bandAnchor_, bandEnd_, clLime);
}

void TForm1::Button4Click()
{
    const TWait::TCommand command(*wait_);
    TCanvas& canvas = PaintBox1->Canvas();
    canvas.Pen.Color = clGreen;
    canvas.Pen.Color = clBlue;
    TraceCircle(canvas, *wait_, kBase.X, kBase.Y, 80);
}

void TForm1::FollowPointLog()
{
    const TWait::TCommand command(*wait_);
    if (ReplayPath(*Memo3, ArmView(), *wait_))
        setWindowTitle(CaptionSummary());
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A command in progress sits in a pause: end it, so that the program can end at once; what the
    // user did meanwhile is moot.
    if (wait_->Running()) {
        wait_->Stop();
        DiscardHeld();
    }
    event->accept();
}

} // namespace twolink
