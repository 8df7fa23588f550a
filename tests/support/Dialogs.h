#pragma once

// Answers the file commands' dialogs as a user would, for tests and soaks that run the commands
// through them.

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

namespace twolink::testing {

// Clicks Yes in a question that is showing and returns its text; otherwise types `path` into the
// file dialog that is open, if any, and presses Enter, returning nothing.
inline QString AnswerFileDialogs(const QString& path)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
            const QString text = box->text();
            box->button(QMessageBox::Yes)->click();
            return text;
        }
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    if (name && name->text() != path) {
        name->setText(path);
        // As Enter does; queued, since its question before replacing runs an event loop.
        QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
    }
    return {};
}

} // namespace twolink::testing
