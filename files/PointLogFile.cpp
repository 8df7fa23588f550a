#include "files/PointLogFile.h"

#include "core/PointLog.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif
#include <fcntl.h>
#include <new>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#if defined(__linux__)
#include <linux/magic.h>
#include <sys/vfs.h>
#endif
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
            return file.error() != QFileDevice::NoError
                ? file.errorString()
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
        return QCoreApplication::translate("PointLogFile", "%1 could not be written: %2.")
            .arg(Quoted(path), why);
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
    if (line.size() > std::size_t(kPointLogLineBytes))
        return TLineKind::Bad;
    if (const std::optional<TPoint> point = ParseCanonicalPointLogLine(line)) {
        x = point->X;
        y = point->Y;
        return TLineKind::Canonical;
    }
    return ParsePointLogLine(line) ? TLineKind::Other : TLineKind::Bad;
}

// Counts a bad line, keeping the first one's start for the message.
void CountBadLine(TPointLogCheck& check, std::string_view line, bool tooLong)
{
    if (check.BadLines++ > 0)
        return;
    check.FirstBadLine = check.Lines;
    check.FirstBadText
        = QByteArray(line.data(), qsizetype(std::min<std::size_t>(line.size(), TPointLogCheck::kQuoteBytes)));
    check.FirstBadTooLong = tooLong;
}

// Eight bytes from p on, the first in the lowest byte.
std::uint64_t Word(const char* p)
{
    return qFromLittleEndian<std::uint64_t>(p);
}

// Where the first byte c is in w, or 8 when none is.
[[gnu::always_inline]] inline unsigned IndexOf(std::uint64_t w, char c)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    const std::uint64_t t = w ^ (kOnes * std::uint8_t(c));
    // A byte's high bit is set where t's byte is zero, and perhaps above the first such byte, never
    // below it.
    return unsigned(std::countr_zero((t - kOnes) & ~t & (kOnes << 7))) / 8;
}

// The number that the first `length` bytes of w are, when they are one as the program writes
// it with at most five digits: an optional '-', no leading zero, no "-0".
[[gnu::always_inline]] inline bool CanonicalField(std::uint64_t w, unsigned length, std::int32_t& value)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    const unsigned negative = (w & 0xFF) == '-';
    const unsigned digits = length - negative;
    if (digits - 1 > 4)
        return false;
    w >>= 8 * negative;
    const std::uint64_t kept = ~std::uint64_t(0) >> (64 - 8 * digits);
    // Each kept byte 0x30 to 0x39: its high half 3 and its low half at most 9.
    if (((w & kOnes * 0xF0) ^ kOnes * 0x30) & kept
        || ((w & kOnes * 0x0F) + kOnes * 0x06) & kOnes * 0xF0 & kept)
        return false;
    std::uint64_t d = w & kOnes * 0x0F & kept;
    if ((d & 0xFF) == 0 && (digits > 1 || negative))
        return false;
    // The digits to the top bytes, zeros before them, then pairs, fours and eights joined.
    d <<= 8 * (8 - digits);
    d = (d * 2561) >> 8 & 0x00FF00FF00FF00FF;
    d = (d * 6553601) >> 16 & 0x0000FFFF0000FFFF;
    const auto v = std::int32_t((d * 42949672960001) >> 32);
    value = negative ? -v : v;
    return true;
}

// The line at `p` when it is a point as the program writes it with numbers of at most five
// digits, ended by '\n': where its '\n' is, x and y set. Null for any other line, which the
// general reading then sorts out: one pass over the bytes for the lines a log is made of.
[[gnu::always_inline]] inline const char* CanonicalLine(
    const char* p, const char* end, std::int32_t& x, std::int32_t& y)
{
    // The longest such line is 14 bytes: with 16 to read, a word at a time and without a branch
    // on the digits, which a log's random points would mispredict.
    if (end - p >= 16) {
        const std::uint64_t first = Word(p);
        const unsigned comma = IndexOf(first, ',');
        if (comma == 8)
            return nullptr;
        const std::uint64_t second = Word(p + comma + 1);
        const unsigned lineBreak = IndexOf(second, '\n');
        if (lineBreak < 8 && CanonicalField(first, comma, x) && CanonicalField(second, lineBreak, y))
            return p + comma + 1 + lineBreak;
        return nullptr;
    }
    const auto number = [&p, end](std::int32_t& value) {
        const bool negative = p != end && *p == '-';
        p += negative;
        if (p == end)
            return false;
        unsigned digit = unsigned(*p) - '0';
        // No leading zero, and no "-0".
        if (digit > 9 || (digit == 0 && negative))
            return false;
        std::int32_t v = std::int32_t(digit);
        ++p;
        if (digit != 0) {
            for (int digits = 1; p != end && (digit = unsigned(*p) - '0') <= 9; ++p) {
                if (++digits > 5)
                    return false;
                v = v * 10 + std::int32_t(digit);
            }
        }
        value = negative ? -v : v;
        return true;
    };
    if (!number(x) || p == end || *p++ != ',' || !number(y) || p == end || *p != '\n')
        return nullptr;
    return p;
}

// Checks the lines of `text`, each ended by '\n' but perhaps the last; `good` gets every good
// line, without its line break, as long as no line has been bad.
template <typename Good> void CheckLines(std::string_view text, TPointLogCheck& check, Good good)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    std::size_t start = 0;
    while (start < text.size()) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        if (const char* lineEnd = CanonicalLine(begin + start, end, x, y)) {
            ++check.Lines;
            if (check.BadLines == 0)
                good(TLineKind::Canonical,
                    std::string_view(begin + start, std::size_t(lineEnd - begin) - start), x, y);
            start = std::size_t(lineEnd - begin) + 1;
            continue;
        }
        std::size_t lineEnd = text.find('\n', start);
        const bool broken = lineEnd != std::string_view::npos;
        if (!broken)
            lineEnd = text.size();
        std::string_view line = text.substr(start, lineEnd - start);
        // Only a line that is no such point can hold a NUL.
        if (line.find('\0') != std::string_view::npos)
            check.Binary = true;
        // Only a CR before an LF ends a line: a last line ending in a lone CR is as bad as one
        // with a lone CR inside.
        if (broken && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ++check.Lines;
        const TLineKind kind = ReadLine(line, x, y);
        if (kind == TLineKind::Bad)
            CountBadLine(check, line, line.size() > std::size_t(kPointLogLineBytes));
        else if (check.BadLines == 0)
            good(kind, line, x, y);
        start = lineEnd + 1;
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

// A bad line as the message quotes it: as UTF-8, its first kQuotedCharacters, each control
// character shown by its picture (␉ for a tab, ␍ for a CR) or its code, so that nothing in it
// can hide or reorder the message's text.
QString QuotedLine(const QByteArray& bytes, bool cut)
{
    constexpr qsizetype kQuotedCharacters = 32;
    // Where the line was cut, an incomplete last character stays out; elsewhere it shows as U+FFFD.
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = cut ? QString(decode(bytes)) : QString::fromUtf8(bytes);
    QString shown;
    qsizetype characters = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (characters == kQuotedCharacters) {
            cut = true;
            break;
        }
        ++characters;
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            shown += c;
            shown += text[++i];
        } else if (c.unicode() < 0x20) {
            shown += QChar(0x2400 + c.unicode());
        } else if (c.unicode() == 0x7F) {
            shown += QChar(0x2421);
        } else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || c.isSurrogate()) {
            shown += QStringLiteral("<U+%1>").arg(uint(c.unicode()), 4, 16, QChar(u'0')).toUpper();
        } else {
            shown += c;
        }
    }
    if (cut)
        shown += u'…';
    return shown;
}

// Why a file with bad lines is refused: the first one quoted, what a line must be, and how many
// there are.
QString BadLinesMessage(const QString& path, const TPointLogCheck& check)
{
    const QString count = check.BadLines == 1
        ? QCoreApplication::translate("PointLogFile", "It is the only bad line of %1.").arg(check.Lines)
        : QCoreApplication::translate("PointLogFile", "%1 of its %2 lines are bad.")
              .arg(check.BadLines)
              .arg(check.Lines);
    const QString rule = QCoreApplication::translate("PointLogFile",
        "Each line must be a point “x,y”: two integers joined by a comma, such as “120,-45”.");
    // In one arg() call: a "%1" in the path or the line must stay as it is.
    const QString line = QuotedLine(check.FirstBadText, check.FirstBadTooLong);
    if (check.FirstBadTooLong)
        return QCoreApplication::translate("PointLogFile",
            "%1 is not a point log: line %2, “%3”, is longer than %4 bytes, which no point is. %5 %6")
            .arg(Quoted(path), QString::number(check.FirstBadLine), line, QString::number(kPointLogLineBytes),
                rule, count);
    return QCoreApplication::translate(
        "PointLogFile", "%1 is not a point log: line %2, “%3”, is not a point. %4 %5")
        .arg(Quoted(path), QString::number(check.FirstBadLine), line, rule, count);
}

// An open file's descriptor, closed with it.
class TDescriptor
{
public:
    explicit TDescriptor(int fd)
        : fd_(fd)
    {
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    ~TDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int Get() const { return fd_; }

private:
    int fd_;
};

// What identifies a file's content without reading it: a file that changes while it is read
// changes one of these.
struct TFileState
{
    qint64 size = -1;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    bool operator==(const TFileState&) const = default;
};

TFileState StateOf(const struct stat& st)
{
    return { st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec };
}

TFileState StateOf(int fd)
{
    struct stat st
    {
    };
    return fstat(fd, &st) == 0 ? StateOf(st) : TFileState {};
}

// Whether the file lives in a file system the kernel makes up as it is read (/proc, /sys and
// their kin): their files report a size that is not theirs, and some block a reader for good.
bool MadeAsRead(int fd)
{
#if defined(__linux__)
    constexpr unsigned long kConfigFsMagic = 0x62656570; // not in every linux/magic.h
    struct statfs fs
    {
    };
    if (fstatfs(fd, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case kConfigFsMagic:
    case EFIVARFS_MAGIC:
    case PSTOREFS_MAGIC:
    case BPF_FS_MAGIC:
        return true;
    default:
        return false;
    }
#else
    (void)fd;
    return false;
#endif
}

// Parallel pieces read this much at a time: the blocks of every piece are held at once.
constexpr qint64 kParallelBlockBytes = 128 << 10;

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

// Threads that read pieces at once: one on every core, as the reading is bound by the lines'
// parsing and keeping, not by the page cache; each holds a block while it reads.
std::size_t ReadingThreads()
{
    return std::min(16u, std::max(1u, std::thread::hardware_concurrency()));
}

// Where each piece starts: at 0, then just after a line break near each share of the file.
std::vector<qint64> PieceStarts(int fd, qint64 size, qint64 pieceBytes)
{
    // A few pieces a thread, taken in turn, so that a core slowed by other work reads fewer.
    constexpr qint64 kPiecesPerThread = 4;
    const qint64 count = std::min<qint64>(
        qint64(ReadingThreads()) * kPiecesPerThread, size / std::max<qint64>(pieceBytes, 1));
    std::vector<qint64> starts { 0 };
    char window[kPointLogLineBytes + 2];
    for (qint64 k = 1; k < count; ++k) {
        const qint64 at = size * k / count;
        const ssize_t n = pread(fd, window, sizeof window, at);
        const std::size_t lineBreak
            = n > 0 ? std::string_view(window, std::size_t(n)).find('\n') : std::string_view::npos;
        // No break within a line's length: the line is refused there whichever piece reads it,
        // so the piece before may as well go on.
        if (lineBreak == std::string_view::npos)
            continue;
        if (at + qint64(lineBreak) + 1 > starts.back())
            starts.push_back(at + qint64(lineBreak) + 1);
    }
    return starts;
}

// Good lines on their way into a piece's store: points a batch at a time, other lines at once.
class TKeptLines
{
public:
    explicit TKeptLines(TLineStore& store)
        : store_(store)
    {
    }
    TKeptLines(const TKeptLines&) = delete;
    TKeptLines& operator=(const TKeptLines&) = delete;

    void Point(std::int32_t x, std::int32_t y)
    {
        xy_[n_] = x;
        xy_[n_ + 1] = y;
        n_ += 2;
        if (n_ == xy_.size())
            Flush();
    }
    void Line(std::string_view line)
    {
        Flush();
        store_.AppendLine(line);
    }
    void Flush()
    {
        store_.AppendPoints(xy_.data(), n_ / 2);
        n_ = 0;
    }
    // Nothing more is kept: the piece is refused.
    void Drop()
    {
        n_ = 0;
        store_.Clear();
    }

private:
    TLineStore& store_;
    std::array<std::int32_t, 2 * 1024> xy_;
    std::size_t n_ = 0;
};

// Reads and checks bytes [from, to) of the file (to the end where to is -1), keeping each good
// line in the piece's store as it comes. Every byte is searched for a line break once, and a line
// is held only while it could still be a point: memory stays at a block and a line.
void ReadPiece(int fd, qint64 from, qint64 to, qint64 blockBytes, qint64 sizeLimit,
    const std::function<void()>& afterBlock, TPiece& piece)
{
    TKeptLines kept(piece.store);
    const auto keep = [&](TLineKind kind, std::string_view line, std::int32_t x, std::int32_t y) {
        if (kind == TLineKind::Canonical)
            kept.Point(x, y);
        else
            kept.Line(line);
    };
    // The longest unended line worth holding: a line's bytes and a CR before its LF.
    constexpr std::size_t kHeld = std::size_t(kPointLogLineBytes) + 1;
    std::string buffer(kHeld + std::size_t(blockBytes), '\0');
    std::size_t held = 0; // the bytes of a line not ended yet, at the buffer's start
    bool skipping = false; // in a line already refused as too long, up to its line break
    for (qint64 at = from; to < 0 || at < to;) {
        std::size_t room = std::size_t(blockBytes);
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
        std::string_view text(buffer.data(), held + std::size_t(n));
        if (skipping) {
            const std::size_t lineBreak = text.find('\n');
            if (text.substr(0, lineBreak).find('\0') != std::string_view::npos)
                piece.check.Binary = true;
            skipping = lineBreak == std::string_view::npos;
            text.remove_prefix(skipping ? text.size() : lineBreak + 1);
        }
        const std::size_t lastBreak = text.rfind('\n');
        if (lastBreak != std::string_view::npos) {
            const bool wasGood = piece.check.Good();
            CheckLines(text.substr(0, lastBreak + 1), piece.check, keep);
            if (wasGood && !piece.check.Good())
                kept.Drop(); // refused in any case: what was kept is not needed
            text.remove_prefix(lastBreak + 1);
        }
        if (text.size() > kHeld) {
            // Too long for a point whatever follows: counted now, its rest passed over.
            if (text.find('\0') != std::string_view::npos)
                piece.check.Binary = true;
            ++piece.check.Lines;
            CountBadLine(piece.check, text, true);
            kept.Drop();
            skipping = true;
            text.remove_prefix(text.size());
        }
        held = text.size();
        if (held > 0)
            std::memmove(buffer.data(), text.data(), held);
        if (afterBlock)
            afterBlock();
    }
    if (to >= 0 && (held > 0 || skipping))
        piece.unended = true;
    else if (!skipping)
        CheckLines(std::string_view(buffer.data(), held), piece.check, keep);
    kept.Flush();
}

// Reads the pieces that start at `starts`: each thread, this one too, takes the next piece not
// yet taken until none is left; where no thread starts, this one reads them all.
void ReadPieces(int fd, const std::vector<qint64>& starts, qint64 blockBytes, qint64 sizeLimit,
    std::vector<TPiece>& pieces)
{
    const qint64 block = std::min<qint64>(blockBytes, kParallelBlockBytes);
    std::atomic<std::size_t> next { 0 };
    const auto work = [&] {
        for (std::size_t i = next++; i < pieces.size(); i = next++) {
            const qint64 to = i + 1 < pieces.size() ? starts[i + 1] : -1;
            try {
                ReadPiece(fd, starts[i], to, block, sizeLimit, {}, pieces[i]);
                // The room its last chunk keeps for more lines would be held while it waits.
                pieces[i].store.Seal();
            } catch (const std::bad_alloc&) {
                pieces[i].outOfMemory = true;
                pieces[i].store.Clear();
            }
        }
    };
    std::vector<std::jthread> workers;
    try {
        const std::size_t threads = std::min(ReadingThreads(), pieces.size());
        workers.reserve(threads - 1);
        while (workers.size() + 1 < threads)
            workers.emplace_back(work);
    } catch (const std::system_error&) {
        // No thread to be had (a process or memory limit): those that started and this one read.
    } catch (const std::bad_alloc&) {
    }
    work();
}

TPointLogRead ReadPointLogOrThrow(const QString& path, qint64 sizeLimit, qint64 blockBytes,
    const std::function<void()>& afterBlock, qint64 pieceBytes)
{
    const QLocale locale;
    const auto tooLarge = [&] {
        return QCoreApplication::translate(
            "PointLogFile", "%1 is too large to open: a point log may be at most %2.")
            .arg(Quoted(path), locale.formattedDataSize(sizeLimit));
    };
    const auto unreadable = [&](const QString& why) {
        return Refused(
            QCoreApplication::translate("PointLogFile", "%1 could not be read: %2.").arg(Quoted(path), why));
    };
    const auto changed = [&] {
        return Refused(QCoreApplication::translate(
            "PointLogFile", "%1 changed while it was read. Open it again once nothing writes to it.")
                           .arg(Quoted(path)));
    };
    const auto notRegular = [&] {
        return Refused(
            QCoreApplication::translate("PointLogFile", "%1 is not a regular file.").arg(Quoted(path)));
    };

    // The name is looked up once, by open(): what it is and how large come from the descriptor,
    // so another process renaming something else there changes nothing. Without waiting, as a
    // FIFO's open would wait for a writer; a regular file's reads never wait in any case.
    const TDescriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) {
        switch (errno) {
        case ENOENT:
        case ENOTDIR:
            return Refused(
                QCoreApplication::translate("PointLogFile", "%1 does not exist.").arg(Quoted(path)));
        case ELOOP:
            return Refused(QCoreApplication::translate(
                "PointLogFile", "%1 is a loop of symbolic links, each leading to the next.")
                               .arg(Quoted(path)));
        case ENXIO: // a socket or a device without its driver
            return notRegular();
        default:
            return unreadable(QString::fromLocal8Bit(std::strerror(errno)));
        }
    }
    struct stat st
    {
    };
    if (fstat(file.Get(), &st) != 0)
        return unreadable(QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISDIR(st.st_mode))
        return Refused(QCoreApplication::translate("PointLogFile", "%1 is a folder, not a point log.")
                           .arg(Quoted(path)));
    if (!S_ISREG(st.st_mode) || MadeAsRead(file.Get()))
        return notRegular();
    if (const int flags = fcntl(file.Get(), F_GETFL); flags >= 0)
        fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK);
    const TFileState before = StateOf(st);
    if (before.size > sizeLimit)
        return Refused(tooLarge());

    // Read in blocks and checked as it comes, each good line going straight into a new store: the
    // file's text is never held whole. Not mapped: a file cut short under a mapping would end the
    // program (SIGBUS) instead of being refused. Large files in pieces read and checked side by
    // side, each into a store of its own, joined in order: the pieces split at line breaks, so no
    // line is in two.
    const std::vector<qint64> starts = PieceStarts(file.Get(), before.size, pieceBytes);
    std::vector<TPiece> pieces(starts.size());
    if (pieces.size() == 1)
        ReadPiece(file.Get(), 0, -1, blockBytes, sizeLimit, afterBlock, pieces[0]);
    else
        ReadPieces(file.Get(), starts, blockBytes, sizeLimit, pieces);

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
        if (piece.check.BadLines > 0 && check.BadLines == 0) {
            check.FirstBadLine = check.Lines + piece.check.FirstBadLine;
            check.FirstBadText = piece.check.FirstBadText;
            check.FirstBadTooLong = piece.check.FirstBadTooLong;
        }
        check.Lines += piece.check.Lines;
        check.BadLines += piece.check.BadLines;
        check.Binary = check.Binary || piece.check.Binary;
        if (check.Good())
            read.Store.AppendLines(std::move(piece.store));
        piece.store.Clear();
    }
    if (cut || total != before.size || StateOf(file.Get()) != before)
        return changed();
#if defined(__GLIBC__) && __has_include(<malloc.h>)
    // The pieces' blocks went back to their threads' heaps, which keep them: give them back.
    if (pieces.size() > 1)
        malloc_trim(0);
#endif

    if (check.Binary)
        return Refused(
            QCoreApplication::translate("PointLogFile", "%1 is not a text file.").arg(Quoted(path)));
    if (!check.Good())
        return Refused(BadLinesMessage(path, check));
    return read;
}

} // namespace

TPointLogRead ReadPointLog(const QString& path, qint64 sizeLimit, qint64 blockBytes,
    const std::function<void()>& afterBlock, qint64 pieceBytes)
{
    try {
        return ReadPointLogOrThrow(path, sizeLimit, std::max<qint64>(blockBytes, 1), afterBlock, pieceBytes);
    } catch (const std::bad_alloc&) {
        return Refused(
            QCoreApplication::translate("PointLogFile", "%1 could not be read: %2.")
                .arg(Quoted(path),
                    QCoreApplication::translate("PointLogFile", "there is not enough memory left")));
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
