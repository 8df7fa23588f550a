#include "files/PointLogFile.h"

#include "core/PointLog.h"
#include "i18n/Translation.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>
#include <QtEndian>
#if defined(__SSE2__) && !defined(TWOLINK_PORTABLE_LINES)
#include <emmintrin.h>
#endif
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
    return translate("PointLogFile", "“%1”").arg(QDir::toNativeSeparators(path));
}

// Refuses a target that exists but is no regular file: a folder, or a device that a saved file's
// rename would replace.
QString CheckTarget(const QString& path)
{
    const QFileInfo target(path);
    if (target.isDir())
        return translate("PointLogFile", "%1 is a folder.").arg(Quoted(path));
    if (target.exists() && !target.isFile())
        return translate("PointLogFile", "%1 is not a regular file.").arg(Quoted(path));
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
                                                        : translate("PointLogFile", "the disk is full");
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
        return translate("PointLogFile", "%1 could not be written: %2.").arg(Quoted(path), why);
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

// A canonical line is told from any other by its own bytes, 16 of which can always be read: where
// its line break is, is known already. With SSE2 (every x86-64 processor) the 16 bytes are looked
// at at once; elsewhere, or built with TWOLINK_PORTABLE_LINES, eight at a time.
#if defined(__SSE2__) && !defined(TWOLINK_PORTABLE_LINES)

// Where the line breaks are among the 64 bytes from p on: bit i for byte p[i].
[[gnu::always_inline]] inline std::uint64_t LineBreaks(const char* p)
{
    const __m128i lineBreak = _mm_set1_epi8('\n');
    const auto breaks = [&](int k) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        return std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lineBreak))));
    };
    return breaks(0) | breaks(1) << 16 | breaks(2) << 32 | breaks(3) << 48;
}

// The longest canonical line with numbers of at most five digits.
constexpr std::size_t kLongestCanonical = 13; // "-99999,-99999"

// The weights that make a number of the digits at bytes [s, s + n) of a line: 10^(n-1) down to 1
// there, 0 elsewhere; row 6s + n.
struct TDigitWeights
{
    alignas(16) std::int16_t row[16 * 6][16];
};
constexpr TDigitWeights MakeDigitWeights()
{
    TDigitWeights weights {};
    for (int s = 0; s < 16; ++s)
        for (int n = 1; n <= 5; ++n) {
            std::int16_t power = 1;
            for (int i = s + n - 1; i >= s; --i, power = std::int16_t(power * 10))
                if (i < 16)
                    weights.row[6 * s + n][i] = power;
        }
    return weights;
}
inline constexpr TDigitWeights kDigitWeights = MakeDigitWeights();

// The line of `length` bytes at p when it is a point as the program writes it with numbers of at
// most five digits: x and y set. 16 bytes from p on can be read.
[[gnu::always_inline]] inline bool CanonicalLine(
    const char* p, std::size_t length, std::int32_t& x, std::int32_t& y)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i digits = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    const auto where = [](__m128i is) { return unsigned(_mm_movemask_epi8(is)); };
    const unsigned digit = where(_mm_cmpeq_epi8(_mm_min_epu8(digits, _mm_set1_epi8(9)), digits));
    const unsigned commas = where(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(',')));
    const unsigned minus = where(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('-')));
    const unsigned zero = where(_mm_cmpeq_epi8(digits, _mm_setzero_si128()));
    if (length > kLongestCanonical)
        return false;
    const unsigned line = (1u << length) - 1;
    const unsigned comma = unsigned(std::countr_zero(commas | 1u << 16));
    // Every byte a digit but the comma and a minus sign before either number.
    const unsigned signs = minus & (1u | 2u << comma);
    if (((digit | 1u << comma | signs) & line) != line || comma >= length)
        return false;
    const unsigned xFrom = signs & 1u;
    const unsigned yFrom = comma + 1 + (signs >> (comma + 1) & 1u);
    const unsigned xDigits = comma - xFrom;
    const unsigned yDigits = unsigned(length) - yFrom;
    // One to five digits each, no leading zero, no "-0".
    if (xDigits - 1 > 4 || yDigits - 1 > 4 || (zero >> xFrom & 1u && comma > 1)
        || (zero >> yFrom & 1u && length - comma > 2))
        return false;
    // Each number the sum of its digits by their weights, both at once.
    const auto weights = [](unsigned from, unsigned n, int half) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(kDigitWeights.row[6 * from + n] + 8 * half));
    };
    const __m128i low = _mm_unpacklo_epi8(digits, _mm_setzero_si128());
    const __m128i high = _mm_unpackhi_epi8(digits, _mm_setzero_si128());
    const __m128i xSums = _mm_madd_epi16(low, weights(xFrom, xDigits, 0));
    const __m128i ySums = _mm_add_epi32(
        _mm_madd_epi16(low, weights(yFrom, yDigits, 0)), _mm_madd_epi16(high, weights(yFrom, yDigits, 1)));
    const __m128i pairs = _mm_add_epi32(_mm_unpacklo_epi32(xSums, ySums), _mm_unpackhi_epi32(xSums, ySums));
    const __m128i both = _mm_add_epi32(pairs, _mm_srli_si128(pairs, 8));
    const std::int32_t vx = _mm_cvtsi128_si32(both);
    const std::int32_t vy = _mm_cvtsi128_si32(_mm_srli_si128(both, 4));
    x = xFrom != 0 ? -vx : vx;
    y = yFrom - comma > 1 ? -vy : vy;
    return true;
}

#else

// Eight bytes from p on, the first in the lowest byte.
std::uint64_t Word(const char* p)
{
    return qFromLittleEndian<std::uint64_t>(p);
}

// The high bit of each byte of w that is c, and of no other.
[[gnu::always_inline]] inline std::uint64_t BytesOf(std::uint64_t w, char c)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kLow7 = kOnes * 0x7F;
    const std::uint64_t t = w ^ (kOnes * std::uint8_t(c));
    return ~(((t & kLow7) + kLow7) | t | kLow7);
}

// Where the line breaks are among the 64 bytes from p on: bit i for byte p[i].
[[gnu::always_inline]] inline std::uint64_t LineBreaks(const char* p)
{
    std::uint64_t breaks = 0;
    // Each word's eight high bits gathered into one byte, the first byte's lowest.
    for (int k = 0; k < 8; ++k)
        breaks |= ((BytesOf(Word(p + 8 * k), '\n') >> 7) * 0x0102040810204080) >> 56 << (8 * k);
    return breaks;
}

// Where the first byte c is in w, or 8 when none is.
[[gnu::always_inline]] inline unsigned IndexOf(std::uint64_t w, char c)
{
    return unsigned(std::countr_zero(BytesOf(w, c))) / 8;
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

// The line of `length` bytes at p when it is a point as the program writes it with numbers of at
// most five digits: x and y set. 16 bytes from p on can be read.
[[gnu::always_inline]] inline bool CanonicalLine(
    const char* p, std::size_t length, std::int32_t& x, std::int32_t& y)
{
    const std::uint64_t first = Word(p);
    const unsigned comma = IndexOf(first, ',');
    return comma < length && CanonicalField(first, comma, x)
        && CanonicalField(Word(p + comma + 1), unsigned(std::min<std::size_t>(length - comma - 1, 8)), y);
}

#endif

// Checks the lines of `text`, each ended by '\n' but perhaps the last; `good` gets every good
// line, without its line break, as long as no line has been bad.
template <typename Good> void CheckLines(std::string_view text, TPointLogCheck& check, Good good)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    // Any line but a canonical point, ended by '\n' where `broken`.
    const auto other = [&](std::string_view line, bool broken) __attribute__((noinline))
    {
        // Only a line that is no such point can hold a NUL.
        if (line.find('\0') != std::string_view::npos)
            check.Binary = true;
        // Only a CR before an LF ends a line: a last line ending in a lone CR is as bad as one
        // with a lone CR inside.
        if (broken && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ++check.Lines;
        std::int32_t x = 0;
        std::int32_t y = 0;
        const TLineKind kind = ReadLine(line, x, y);
        if (kind == TLineKind::Bad)
            CountBadLine(check, line, line.size() > std::size_t(kPointLogLineBytes));
        else if (check.BadLines == 0)
            good(kind, line, x, y);
    };
    const char* p = begin;
    // The line breaks of 64 bytes found at once, apart from reading the lines between them: where
    // a line ends then never waits for the reading of the line before.
    if (text.size() >= 64 + 16) {
        // Counted here rather than in `check`, which would be stored to at every line.
        qsizetype lines = check.Lines;
        bool keeping = check.BadLines == 0;
        const char* window = begin;
        const char* const lastWindow = end - 64 - 16;
        for (std::uint64_t breaks = LineBreaks(window);;) {
            while (breaks == 0) {
                window += 64;
                if (window > lastWindow)
                    break;
                breaks = LineBreaks(window);
            }
            if (breaks == 0)
                break;
            const char* const lineEnd = window + std::countr_zero(breaks);
            breaks &= breaks - 1;
            const std::size_t length = std::size_t(lineEnd - p);
            std::int32_t x = 0;
            std::int32_t y = 0;
            if (CanonicalLine(p, length, x, y)) {
                ++lines;
                if (keeping)
                    good(TLineKind::Canonical, std::string_view(p, length), x, y);
            } else {
                check.Lines = lines;
                other(std::string_view(p, length), true);
                lines = check.Lines;
                keeping = check.BadLines == 0;
            }
            p = lineEnd + 1;
        }
        check.Lines = lines;
    }
    // The last few lines, one by one.
    while (p != end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        const bool broken = lineEnd != nullptr;
        other(std::string_view(p, std::size_t((broken ? lineEnd : end) - p)), broken);
        p = broken ? lineEnd + 1 : end;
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
        ? translate("PointLogFile", "It is the only bad line of %1.").arg(check.Lines)
        : translate("PointLogFile", "%1 of its %2 lines are bad.").arg(check.BadLines).arg(check.Lines);
    const QString rule = translate("PointLogFile",
        "Each line must be a point “x,y”: two integers joined by a comma, such as “120,-45”.");
    // In one arg() call: a "%1" in the path or the line must stay as it is.
    const QString line = QuotedLine(check.FirstBadText, check.FirstBadTooLong);
    if (check.FirstBadTooLong)
        return translate("PointLogFile",
            "%1 is not a point log: line %2, “%3”, is longer than %4 bytes, which no point is. %5 %6")
            .arg(Quoted(path), QString::number(check.FirstBadLine), line, QString::number(kPointLogLineBytes),
                rule, count);
    return translate("PointLogFile", "%1 is not a point log: line %2, “%3”, is not a point. %4 %5")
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

// Threads that read pieces at once: one on every core but one, as the reading is bound by the
// lines' parsing and keeping, not by the page cache. The core left is the window's and the window
// system's: a window made while a file named on the command line is read would otherwise wait for
// them, and on most machines two threads of one core read little more than one. On two cores or
// fewer, every core. Each reading thread holds a block.
std::size_t ReadingThreads()
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min(16u, cores <= 2 ? cores : cores - 1);
}

// Where each piece starts: at 0, then just after the first line break at the end of each share. A
// piece is half a thread's share of what the pieces before it leave, and pieceBytes at least: the
// threads, taking pieces in turn, begin on large ones and end on small ones, so that none is left
// reading a large one at the end while the rest wait (a few of a machine's cores may be slower).
std::vector<qint64> PieceStarts(int fd, qint64 size, qint64 pieceBytes)
{
    const qint64 smallest = std::max<qint64>(pieceBytes, 1);
    const qint64 shares = 2 * qint64(ReadingThreads());
    std::vector<qint64> starts { 0 };
    if (size / smallest < 2)
        return starts;
    char window[kPointLogLineBytes + 2];
    for (qint64 from = 0;;) {
        const qint64 at = from + std::max(smallest, (size - from) / shares);
        if (at >= size)
            break;
        const ssize_t n = pread(fd, window, sizeof window, at);
        const std::size_t lineBreak
            = n > 0 ? std::string_view(window, std::size_t(n)).find('\n') : std::string_view::npos;
        from = at;
        // No break within a line's length: the line is refused there whichever piece reads it,
        // so the piece before may as well go on.
        if (lineBreak == std::string_view::npos)
            continue;
        from = at + qint64(lineBreak) + 1;
        if (from < size)
            starts.push_back(from);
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
        return translate("PointLogFile", "%1 is too large to open: a point log may be at most %2.")
            .arg(Quoted(path), locale.formattedDataSize(sizeLimit));
    };
    const auto unreadable = [&](const QString& why) {
        return Refused(translate("PointLogFile", "%1 could not be read: %2.").arg(Quoted(path), why));
    };
    const auto changed = [&] {
        return Refused(translate(
            "PointLogFile", "%1 changed while it was read. Open it again once nothing writes to it.")
                           .arg(Quoted(path)));
    };
    const auto notRegular
        = [&] { return Refused(translate("PointLogFile", "%1 is not a regular file.").arg(Quoted(path))); };

    // The name is looked up once, by open(): what it is and how large come from the descriptor,
    // so another process renaming something else there changes nothing. Without waiting, as a
    // FIFO's open would wait for a writer; a regular file's reads never wait in any case.
    const TDescriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) {
        switch (errno) {
        case ENOENT:
        case ENOTDIR:
            return Refused(translate("PointLogFile", "%1 does not exist.").arg(Quoted(path)));
        case ELOOP:
            return Refused(
                translate("PointLogFile", "%1 is a loop of symbolic links, each leading to the next.")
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
        return Refused(translate("PointLogFile", "%1 is a folder, not a point log.").arg(Quoted(path)));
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
    // The pieces' blocks went back to their threads' heaps, which keep them: give them back, beside
    // the log's showing rather than before it.
    if (pieces.size() > 1) {
        try {
            std::thread([] { malloc_trim(0); }).detach();
        } catch (const std::exception&) {
            // No thread to be had: here, then.
            malloc_trim(0);
        }
    }
#endif

    if (check.Binary)
        return Refused(translate("PointLogFile", "%1 is not a text file.").arg(Quoted(path)));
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
        return Refused(translate("PointLogFile", "%1 could not be read: %2.")
                           .arg(Quoted(path), translate("PointLogFile", "there is not enough memory left")));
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
        return translate("PointLogFile", "%1 could not be written: %2.")
            .arg(Quoted(path), writer.errorString());
    return Save(path, [&png](QSaveFile& file) { return WriteAll(file, png); });
}

} // namespace twolink
