#pragma once

#include "kinematics_view/ArmMove.h"
#include "panel/Memo.h"
#include "pause/Pause.h"
#include "surface/PaintBox.h"
#include "surface/ShiftState.h"
#include "tracing_view/Tracers.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace twolink {

class TFileActions;
class THelp;

// The main window: the drawing area, four text panels, the command buttons, and the line band.
class TForm1 : public QWidget
{
    Q_OBJECT
public:
    // When the window is shown: by the caller, or as it is built, the window system then mapping
    // the frame while the controls and their font are made, which a start otherwise waits for.
    enum class TShow { Later, WhileBuilding };
    explicit TForm1(QWidget* parent = nullptr, TShow show = TShow::Later);

    // The controls; the window owns them.
    QPushButton* Button1 = nullptr;
    TMemo* Memo1 = nullptr;
    TMemo* Memo2 = nullptr;
    TPaintBox* PaintBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Button2 = nullptr;
    TMemo* Memo3 = nullptr;
    QPushButton* Button3 = nullptr;
    TMemo* Memo4 = nullptr;
    QPushButton* Button4 = nullptr;

    void PaintBox1Paint();
    void PaintBox1MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void PaintBox1MouseMove(TShiftState shift, int x, int y);
    void PaintBox1MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void Button4Click();

    // Replays Memo3 as it stands, as Button2 and Button3 do after tracing, and sets the caption.
    void FollowPointLog();

    // The line band: active from a Ctrl+Left press until a release that still holds exactly
    // Ctrl and Left.
    int BandActive() const { return bandActive_; }
    TPoint BandAnchor() const { return bandAnchor_; }
    TPoint BandEnd() const { return bandEnd_; }

    // The pauses of the replays and the circle animation; tests hand in one that does not
    // sleep. The window does not own it. nullptr restores the real one.
    void SetWait(TWait* wait);
    // True while a command runs (and so waits).
    bool Busy() const { return wait_->Running(); }

    // The file commands and the help; the window owns them.
    TFileActions& FileActions() const { return *fileActions_; }
    THelp& Help() const { return *help_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TArmView ArmView() const;
    TTraceView TraceView() const;
    QString CaptionSummary() const;

    int bandActive_ = 0;
    TPoint bandEnd_;
    TPoint bandAnchor_;

    TEventLoopWait eventLoopWait_;
    TWait* wait_ = &eventLoopWait_;
    TFileActions* fileActions_ = nullptr;
    THelp* help_ = nullptr;
};

} // namespace twolink
