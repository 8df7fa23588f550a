#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <QtGlobal>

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
// five-minute band drag logs. Reading it takes about four times its size at the peak; the panel then
// holds it in about its size.
inline constexpr qint64 kPointLogSizeLimit = 256 * 1024 * 1024;

// A point log read from a file: its lines, each followed by '\n', or why it could not be read.
struct TPointLogRead
{
    QString Lines;
    QString Error; // empty when the file was read
};

// Reads and checks the file at path. A missing file, a folder or other non-file, one larger than
// sizeLimit or than the memory left allows, an unreadable one, a binary one and one with any bad line
// give an error that says which;
// a bad-lines error names the first bad line and how many there are.
TPointLogRead ReadPointLog(const QString& path, qint64 sizeLimit = kPointLogSizeLimit);

// Writes text to path through a QSaveFile: an existing file is replaced only once the whole text has
// been written. Returns why it could not be written, or an empty text.
QString WritePointLog(const QString& path, const QString& text);

// Writes image as a PNG, one image pixel per pixel, the same way as WritePointLog.
QString WritePicture(const QString& path, const QImage& image);

} // namespace twolink
