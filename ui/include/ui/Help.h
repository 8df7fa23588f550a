#pragma once

#include <QObject>
#include <QString>

class QAction;
class QDialog;
class QMessageBox;

namespace twolink {

class TForm1;

// The window's help: F1 opens a short help window (what a press does, the keys, the panels, how
// the angles are measured and which elbow the arm takes); About twolink and About Qt are reached
// from it and from every panel's context menu. None of it adds a control to the window. Like any
// input, a request made while a command runs waits until it has ended.
class THelp final : public QObject
{
    Q_OBJECT
public:
    explicit THelp(TForm1& form);

    QAction* HelpAction() const { return help_; }
    QAction* AboutAction() const { return about_; }
    QAction* AboutQtAction() const { return aboutQt_; }

    // Shows the help window, made on first use, and raises it; it is not modal.
    void ShowHelp();
    // The help window once shown, else nullptr.
    QDialog* HelpWindow() const { return window_; }
    // Opens the About box over the help window if it is shown, else over the main window; it
    // is modal to that window but does not block the caller.
    void ShowAbout();

    // The help's text (HTML) and the About box's.
    static QString HelpText();
    static QString AboutText();

private:
    QWidget* Front() const;

    TForm1& form_;
    QAction* help_ = nullptr;
    QAction* about_ = nullptr;
    QAction* aboutQt_ = nullptr;
    QDialog* window_ = nullptr;
};

} // namespace twolink
