#pragma once

#include "textstore/LineStore.h"

#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace twolink {

// Files of the point log: one pixel a line, its x and y as decimal integers joined by ",", with LF
// or CRLF line breaks; the last line may go without one. An empty file is an empty log.

// What checking a file's text found.
struct TPointLogCheck
{
    qsizetype Lines = 0;
    qsizetype BadLines = 0; // lines that are not two integers joined by ","
    qsizetype FirstBadLine = 0; // counted from 1; 0 when every line is good
    bool Binary = false; // the text holds a NUL byte: no text file at all
    bool Good() const { return !Binary && BadLines == 0; }
};

// Checks every line of a file's text. A line is good when the replay reads a point from it
// (ParsePointLogLine): two 32-bit integers joined by ",", nothing else.
TPointLogCheck CheckPointLog(QByteArrayView text);

// The largest file that Open Point Log reads: about thirty million lines, three times what a
// five-minute band drag logs. Reading it costs the panel's own size and a block; the panel then
// holds a logged point in about four bytes.
inline constexpr qint64 kPointLogSizeLimit = 256 * 1024 * 1024;
// Open Point Log reads a file this much at a time.
inline constexpr qint64 kPointLogBlockBytes = 4 * 1024 * 1024;

// A point log read from a file: its lines, each followed by '\n', or why it could not be read.
struct TPointLogRead
{
    TLineStore Store;
    QString Error; // empty when the file was read
    QString Lines() const;
};

// Reads and checks the file at path, a block at a time. A missing file, a folder or other
// non-file, one larger than sizeLimit or than the memory left allows, an unreadable one, a binary
// one, one with any bad line and one that changed while it was read (its size or modification
// time, or fewer bytes than it held) give an error that says which and no lines; a bad-lines error
// names the first bad line and how many there are. afterBlock runs after each block (tests change
// the file there).
TPointLogRead ReadPointLog(const QString& path, qint64 sizeLimit = kPointLogSizeLimit,
    qint64 blockBytes = kPointLogBlockBytes, const std::function<void()>& afterBlock = {});

// Writes `length` units of text, asked for a block at a time as text(from, to), to path as UTF-8
// through a QSaveFile: an existing file is replaced only once the whole text has been written.
// Returns why it could not be written, or an empty text.
QString WritePointLog(
    const QString& path, qint64 length, const std::function<QString(qint64 from, qint64 to)>& text);

// Writes image as a PNG, one image pixel per pixel, the same way as WritePointLog.
QString WritePicture(const QString& path, const QImage& image);

} // namespace twolink
