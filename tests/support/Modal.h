#pragma once

// What a modal window opened by a command says, read while it is up and then closed.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>

namespace twolink::testing {

struct TModalSeen
{
    bool Opened = false;
    QString Title;
    QString Text; // a message box's
    QStringList Buttons;
};

// Runs trigger, which opens a modal window by exec() (and so returns only once it is closed) or
// by open(), and reports that window; it is rejected once read.
inline TModalSeen NextModal(const std::function<void()>& trigger)
{
    TModalSeen seen;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || seen.Opened)
            return;
        seen.Opened = true;
        seen.Title = dialog->windowTitle();
        if (const auto* box = qobject_cast<QMessageBox*>(dialog)) {
            seen.Text = box->text();
            for (const QAbstractButton* button : box->buttons())
                seen.Buttons << button->text();
        }
        dialog->reject();
    });
    poll.start();
    trigger();
    // One opened by open() is up by now; the poll reads it at its next turn.
    if (!seen.Opened && QApplication::activeModalWidget())
        seen.Opened = QTest::qWaitFor([&] { return seen.Opened; });
    return seen;
}

} // namespace twolink::testing
