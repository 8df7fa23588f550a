#include "ui/PointLogFile.h"

#include "core/PointLog.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QLocale>
#include <QSaveFile>
#include <new>
#include <string_view>

namespace twolink {

namespace {

QString Quoted(const QString& path)
{
    return QCoreApplication::translate("PointLogFile", "“%1”").arg(QDir::toNativeSeparators(path));
}

// Refuses a target that exists but is no regular file: a folder, or a device that a saved file's
// rename would replace.
QString CheckTarget(const QString& path)
{
    const QFileInfo target(path);
    if (target.isDir())
        return QCoreApplication::translate("PointLogFile", "%1 is a folder.").arg(Quoted(path));
    if (target.exists() && !target.isFile())
        return QCoreApplication::translate("PointLogFile", "%1 is not a regular file.").arg(Quoted(path));
    return {};
}

// Writes a file through a QSaveFile, so that an existing file is replaced only once the whole of
// the new one has been written. Returns why it could not be written, or an empty text.
QString SaveBytes(const QString& path, const QByteArray& bytes)
{
    if (const QString refused = CheckTarget(path); !refused.isEmpty())
        return refused;
    const auto failed = [&path](const QString& why) {
        return QCoreApplication::translate("PointLogFile", "%1 could not be written: %2.")
            .arg(Quoted(path), why);
    };
    QSaveFile file(path);
    // Unbuffered, so every short write shows: a buffered QSaveFile flushes at commit() and lets a
    // write cut short there (a full disk) pass, and the cut file replaces the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(file.errorString());
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            const QString why = file.error() != QFileDevice::NoError
                ? file.errorString()
                : QCoreApplication::translate("PointLogFile", "the disk is full");
            file.cancelWriting();
            return failed(why);
        }
        written += n;
    }
    if (!file.commit())
        return failed(file.errorString());
    return {};
}

} // namespace

TPointLogCheck CheckPointLog(QByteArrayView text)
{
    TPointLogCheck check;
    check.Binary = text.contains('\0');
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        QByteArrayView line = text.sliced(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        ++check.Lines;
        if (!ParsePointLogLine(std::string_view(line.data(), std::size_t(line.size())))) {
            if (check.BadLines++ == 0)
                check.FirstBadLine = check.Lines;
        }
        start = end + 1;
    }
    return check;
}

namespace {

TPointLogRead ReadPointLogOrThrow(const QString& path, qint64 sizeLimit)
{
    const QFileInfo info(path);
    if (!info.exists())
        return { {}, QCoreApplication::translate("PointLogFile", "%1 does not exist.").arg(Quoted(path)) };
    if (info.isDir())
        return {
            {},
            QCoreApplication::translate("PointLogFile", "%1 is a folder, not a point log.").arg(Quoted(path))
        };
    if (!info.isFile())
        return { {},
            QCoreApplication::translate("PointLogFile", "%1 is not a regular file.").arg(Quoted(path)) };
    const QLocale locale;
    const auto tooLarge = [&] {
        return QCoreApplication::translate(
            "PointLogFile", "%1 is too large to open: a point log may be at most %2.")
            .arg(Quoted(path), locale.formattedDataSize(sizeLimit));
    };
    if (info.size() > sizeLimit)
        return { {}, tooLarge() };

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return { {},
            QCoreApplication::translate("PointLogFile", "%1 could not be read: %2.")
                .arg(Quoted(path), file.errorString()) };
    // The file may have grown since its size was read: read no more than the limit allows.
    const QByteArray text = file.read(sizeLimit + 1);
    if (file.error() != QFileDevice::NoError)
        return { {},
            QCoreApplication::translate("PointLogFile", "%1 could not be read: %2.")
                .arg(Quoted(path), file.errorString()) };
    if (text.size() > sizeLimit)
        return { {}, tooLarge() };

    const TPointLogCheck check = CheckPointLog(text);
    if (check.Binary)
        return { {},
            QCoreApplication::translate("PointLogFile", "%1 is not a text file.").arg(Quoted(path)) };
    if (!check.Good()) {
        const QString count = check.BadLines == 1
            ? QCoreApplication::translate("PointLogFile", "It is the only bad line of %1.").arg(check.Lines)
            : QCoreApplication::translate("PointLogFile", "%1 of its %2 lines are bad.")
                  .arg(check.BadLines)
                  .arg(check.Lines);
        return { {},
            QCoreApplication::translate(
                "PointLogFile", "%1 is not a point log: line %2 is not two integers joined by “,”. %3")
                .arg(Quoted(path))
                .arg(check.FirstBadLine)
                .arg(count) };
    }

    QString lines = QString::fromLatin1(text);
    lines.remove(u'\r');
    if (!lines.isEmpty() && !lines.endsWith(u'\n'))
        lines += u'\n';
    return { lines, {} };
}

} // namespace

TPointLogRead ReadPointLog(const QString& path, qint64 sizeLimit)
{
    try {
        return ReadPointLogOrThrow(path, sizeLimit);
    } catch (const std::bad_alloc&) {
        return { {},
            QCoreApplication::translate("PointLogFile", "%1 is too large to open in the memory left.")
                .arg(Quoted(path)) };
    }
}

QString WritePointLog(const QString& path, const QString& text)
{
    return SaveBytes(path, text.toUtf8());
}

QString WritePicture(const QString& path, const QImage& image)
{
    // Encoded in memory first: libpng leaks its row buffer when a write to the file fails.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return QCoreApplication::translate("PointLogFile", "%1 could not be written: %2.")
            .arg(Quoted(path), writer.errorString());
    return SaveBytes(path, png);
}

} // namespace twolink
