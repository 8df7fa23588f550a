#include "ui/FileActions.h"

#include "files/PointLogFile.h"
#include "pause/InputHold.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace twolink {

namespace {

// A file dialog whose save suffix is added only to a name that is new: Qt's default suffix goes on
// any name without a dot, so a FIFO or a device chosen by its name (/dev/full) would become a new
// regular file beside it (/dev/full.txt), which the save would write instead of refusing the target.
class TFileDialog final : public QFileDialog
{
public:
    TFileDialog(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
        const QString& suffix)
        : QFileDialog(parent, title, folder, filter)
        , suffix_(suffix)
    {
    }

    void accept() override
    {
        if (acceptMode() == AcceptSave && !suffix_.isEmpty()) {
            setDefaultSuffix({});
            const QStringList files = selectedFiles();
            // exists() is false for a dangling link, which names a target all the same.
            const bool fresh = files.size() == 1 && !QFileInfo::exists(files.front())
                && !QFileInfo(files.front()).isSymLink();
            // Qt's own checks then run on the name the file gets, its question before replacing
            // one included.
            setDefaultSuffix(fresh ? suffix_ : QString());
        }
        QFileDialog::accept();
    }

private:
    QString suffix_;
};

} // namespace

TFileActions::TFileActions(TForm1& form)
    : QObject(&form)
    , form_(form)
    , sizeLimit_(kPointLogSizeLimit)
{
    OnError
        = [this](const QString& title, const QString& text) { QMessageBox::warning(&form_, title, text); };

    const auto action = [this](const QString& text, QKeySequence keys, const std::function<void()>& run) {
        auto* a = new QAction(text, &form_);
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, run] {
            WhenIdle(this, [run] {
                // Held through a command and released behind a dialog that an earlier held
                // shortcut opened: live, the keys would have gone to that dialog.
                if (!QApplication::activeModalWidget())
                    run();
            });
        });
        form_.addAction(a);
        return a;
    };
    savePicture_ = action(tr("Save &Picture…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] {
        const QString path
            = ChooseFile(tr("Save Picture"), tr("PNG pictures (*.png)"), QStringLiteral("png"), true);
        if (!path.isEmpty())
            SavePictureTo(path);
    });
    savePointLog_ = action(tr("&Save Point Log…"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] {
        const QString path = ChooseFile(
            tr("Save Point Log"), tr("Point logs (*.txt *.csv);;All files (*)"), QStringLiteral("txt"), true);
        if (!path.isEmpty())
            SavePointLogTo(path);
    });
    openPointLog_ = action(tr("&Open Point Log…"), QKeySequence(Qt::CTRL | Qt::Key_O), [this] {
        const QString path
            = ChooseFile(tr("Open Point Log"), tr("Point logs (*.txt *.csv);;All files (*)"), {}, false);
        if (!path.isEmpty())
            OpenPointLogFrom(path);
    });
    followPointLog_ = action(
        tr("&Follow Point Log"), QKeySequence(Qt::CTRL | Qt::Key_R), [this] { form_.FollowPointLog(); });
    form.Memo3->AddMenuActions({ savePointLog_, openPointLog_, followPointLog_, savePicture_ });
}

QString TFileActions::ChooseFile(
    const QString& title, const QString& filter, const QString& suffix, bool save)
{
    TFileDialog dialog(&form_, title, folder_, filter, suffix);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().front();
    folder_ = QFileInfo(path).absolutePath();
    return path;
}

bool TFileActions::SavePictureTo(const QString& path)
{
    const QString error = WritePicture(path, form_.PaintBox1->Canvas().Image());
    if (!error.isEmpty())
        OnError(tr("Save Picture"), tr("The picture was not saved. %1").arg(error));
    return error.isEmpty();
}

bool TFileActions::SavePointLogTo(const QString& path)
{
    // Its lines, each followed by a line break: the text without the empty line after a final
    // break, and one break more unless the log is empty.
    const TMemo& log = *form_.Memo3;
    const qint64 size = log.TextLength();
    const qint64 body = size > 0 && log.LineStartAt(size) == size ? size - 1 : size;
    const qint64 length = body + (log.LineCount() > 0 ? 1 : 0);
    const QString error = WritePointLog(path, length, [&log, body](qint64 from, qint64 to) {
        QString piece = log.TextRange(from, std::min(to, body));
        if (to > body)
            piece += u'\n';
        return piece;
    });
    if (!error.isEmpty())
        OnError(tr("Save Point Log"), tr("The point log was not saved. %1").arg(error));
    return error.isEmpty();
}

bool TFileActions::OpenPointLogFrom(const QString& path)
{
    return OpenPointLog(ReadPointLog(path, sizeLimit_));
}

bool TFileActions::OpenPointLog(TPointLogRead read)
{
    if (!read.Error.isEmpty()) {
        OnError(tr("Open Point Log"), tr("%1 The point log is unchanged.").arg(read.Error));
        return false;
    }
    form_.Memo3->SetLines(std::move(read.Store));
    return true;
}

} // namespace twolink
