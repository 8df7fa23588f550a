#pragma once

#include "textstore/LineStore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace twolink {

// Files of the point log: one pixel a line, its x and y as decimal integers joined by ",", with LF
// or CRLF line breaks; the last line may go without one. An empty file is an empty log.

// The longest line a point log may hold, its line break aside: the longest point the program
// writes, "-2147483648,-2147483648", is 23 bytes; the rest is room for signs and leading zeros. A
// longer line is refused as soon as it is this long, whatever follows, so that reading a file
// without line breaks costs no more than a block.
inline constexpr qsizetype kPointLogLineBytes = 64;

// What checking a file's text found.
struct TPointLogCheck
{
    qsizetype Lines = 0;
    qsizetype BadLines = 0; // lines that are not two integers joined by ","
    qsizetype FirstBadLine = 0; // counted from 1; 0 when every line is good
    QByteArray FirstBadText; // the first bad line's first bytes, at most kQuoteBytes
    bool FirstBadTooLong = false; // it has more than kPointLogLineBytes
    bool Binary = false; // the text holds a NUL byte: no text file at all
    bool Good() const { return !Binary && BadLines == 0; }
    // Room for the 32 characters a message quotes, in UTF-8, and for any line short enough to be
    // good: only a line too long is ever cut.
    static constexpr qsizetype kQuoteBytes = 128;
};
static_assert(TPointLogCheck::kQuoteBytes > kPointLogLineBytes);

// Checks every line of a file's text. A line is good when it has at most kPointLogLineBytes and
// the replay reads a point from it (ParsePointLogLine): two 32-bit integers joined by ",", nothing
// else.
TPointLogCheck CheckPointLog(QByteArrayView text);

// The largest file that Open Point Log reads: about thirty million lines, three times what a
// five-minute band drag logs. Reading it costs the panel's own size and a block; the panel then
// holds a logged point in about four bytes.
inline constexpr qint64 kPointLogSizeLimit = 256 * 1024 * 1024;
// Open Point Log reads a file this much at a time.
inline constexpr qint64 kPointLogBlockBytes = 4 * 1024 * 1024;
// A file is read in pieces, each about this large at least, by threads that take one after another;
// the pieces grow smaller toward the file's end.
inline constexpr qint64 kPointLogPieceBytes = 1024 * 1024;

// A point log read from a file: its lines, each followed by '\n', or why it could not be read.
struct TPointLogRead
{
    TLineStore Store;
    QString Error; // empty when the file was read
    QString Lines() const;
};

// Reads and checks the file at path, a block at a time. The name is looked up once: the file is
// opened without waiting (a FIFO never blocks it), and what it is and its size come from the open
// file. A missing file, a loop of symbolic links, a folder or other non-file (a FIFO, a device, a
// file the kernel makes as it is read, in /proc or /sys), one larger than sizeLimit, an unreadable
// one (memory running out included), a binary one, one with any bad line and one that changed
// while it was read (its size or modification time, or fewer bytes than it held) give an error
// that says which and no lines; a bad-lines error quotes the first bad line and says how many
// there are. A file of two pieces or more is read in pieces on threads, or on this thread
// alone where no thread can start. afterBlock runs after each block of a file read in one piece
// (tests change the file there).
TPointLogRead ReadPointLog(const QString& path, qint64 sizeLimit = kPointLogSizeLimit,
    qint64 blockBytes = kPointLogBlockBytes, const std::function<void()>& afterBlock = {},
    qint64 pieceBytes = kPointLogPieceBytes);

// Writes `length` units of text, asked for a block at a time as text(from, to), to path as UTF-8
// through a QSaveFile: an existing file is replaced only once the whole text has been written.
// Returns why it could not be written, or an empty text.
QString WritePointLog(
    const QString& path, qint64 length, const std::function<QString(qint64 from, qint64 to)>& text);

// Writes image as a PNG, one image pixel per pixel, the same way as WritePointLog.
QString WritePicture(const QString& path, const QImage& image);

} // namespace twolink
