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
#include <algorithm>
#include <cerrno>
#include <cstring>
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif
#include <new>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

// Writes every byte, or says why not.
QString WriteAll(QSaveFile& file, const QByteArray& bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            return file.error() != QFileDevice::NoError ? file.errorString()
                                                     : QCoreApplication::translate("PointLogFile", "the disk is full");
        written += n;
    }
    return {};
}

// Writes a file through a QSaveFile, so that an existing file is replaced only once the whole of
// the new one has been written: `write` writes it, returning why it could not. Returns why the
// file could not be written, or an empty text.
QString Save(const QString& path, const std::function<QString(QSaveFile&)>& write)
{
    if (const QString refused = CheckTarget(path); !refused.isEmpty())
        return refused;
    const auto failed = [&path](const QString& why) {
        return QCoreApplication::translate("PointLogFile", "%1 could not be written: %2.").arg(Quoted(path), why);
    };
    QSaveFile file(path);
    // Unbuffered, so every short write shows: a buffered QSaveFile flushes at commit() and lets a
    // write cut short there (a full disk) pass, and the cut file replaces the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(file.errorString());
    if (const QString why = write(file); !why.isEmpty()) {
        file.cancelWriting();
        return failed(why);
    }
    if (!file.commit())
        return failed(file.errorString());
    return {};
}

} // namespace

namespace {

// How one line of a point log reads: not a point at all, a point written as the program writes
// it ("x,y", no plus sign or leading zero, no "-0"), or a point written some other way.
enum class TLineKind { Bad, Canonical, Other };

// The common line answered at once; anything else as the replay reads it.
TLineKind ReadLine(std::string_view line, std::int32_t& x, std::int32_t& y)
{
    if (const std::optional<TPoint> point = ParseCanonicalPointLogLine(line)) {
        x = point->X;
        y = point->Y;
        return TLineKind::Canonical;
    }
    return ParsePointLogLine(line) ? TLineKind::Other : TLineKind::Bad;
}

// Checks the lines of `text`, each ended by '\n' but perhaps the last; `good` gets every good
// line, without its line break, as long as no line has been bad.
template <typename Good> void CheckLines(std::string_view text, TPointLogCheck& check, Good good)
{
    if (text.find('\0') != std::string_view::npos)
        check.Binary = true;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool broken = end != std::string_view::npos;
        if (!broken)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Only a CR before an LF ends a line: a last line ending in a lone CR is as bad as one
        // with a lone CR inside.
        if (broken && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ++check.Lines;
        std::int32_t x = 0;
        std::int32_t y = 0;
        const TLineKind kind = ReadLine(line, x, y);
        if (kind == TLineKind::Bad) {
            if (check.BadLines++ == 0)
                check.FirstBadLine = check.Lines;
        } else if (check.BadLines == 0) {
            good(kind, line, x, y);
        }
        start = end + 1;
    }
}

} // namespace

TPointLogCheck CheckPointLog(QByteArrayView text)
{
    TPointLogCheck check;
    CheckLines(std::string_view(text.data(), std::size_t(text.size())), check,
        [](TLineKind, std::string_view, std::int32_t, std::int32_t) {});
    return check;
}

QString TPointLogRead::Lines() const
{
    QString text(qsizetype(Store.Size()), Qt::Uninitialized);
    Store.Copy(0, Store.Size(), reinterpret_cast<char16_t*>(text.data()));
    return text;
}

namespace {

TPointLogRead Refused(const QString& why)
{
    TPointLogRead read;
    read.Error = why;
    return read;
}

// What identifies a file's content without reading it: a file that changes while it is read
// changes one of these.
struct TFileState
{
    qint64 size = -1;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    bool operator==(const TFileState&) const = default;
};

TFileState StateOf(const QFile& file)
{
    TFileState state;
    struct stat st {};
    if (fstat(file.handle(), &st) != 0)
        return state;
    state.size = st.st_size;
    state.modifiedSeconds = st.st_mtim.tv_sec;
    state.modifiedNanoseconds = st.st_mtim.tv_nsec;
    return state;
}

// Parallel pieces read this much at a time: the blocks of every piece are held at once.
constexpr qint64 kParallelBlockBytes = 1 << 20;
// A piece of a file is worth a thread of its own from this size on.
constexpr qint64 kPieceBytes = 2 << 20;

// A part of a file, read and checked.
struct TPiece
{
    TLineStore store; // its lines while all are good
    TPointLogCheck check;
    qint64 bytes = 0; // read
    bool unended = false; // a piece before the last ended inside a line: the file changed
    int error = 0; // errno of a failed read
    bool outOfMemory = false;
};

// Where each piece starts: at 0, then just after a line break near each share of the file.
std::vector<qint64> PieceStarts(int fd, qint64 size)
{
    const auto threads = qint64(std::max(1u, std::thread::hardware_concurrency()));
    const qint64 count = std::min<qint64>({ threads, 8, size / kPieceBytes });
    std::vector<qint64> starts { 0 };
    std::string window(1 << 16, '\0');
    for (qint64 k = 1; k < count; ++k) {
        const qint64 at = size * k / count;
        const ssize_t n = pread(fd, window.data(), window.size(), at);
        const std::size_t lineBreak = n > 0 ? std::string_view(window.data(), std::size_t(n)).find('\n')
                                            : std::string_view::npos;
        // Lines this long are no log a program wrote: one piece for all.
        if (lineBreak == std::string_view::npos)
            return { 0 };
        if (at + qint64(lineBreak) + 1 > starts.back())
            starts.push_back(at + qint64(lineBreak) + 1);
    }
    return starts;
}

// Reads and checks bytes [from, to) of the file (to the end where to is -1), keeping each good
// line in the piece's store as it comes.
void ReadPiece(int fd, qint64 from, qint64 to, qint64 blockBytes, qint64 sizeLimit,
    const std::function<void()>& afterBlock, TPiece& piece)
{
    const auto keep = [&](TLineKind kind, std::string_view line, std::int32_t x, std::int32_t y) {
        if (kind == TLineKind::Canonical)
            piece.store.AppendPointLine(x, y);
        else
            piece.store.AppendLine(line);
    };
    std::string buffer;
    std::size_t held = 0; // the start of a line not ended yet
    for (qint64 at = from; to < 0 || at < to;) {
        // A line longer than a block (a good one can be: leading zeros) grows the buffer.
        if (buffer.size() - held < std::size_t(blockBytes))
            buffer.resize(held + std::size_t(blockBytes));
        std::size_t room = buffer.size() - held;
        if (to >= 0)
            room = std::min<std::size_t>(room, std::size_t(to - at));
        const ssize_t n = pread(fd, buffer.data() + held, room, at);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            piece.error = errno;
            return;
        }
        if (n == 0)
            break;
        at += n;
        piece.bytes += n;
        // Growing past the limit while read: no need to read on.
        if (piece.bytes > sizeLimit)
            return;
        const std::string_view text(buffer.data(), held + std::size_t(n));
        const std::size_t lastBreak = text.rfind('\n');
        if (lastBreak == std::string_view::npos) {
            held = text.size();
        } else {
            const bool wasGood = piece.check.Good();
            CheckLines(text.substr(0, lastBreak + 1), piece.check, keep);
            if (wasGood && !piece.check.Good())
                piece.store.Clear(); // refused in any case: what was kept is not needed
            held = text.size() - lastBreak - 1;
            std::memmove(buffer.data(), buffer.data() + lastBreak + 1, held);
        }
        if (afterBlock)
            afterBlock();
    }
    if (to >= 0 && held > 0)
        piece.unended = true;
    else
        CheckLines(std::string_view(buffer.data(), held), piece.check, keep);
}

TPointLogRead ReadPointLogOrThrow(
    const QString& path, qint64 sizeLimit, qint64 blockBytes, const std::function<void()>& afterBlock)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Refused(QCoreApplication::translate("PointLogFile", "%1 does not exist.").arg(Quoted(path)));
    if (info.isDir())
        return Refused(QCoreApplication::translate("PointLogFile", "%1 is a folder, not a point log.").arg(Quoted(path)));
    if (!info.isFile())
        return Refused(QCoreApplication::translate("PointLogFile", "%1 is not a regular file.").arg(Quoted(path)));
    const QLocale locale;
    const auto tooLarge = [&] {
        return QCoreApplication::translate("PointLogFile", "%1 is too large to open: a point log may be at most %2.")
            .arg(Quoted(path), locale.formattedDataSize(sizeLimit));
    };
    const auto unreadable = [&](const QString& why) {
        return Refused(QCoreApplication::translate("PointLogFile", "%1 could not be read: %2.").arg(Quoted(path), why));
    };
    const auto changed = [&] {
        return Refused(
            QCoreApplication::translate("PointLogFile", "%1 changed while it was read. Open it again once nothing writes to it.")
                .arg(Quoted(path)));
    };

    // Read in blocks and checked as it comes, each good line going straight into a new store: the
    // file's text is never held whole. Not mapped: a file cut short under a mapping would end the
    // program (SIGBUS) instead of being refused.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return unreadable(file.errorString());
    const TFileState before = StateOf(file);
    if (before.size > sizeLimit)
        return Refused(tooLarge());

    // Large files in pieces read and checked side by side, each into a store of its own, joined
    // in order: the pieces split at line breaks, so no line is in two.
    const std::vector<qint64> starts = PieceStarts(file.handle(), before.size);
    std::vector<TPiece> pieces(starts.size());
    if (pieces.size() == 1) {
        ReadPiece(file.handle(), 0, -1, blockBytes, sizeLimit, afterBlock, pieces[0]);
    } else {
        const qint64 block = std::min<qint64>(blockBytes, kParallelBlockBytes);
        std::vector<std::jthread> workers;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const qint64 to = i + 1 < pieces.size() ? starts[i + 1] : -1;
            workers.emplace_back([&, i, to] {
                try {
                    ReadPiece(file.handle(), starts[i], to, block, sizeLimit, {}, pieces[i]);
                } catch (const std::bad_alloc&) {
                    pieces[i].outOfMemory = true;
                    pieces[i].store.Clear();
                }
            });
        }
    }

    TPointLogRead read;
    TPointLogCheck check;
    qint64 total = 0;
    bool cut = false;
    for (TPiece& piece : pieces) {
        if (piece.outOfMemory)
            throw std::bad_alloc();
        if (piece.error != 0)
            return unreadable(QString::fromLocal8Bit(std::strerror(piece.error)));
        total += piece.bytes;
        cut = cut || piece.unended;
        if (piece.check.BadLines > 0 && check.BadLines == 0)
            check.FirstBadLine = check.Lines + piece.check.FirstBadLine;
        check.Lines += piece.check.Lines;
        check.BadLines += piece.check.BadLines;
        check.Binary = check.Binary || piece.check.Binary;
        if (check.Good())
            read.Store.AppendLines(std::move(piece.store));
        piece.store.Clear();
    }
    if (cut || total != before.size || StateOf(file) != before)
        return changed();
#if defined(__GLIBC__) && __has_include(<malloc.h>)
    // The pieces' blocks went back to their threads' heaps, which keep them: give them back.
    if (pieces.size() > 1)
        malloc_trim(0);
#endif

    if (check.Binary)
        return Refused(QCoreApplication::translate("PointLogFile", "%1 is not a text file.").arg(Quoted(path)));
    if (!check.Good()) {
        const QString count = check.BadLines == 1
            ? QCoreApplication::translate("PointLogFile", "It is the only bad line of %1.").arg(check.Lines)
            : QCoreApplication::translate("PointLogFile", "%1 of its %2 lines are bad.").arg(check.BadLines).arg(check.Lines);
        return Refused(
            QCoreApplication::translate("PointLogFile", "%1 is not a point log: line %2 is not two integers joined by “,”. %3")
                .arg(Quoted(path))
                .arg(check.FirstBadLine)
                .arg(count));
    }
    return read;
}

} // namespace

TPointLogRead ReadPointLog(
    const QString& path, qint64 sizeLimit, qint64 blockBytes, const std::function<void()>& afterBlock)
{
    try {
        return ReadPointLogOrThrow(path, sizeLimit, std::max<qint64>(blockBytes, 1), afterBlock);
    } catch (const std::bad_alloc&) {
        return Refused(QCoreApplication::translate("PointLogFile", "%1 is too large to open in the memory left.").arg(Quoted(path)));
    }
}

QString WritePointLog(const QString& path, qint64 length, const std::function<QString(qint64, qint64)>& text)
{
    return Save(path, [&](QSaveFile& file) {
        // Written a block at a time, so that a long log is never held a second time whole.
        constexpr qint64 kBlock = 1 << 20;
        for (qint64 from = 0; from < length;) {
            qint64 to = std::min(length, from + kBlock);
            QString piece = text(from, to);
            // A surrogate pair stays whole.
            if (to < length && !piece.isEmpty() && piece.back().isHighSurrogate()) {
                piece += text(to, to + 1);
                ++to;
            }
            if (const QString why = WriteAll(file, piece.toUtf8()); !why.isEmpty())
                return why;
            from = to;
        }
        return QString();
    });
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
    return Save(path, [&png](QSaveFile& file) { return WriteAll(file, png); });
}

} // namespace twolink
