#pragma once

// A shown main window whose commands record their pauses instead of sleeping, driven through its
// real drawing area with pointer events whose buttons and modifiers are set explicitly.

#include "support/Layout.h"
#include "support/Panel.h"
#include "support/Waits.h"
#include "ui/Unit1.h"

#include <QMouseEvent>
#include <QStringList>
#include <QTest>
#include <vector>

namespace twolink::testing {

// A control of the window by its field name ("Memo3"), the window itself as "Form1".
inline QWidget* Control(TForm1& form, const QString& name)
{
    QWidget* const controls[] = { form.PaintBox1, form.Button1, form.Memo1, form.Memo2, form.Button2,
        form.Memo3, form.Button3, form.Memo4, form.Button4 };
    if (name == u"Form1")
        return &form;
    for (std::size_t i = 0; i < kLayout.size(); ++i)
        if (name == QLatin1String(kLayout[i].Name.data(), qsizetype(kLayout[i].Name.size())))
            return controls[i];
    return nullptr;
}

// One pointer event on the drawing area with its buttons and modifiers set explicitly, as the
// window system delivers it (a held left button sends them wherever the pointer is).
inline void SendPointer(TForm1& form, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
    Qt::KeyboardModifiers keys, int x, int y)
{
    const QPointF local(x, y);
    QMouseEvent event(type, local, form.PaintBox1->mapToGlobal(local), button, held, keys);
    QCoreApplication::sendEvent(form.PaintBox1, &event);
}

struct TWindow
{
    TForm1 form;
    TRecordingWait wait;

    // Active: the window also has the keyboard focus, for tests that type or tab.
    explicit TWindow(bool active = false)
    {
        form.SetWait(&wait);
        form.show();
        if (active) {
            form.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&form));
        } else {
            QVERIFY(QTest::qWaitForWindowExposed(&form));
        }
        Paint();
    }
    TCanvas& Canvas() { return form.PaintBox1->Canvas(); }
    // Paints the drawing area now, carrying out a pending erase.
    void Paint() { form.PaintBox1->repaint(); }
    QWidget* Control(const QString& name) { return testing::Control(form, name); }

    void Send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers keys,
        int x, int y)
    {
        SendPointer(form, type, button, held, keys, x, y);
    }
    void Press(Qt::MouseButton button, Qt::KeyboardModifiers keys, int x, int y)
    {
        Send(QEvent::MouseButtonPress, button, button, keys, x, y);
    }
    void CtrlDrag(TPoint from, const std::vector<TPoint>& moves)
    {
        Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier, from.X, from.Y);
        for (const TPoint& p : moves)
            Send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier, p.X, p.Y);
        const TPoint last = moves.empty() ? from : moves.back();
        Send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier, last.X, last.Y);
    }
    int Panels() const
    {
        return form.Memo1->LineCount() + form.Memo2->LineCount() + form.Memo3->LineCount()
            + form.Memo4->LineCount();
    }
};

} // namespace twolink::testing
