#pragma once

#include "files/PointLogFile.h"

#include <QObject>
#include <QString>
#include <functional>

class QAction;

namespace twolink {

class TForm1;

// The window's file commands, as window-wide shortcuts and on the point log's context menu: Save
// Point Log... (Ctrl+S), Open Point Log... (Ctrl+O), Follow Point Log (Ctrl+R) and Save Picture...
// (Ctrl+Shift+S), which the drawing area's menu holds too (ui/DrawingMenu.h). Like any input, a
// command triggered while another runs waits until it has ended.
class TFileActions final : public QObject
{
    Q_OBJECT
public:
    explicit TFileActions(TForm1& form);

    QAction* SavePictureAction() const { return savePicture_; }
    QAction* SavePointLogAction() const { return savePointLog_; }
    QAction* OpenPointLogAction() const { return openPointLog_; }
    QAction* FollowPointLogAction() const { return followPointLog_; }

    // What the commands do once a file is chosen. Each returns true when done; otherwise it has
    // reported why not through OnError and changed nothing.
    // The drawing area's canvas as a 417 x 393 PNG.
    bool SavePictureTo(const QString& path);
    // Memo3's lines, each followed by a line break.
    bool SavePointLogTo(const QString& path);
    // Replaces Memo3's lines with the file's, once every line of it has been checked.
    bool OpenPointLogFrom(const QString& path);
    // The same with a file ReadPointLog has read already.
    bool OpenPointLog(TPointLogRead read);

    // The largest point-log file Open Point Log reads; tests lower it.
    void SetPointLogSizeLimit(qint64 bytes) { sizeLimit_ = bytes; }

    // Shows an error: a warning box over the window unless replaced, as tests do.
    std::function<void(const QString& title, const QString& text)> OnError;

private:
    // A file dialog for saving (with the suffix added to a new name typed without one) or opening; empty when
    // cancelled.
    QString ChooseFile(const QString& title, const QString& filter, const QString& suffix, bool save);

    TForm1& form_;
    QAction* savePicture_ = nullptr;
    QAction* savePointLog_ = nullptr;
    QAction* openPointLog_ = nullptr;
    QAction* followPointLog_ = nullptr;
    QString folder_;
    qint64 sizeLimit_;
};

} // namespace twolink
