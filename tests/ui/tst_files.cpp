// Point-log files and pictures: the checks as plain functions, then the window's commands.
#include "files/PointLogFile.h"
#include "support/Dialogs.h"
#include "support/Waits.h"
#include "support/Window.h"
#include "ui/FileActions.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace twolink;
using twolink::testing::TRecordingWait;

namespace {

// A file that cannot be opened yields the text "(unreadable)", not an empty array. Without it,
// comparing with QByteArray(), as the saved empty log is compared, would pass for a file that was
// not there at all.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Opening for writing cuts an existing file to nothing first, so tests can write the same name
// again in a loop. It makes no folders. The QFile closes as the function returns, so the bytes
// have left its buffer before the caller reads the path.
bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The bytes of a small PNG: what a user might pick by mistake.
QByteArray PngBytes()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage(4, 4, QImage::Format_RGB32).save(&buffer, "PNG");
    return bytes;
}

// One reported failure: the title names the command, such as "Save Picture", and the text says
// what went wrong and with which path.
struct TError
{
    QString title;
    QString text;
};

// The shared window fixture, its file commands' errors recorded.
struct TWindow : testing::TWindow
{
    std::vector<TError> errors;
    TWindow()
    {
        // The form belongs to the base class, so it already exists when this body runs. The
        // handler keeps a pointer to this fixture, which must therefore stay where it was built.
        // Tests count the entries as well as read them: one failed command must report exactly
        // once.
        Files().OnError = [this](const QString& title, const QString& text) {
            errors.push_back({ title, text });
        };
    }
    TFileActions& Files() { return form.FileActions(); }
    // The position is in PaintBox1's own coordinates, not the window's.
    void Press(int x, int y)
    {
        QTest::mouseClick(form.PaintBox1, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    }
};

} // namespace

// Qt Test calls the private slots in the order declared here, and runs a test once for each row of
// the slot with the same name plus "_data". One object serves them all, so what a test leaves in
// dir_ is there for the next one.
class TestFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void checkPointLog_data();
    void checkPointLog();
    void readPointLog_data();
    void readPointLog();
    void readKeepsEachLineAsWritten_data();
    void readKeepsEachLineAsWritten();
    void readKeepsPointsAsPoints_data();
    void readKeepsPointsAsPoints();
    void readLargeFileInPieces_data();
    void readLargeFileInPieces();
    void readRefusesAFileThatChanges_data();
    void readRefusesAFileThatChanges();
    void readRefusesWhatIsNoFile_data();
    void readRefusesWhatIsNoFile();
    void readNeverWaitsForAFifoSwappedIn();
    void readUnderLimits_data();
    void readUnderLimits();

    void saveAndOpenRoundTrip();
    void openRefusesBadFiles_data();
    void openRefusesBadFiles();
    void saveRefusesUnwritablePaths_data();
    void saveRefusesUnwritablePaths();
    void failedWriteKeepsTheOldFile();
    void savePictureAtCanvasPixels();

    void followPointLogReplaysWithoutRetracing();
    void commandsWaitForARunningCommand();
    void saveDialogAddsTheSuffixToNewNamesOnly_data();
    void saveDialogAddsTheSuffixToNewNamesOnly();
    void shortcutsAreWindowWide_data();
    void shortcutsAreWindowWide();
    void pointLogMenuOffersTheCommands();
    void drawingAreaMenuOffersSavePicture();

private:
    // Shared by the tests and removed with its contents when the object goes. Two sets of rows
    // rely on the folders "nowhere" and "missing" not existing in it, so no test may create them.
    QTemporaryDir dir_;
    QString Path(const QString& name) const { return dir_.filePath(name); }
};

void TestFiles::initTestCase()
{
    // When initTestCase fails, Qt Test runs none of the other tests, so they need not check the
    // folder themselves.
    QVERIFY(dir_.isValid());
}

// Lines are numbered from 1, and firstBad is 0 when nothing is bad. A line counts whether or not a
// break ends it, but a break at the very end does not open another line.
void TestFiles::checkPointLog_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("bad");
    QTest::addColumn<int>("firstBad");
    QTest::addColumn<bool>("binary");
    QTest::newRow("empty file") << QByteArray() << 0 << 0 << 0 << false;
    QTest::newRow("LF lines") << QByteArray("1,2\n-3,4\n") << 2 << 0 << 0 << false;
    QTest::newRow("CRLF lines") << QByteArray("1,2\r\n-3,4\r\n") << 2 << 0 << 0 << false;
    QTest::newRow("LF and CRLF mixed") << QByteArray("1,2\r\n3,4\n5,6\r\n") << 3 << 0 << 0 << false;
    QTest::newRow("no line break after the last") << QByteArray("1,2\n3,4") << 2 << 0 << 0 << false;
    QTest::newRow("32-bit extremes") << QByteArray("-2147483648,2147483647\n") << 1 << 0 << 0 << false;
    QTest::newRow("plus signs, as the replay reads them") << QByteArray("+5,+6\n") << 1 << 0 << 0 << false;
    QTest::newRow("beyond 32 bits") << QByteArray("1,2\n2147483648,0\n") << 2 << 1 << 2 << false;
    QTest::newRow("blank line between") << QByteArray("1,2\n\n3,4\n") << 3 << 1 << 2 << false;
    QTest::newRow("blank line at the end") << QByteArray("1,2\n\n") << 2 << 1 << 2 << false;
    QTest::newRow("space after the comma") << QByteArray("1, 2\n") << 1 << 1 << 1 << false;
    QTest::newRow("three fields") << QByteArray("1,2,3\n") << 1 << 1 << 1 << false;
    QTest::newRow("semicolon") << QByteArray("1;2\n") << 1 << 1 << 1 << false;
    QTest::newRow("decimal point") << QByteArray("1.5,2\n") << 1 << 1 << 1 << false;
    // The CR stays inside the line, so "1,2" and "3,4" are one line that is no point, not two good
    // ones.
    QTest::newRow("a lone CR is no line break") << QByteArray("1,2\r3,4\n") << 1 << 1 << 1 << false;
    QTest::newRow("a lone CR ends no last line") << QByteArray("1,2\n3,4\r") << 2 << 1 << 2 << false;
    QTest::newRow("a lone CR as the whole last line") << QByteArray("1,2\r\n\r") << 2 << 1 << 2 << false;
    QTest::newRow("angle text instead") << QByteArray("100.407711427223\n") << 1 << 1 << 1 << false;
    QTest::newRow("several bad, the first named")
        << QByteArray("1,2\nx\n3,4\ny,z\n5") << 5 << 3 << 2 << false;
    QTest::newRow("NUL byte: binary") << QByteArray("1,2\n\0\n", 6) << 2 << 1 << 2 << true;
}

void TestFiles::checkPointLog()
{
    QFETCH(QByteArray, text);
    QFETCH(int, lines);
    QFETCH(int, bad);
    QFETCH(int, firstBad);
    QFETCH(bool, binary);
    const TPointLogCheck check = CheckPointLog(text);
    QCOMPARE(check.Lines, lines);
    QCOMPARE(check.BadLines, bad);
    QCOMPARE(check.FirstBadLine, firstBad);
    QCOMPARE(check.Binary, binary);
    // Good() is compared with what the row expects and not with the result's own fields, so it
    // cannot agree with a wrong count.
    QCOMPARE(check.Good(), bad == 0 && !binary);
}

// The expected text has LF breaks and one after the last line, whatever the file had. A row with
// an error expects no lines at all: one bad line refuses the whole file.
void TestFiles::readPointLog_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // none: no file is made
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("error"); // a part of the error text
    QTest::newRow("CRLF, no final break")
        << "crlf.txt" << QByteArray("1,2\r\n-3,4") << qint64(1000) << "1,2\n-3,4\n"
        << "";
    // QByteArray("") is empty but not null, so the test does make this file. QByteArray() would be
    // null and leave it missing, which is another case with another outcome.
    QTest::newRow("empty") << "empty.txt" << QByteArray("") << qint64(1000) << ""
                           << "";
    // "10,20\n" is 6 bytes, so a limit of 6 still admits it. The next row lowers the limit to 5
    // and the same bytes are refused.
    QTest::newRow("exactly at the size limit")
        << "limit.txt" << QByteArray("10,20\n") << qint64(6) << "10,20\n"
        << "";
    QTest::newRow("one byte over the limit") << "over.txt" << QByteArray("10,20\n") << qint64(5) << ""
                                             << "is too large to open";
    QTest::newRow("malformed") << "bad.txt" << QByteArray("1,2\nx\n3,4\n5;6\n7,8,9\n") << qint64(1000) << ""
                               << "line 2, \u201Cx\u201D, is not a point. Each line must be a point "
                                  "\u201Cx,y\u201D: two integers joined by a "
                                  "comma, such as \u201C120,-45\u201D. 3 of its 5 lines are bad.";
    QTest::newRow("last line ending in a lone CR")
        << "lonecr.txt" << QByteArray("1,2\n3,4\r") << qint64(1000) << ""
        << "line 2, \u201C3,4\u240D\u201D, is not a point. Each line must be a point \u201Cx,y\u201D: two "
           "integers "
           "joined by a comma, such as \u201C120,-45\u201D. It is the only bad line of 2.";
    QTest::newRow("one bad line") << "onebad.txt" << QByteArray("1,2\n3,4\nend") << qint64(1000) << ""
                                  << "line 3, \u201Cend\u201D, is not a point. Each line must be a point "
                                     "\u201Cx,y\u201D: two integers joined by "
                                     "a comma, such as \u201C120,-45\u201D. It is the only bad line of 3.";
    // The quote shows what cannot be seen or would reorder the text, and is cut short.
    QTest::newRow("control characters quoted visibly")
        << "tab.txt" << QByteArray("1,2\n1\t2\x7F\x1B\n") << qint64(1000) << ""
        << "line 2, \u201C1\u24092\u2421\u241B\u201D, is not a point.";
    // U+202E would make the characters after it run from right to left wherever the message is
    // shown, so the quote names its code.
    QTest::newRow("a direction mark and a C1 control shown by their codes")
        << "bidi.txt" << QByteArray("\u202E1,2\n") << qint64(1000) << ""
        << "line 1, \u201C<U+202E>1,2\u201D, is not a point.";
    // Both the file name and the line hold markers that QString::arg() would fill in. If the
    // message were built by putting one in and then calling arg() on the result, the markers would
    // be replaced and the text would no longer match.
    QTest::newRow("a place marker in the line stays")
        << "percent%1.txt" << QByteArray("%1%2,5\n") << qint64(1000) << ""
        << "line 1, \u201C%1%2,5\u201D, is not a point.";
    // Thirty-one two-byte letters, a comma and a digit make 33 characters in 62 + 2 = 64 bytes,
    // just within the line limit. The quote keeps 32 characters, that is the letters and the
    // comma, so the cut counts characters and cannot split one.
    QTest::newRow("two-byte characters cut at the 32nd")
        << "accents.txt" << QByteArray(QString(31, u'\u00E9').toUtf8() + ",1\n") << qint64(1000) << ""
        << "line 1, \u201C" + QString(31, u'\u00E9') + ",\u2026\u201D, is not a point.";
    // The literal is in two parts because a hex escape takes every hex digit that follows: "\xFF1"
    // would be read as one number. The invalid byte appears in the quote as U+FFFD.
    QTest::newRow("a byte that is no UTF-8") << "latin1.txt"
                                             << QByteArray("\xFF"
                                                           "1,2\n")
                                             << qint64(1000) << ""
                                             << "line 1, \u201C\uFFFD1,2\u201D, is not a point.";
    QTest::newRow("UTF-8 quoted as such") << "utf8.txt" << QByteArray("\u03A9,\u00E9\n") << qint64(1000) << ""
                                          << "line 1, \u201C\u03A9,\u00E9\u201D, is not a point.";
    QTest::newRow("a long bad line quoted shortened")
        << "longbad.txt" << QByteArray("1,2\n" + QByteArray(40, 'a') + "\n") << qint64(1000) << ""
        << "line 2, \u201C" + QString(32, u'a') + "\u2026\u201D, is not a point.";
    // The sign, 60 zeros and "1,2" make 1 + 60 + 3 = 64 bytes. The CRLF does not count towards the
    // limit, and the zeros come back as written, not shortened to "-1,2".
    QTest::newRow("a line at the longest: leading zeros")
        << "zeros.txt" << QByteArray("-" + QByteArray(60, '0') + "1,2\r\n") << qint64(1000)
        << "-" + QString(60, u'0') + "1,2\n"
        << "";
    // With one more zero the line has 65 bytes and gets the message about length, although its
    // text would otherwise be a point.
    QTest::newRow("a line a byte longer")
        << "longer.txt" << QByteArray("-" + QByteArray(61, '0') + "1,2\r\n") << qint64(1000) << ""
        << "line 1, \u201C-" + QString(31, u'0')
            + "\u2026\u201D, is longer than 64 bytes, which no point is.";
    // The size limit of 2 MiB is above the 1 MiB of content, so it is the line's length that
    // refuses the file here and not the file's size.
    QTest::newRow("one line of a megabyte, no break")
        << "oneline.txt" << QByteArray(1 << 20, '7') << qint64(1 << 21) << ""
        << "line 1, \u201C" + QString(32, u'7') + "\u2026\u201D, is longer than 64 bytes";
    // This too is one line without a break, far longer than 64 bytes. The binary message must win,
    // as a quoted line of NULs would tell the user nothing.
    QTest::newRow("a megabyte of NUL: binary")
        << "nul.bin" << QByteArray(1 << 20, '\0') << qint64(1 << 21) << ""
        << "is not a text file";
    QTest::newRow("binary") << "picture.png" << PngBytes() << qint64(100000) << ""
                            << "is not a text file";
    QTest::newRow("missing") << "missing.txt" << QByteArray() << qint64(1000) << ""
                             << "does not exist";
    QTest::newRow("in a missing folder") << "nowhere/missing.txt" << QByteArray() << qint64(1000) << ""
                                         << "does not exist";
}

void TestFiles::readPointLog()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(qint64, limit);
    QFETCH(QString, lines);
    QFETCH(QString, error);
    // A null content means that the row wants no file, so the path is read as it is, missing.
    if (!content.isNull())
        QVERIFY(WriteAll(Path(name), content));
    const TPointLogRead read = ReadPointLog(Path(name), limit);
    QCOMPARE(read.Lines(), lines);
    if (error.isEmpty())
        QCOMPARE(read.Error, QString());
    else
        QVERIFY2(read.Error.contains(error) && read.Error.contains(name), qPrintable(read.Error));
}

// The text must survive unchanged, so a number written in an unusual way, such as "007" or "-0",
// has to come back in the same spelling and not as the value it stands for.
void TestFiles::readKeepsEachLineAsWritten_data()
{
    QTest::addColumn<QByteArray>("line"); // without its LF
    QTest::addColumn<QString>("kept"); // null: the line is refused
    // The line serves as the row's name too, so a failure shows the very text that was misread.
    const auto same
        = [](const char* line) { QTest::newRow(line) << QByteArray(line) << QString::fromLatin1(line); };
    for (const char* line : { "0,0", "7,3", "417,392", "-1,-1", "10,-10", "-32768,32767", "32767,-32768",
             "99999,-99999", "100000,1", "1,-100000", "2147483647,-2147483648", "+5,3", "007,9", "-0,4",
             "5,-0", "5,+3", "0,00", "-05,1" })
        same(line);
    // The CR belongs to the line break when an LF follows, so it is missing from what is kept.
    QTest::newRow("CR before the LF") << QByteArray("12,-34\r") << QStringLiteral("12,-34");
    // The null QString marks a refusal. Each of these is close to a point: a missing number, a
    // sign in the wrong place, a comma too many or a space at the end.
    for (const char* line : { "1,", ",1", "1,2,", "1-2,3", "--1,2", "1,2 ", "1,,2", "-,4", "1,-", "12" })
        QTest::newRow(line) << QByteArray(line) << QString();
}

// Every line reads back as written, wherever it falls in a block: with a line's worth of bytes
// after it or at the file's end, the last line with or without its break.
void TestFiles::readKeepsEachLineAsWritten()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, kept);
    const QByteArray before = "1,2\n-3,45\n";
    const QByteArray after = "6,7\n89,-10\n111,-112\n1,1\n";
    struct TPlace
    {
        const char* name;
        QByteArray content;
        int lineNumber;
    };
    // "before" holds two lines, so the tested line is number 3 wherever it follows them and number
    // 1 when it comes first. The number is needed to check that the error names the right line.
    const TPlace places[]
        = { { "first", line + '\n' + after, 1 }, { "between", before + line + '\n' + after, 3 },
              { "last", before + line + '\n', 3 }, { "last, no break", before + line, 3 } };
    for (const TPlace& place : places) {
        const QString path = Path(QStringLiteral("line.txt"));
        QVERIFY(WriteAll(path, place.content));
        const TPointLogRead read = ReadPointLog(path, 1 << 20);
        // A CR ends a line only before an LF.
        const bool refused = kept.isNull() || (line.endsWith('\r') && !place.content.endsWith('\n'));
        // The row "12,-34\r" shows the second reason: it is kept in three of the places, but in
        // "last, no break" nothing follows the CR and the file is refused.
        if (refused) {
            QVERIFY2(read.Error.contains(QStringLiteral("line %1, ").arg(place.lineNumber)), place.name);
            continue;
        }
        // Replacing the line by its kept form changes something just in the CR row, where it drops
        // the CR. The other accepted rows replace the text by itself.
        QString expected = QString::fromLatin1(place.content).replace(QString::fromLatin1(line), kept);
        if (!expected.endsWith(u'\n'))
            expected += u'\n';
        QVERIFY2(read.Error.isEmpty(), qPrintable(read.Error));
        QCOMPARE(read.Lines(), expected);
    }
}

// The rows marked 2 have both coordinates between -32768 and 32767 and no plus sign, leading zero
// or "-0". A row that breaks either condition is marked 1: it is still a point and still accepted,
// but stored as its text.
void TestFiles::readKeepsPointsAsPoints_data()
{
    QTest::addColumn<QByteArray>("line"); // without its LF
    QTest::addColumn<int>("kept"); // 0: refused, 1: kept as text, 2: kept as a point
    for (const char* line : { "0,0", "5,0", "0,7", "417,392", "-1,-1", "10,-10", "-9,8765", "12345,6",
             "7,-12345", "-32768,32767", "32767,-32768", "-32768,-32768" })
        QTest::newRow(line) << QByteArray(line) << 2;
    // Points a chunk cannot code, and points written another way.
    for (const char* line : { "99999,-99999", "-99999,99999", "100000,1", "1,-100000", "+5,3", "007,9",
             "-0,4", "5,-0", "0,00", "-05,1", "00,1", "1,-01" })
        QTest::newRow(line) << QByteArray(line) << 1;
    QTest::newRow("CR before the LF") << QByteArray("12,-34\r") << 2;
    for (const char* line :
        { "1,", ",1", "1,2,", "1-2,3", "--1,2", "1,2 ", "1,,2", "-,4", "1,-", "12", "-", "," })
        QTest::newRow(line) << QByteArray(line) << 0;
}

// Among many lines, wherever it starts among the 64 bytes the reading looks at together, a line
// reads back as written, and a point written as the program writes it is kept as a point.
void TestFiles::readKeepsPointsAsPoints()
{
    QFETCH(QByteArray, line);
    QFETCH(int, kept);
    // The 64 offsets put the line's first byte once at each position of a 64-byte block. Five-byte
    // lines make up the remainder: for offset 67, 67 % 4 = 3 gives three of them, 15 bytes, and
    // (67 - 15) / 4 = 13 lines of four bytes bring the total to 67.
    for (int offset = 64; offset < 128; ++offset) {
        // Lines of 5 and 4 bytes before it, to the offset; enough after it that it is no last line.
        QByteArray content = QByteArray("11,2\n").repeated(offset % 4)
            + QByteArray("1,2\n").repeated((offset - 5 * (offset % 4)) / 4);
        // Counting the breaks before the tested line gives its index from 0, which is how the
        // store is asked for it. Error messages count from 1, hence at + 1 below.
        const int at = int(content.count('\n'));
        content += line + '\n' + QByteArray("3,4\n").repeated(40);
        const QString path = Path(QStringLiteral("points.txt"));
        QVERIFY(WriteAll(path, content));
        const TPointLogRead read = ReadPointLog(path, 1 << 20);
        const QByteArray where = "at byte " + QByteArray::number(offset);
        if (kept == 0) {
            QVERIFY2(read.Error.contains(QStringLiteral("line %1, ").arg(at + 1)),
                where + ": " + read.Error.toUtf8());
            continue;
        }
        QVERIFY2(read.Error.isEmpty(), qPrintable(read.Error));
        QCOMPARE(
            read.Lines(), QString::fromLatin1(content).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        const TLineStore::TLineText text = read.Store.Line(at);
        // The text alone cannot show how a line is stored. Here narrow and made are equal when the
        // line is held as a point, and differ when its own text was kept.
        QVERIFY2((text.narrow == text.made) == (kept == 2), where);
    }
}

// badLine counts from 1. The rows place it far from both ends or at the very end, so a line number
// counted from the start of a piece instead of the file would come out wrong.
void TestFiles::readLargeFileInPieces_data()
{
    QTest::addColumn<int>("badLine"); // 0: none
    QTest::addColumn<bool>("finalBreak");
    QTest::addColumn<QByteArray>("badText");
    QTest::newRow("all good") << 0 << true << QByteArray();
    QTest::newRow("no break after the last line") << 0 << false << QByteArray();
    QTest::newRow("a bad line far in") << 1'234'567 << true << QByteArray("1,,2");
    // Here the bad line is also the one without a final break, so the last piece has to count and
    // name a line that no LF ends.
    QTest::newRow("the last line bad") << 1'500'000 << false << QByteArray("1,,2");
    // Longer than a piece: where the file is split falls inside it.
    QTest::newRow("a line of 5 MB far in") << 1'234'567 << true << QByteArray(5 << 20, '0');
    QTest::newRow("the last line of 5 MB") << 1'500'000 << false << QByteArray(5 << 20, '0');
}

// A file large enough to be read in pieces side by side reads as it would in one: the same lines
// in order, the same bad line named, whatever piece it falls in.
void TestFiles::readLargeFileInPieces()
{
    QFETCH(int, badLine);
    QFETCH(bool, finalBreak);
    QFETCH(QByteArray, badText);
    constexpr int lines = 1'500'000;
    QByteArray content;
    // The longest generated line is like "416,-392" with a CRLF, 10 bytes, so one allocation holds
    // all the lines. The rows with a 5 MB line make the array grow beyond it.
    content.reserve(lines * 10);
    // The second number is negated as an int, so multiples of 393 give "0" and not "-0". The
    // ordinary lines are thus in plain form, and each thousandth one is in a form that has to be
    // kept as text in between.
    for (int i = 1; i <= lines; ++i) {
        if (i == badLine)
            content += badText;
        else if (i % 1000 == 0)
            content += "+7,007"; // read as a point, kept as written
        else
            content += QByteArray::number(i % 417) + ',' + QByteArray::number(-(i % 393));
        // Each third line ends in CRLF and the others in LF, so both kinds of break can fall near
        // the place where the file is split.
        if (i < lines || finalBreak)
            content += i % 3 == 0 ? "\r\n" : "\n";
    }
    const QString path = Path(QStringLiteral("large.txt"));
    QVERIFY(WriteAll(path, content));
    const TPointLogRead read = ReadPointLog(path, 1 << 28);
    if (badLine > 0) {
        // Two things are checked: the number and the start of the quoted text, and the total. The
        // total is right only if the pieces after the bad one were counted as well. Eight
        // characters are enough for the quote, which is cut short for a long line.
        QVERIFY2(read.Error.contains(QStringLiteral("line %1, \u201C%2").arg(badLine).arg(badText.left(8)))
                && read.Error.contains(QStringLiteral("only bad line of %1.").arg(lines)),
            qPrintable(read.Error));
        QCOMPARE(read.Store.Size(), 0);
        return;
    }
    QCOMPARE(read.Error, QString());
    // The store ends its last line with a break, and counts the empty line after that break too:
    // 1,500,000 lines give 1,500,001. This holds as well for the file that had no final break.
    QCOMPARE(read.Store.LineCount(), lines + 1);
    QString expected = QString::fromLatin1(content).remove(u'\r');
    if (!finalBreak)
        expected += u'\n';
    QVERIFY(read.Lines() == expected);
}

// The first row writes nothing and must load, which shows that the tiny blocks and the hook are
// not themselves the cause of a refusal.
void TestFiles::readRefusesAFileThatChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("refused");
    QTest::newRow("nothing changes: lines across blocks") << "none" << false;
    QTest::newRow("a half-written line appended") << "append half" << true;
    QTest::newRow("whole lines appended") << "append lines" << true;
    QTest::newRow("cut short") << "truncate" << true;
    QTest::newRow("rewritten at the same size") << "rewrite" << true;
}

// A file that changes while it is read is refused whole, never loaded in part: between two of
// its blocks something writes to it.
void TestFiles::readRefusesAFileThatChanges()
{
    QFETCH(QString, change);
    QFETCH(bool, refused);
    const QString path = Path(QStringLiteral("growing.txt"));
    // The 200 lines come to 1579 bytes, about 25 blocks of 64, so the change after the first block
    // comes long before the end. Many of the lines run across the edge between two blocks.
    QByteArray content;
    for (int i = 0; i < 200; ++i)
        content += QByteArray::number(i) + ',' + QByteArray::number(-i) + '\n';
    QVERIFY(WriteAll(path, content));
    QFile original(path);
    QVERIFY(original.open(QIODevice::ReadWrite));
    // Moving the file's time a minute back makes any write during the test give a plainly
    // different one, even where file times are coarse. In the "rewrite" row the size does not
    // change, so it gives nothing away.
    QVERIFY(
        original.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    original.close();
    bool changed = false;
    // The hook runs after each block, and the flag lets just the first call act; otherwise the
    // file would grow or shrink again and again. A QVERIFY that fails in here records the failure
    // but leaves only the lambda.
    const auto afterBlock = [&] {
        if (changed)
            return;
        changed = true;
        QFile file(path);
        // The appended "123,4" is itself a well-formed last line, and "5,6" and "7,8" are good
        // points. Checking the lines would find nothing wrong, so the refusal has to come from
        // noticing the change.
        if (change == u"append half" || change == u"append lines") {
            QVERIFY(file.open(QIODevice::Append));
            file.write(change == u"append half" ? "123,4" : "5,6\n7,8\n");
        } else if (change == u"truncate") {
            QVERIFY(file.resize(content.size() / 2));
        } else if (change == u"rewrite") {
            // ReadWrite does not cut the file, as WriteOnly would, and swapping one digit for
            // another keeps the length: "1,-1" becomes "2,-2". The size stays the same and each
            // line remains a point.
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.write(QByteArray(content).replace('1', '2'));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime));
        }
    };
    // The third argument is the block size in bytes and the last is the hook called between
    // blocks. Small blocks make a short file take many steps.
    const TPointLogRead read = ReadPointLog(path, 1 << 20, 64, afterBlock);
    // Had the hook not run, the row that changes nothing would pass without having tested
    // anything.
    QVERIFY(changed);
    if (refused) {
        QVERIFY2(read.Error.contains(QStringLiteral("changed while it was read")), qPrintable(read.Error));
        QCOMPARE(read.Lines(), QString());
    } else {
        QCOMPARE(read.Error, QString());
        QCOMPARE(read.Lines(), QString::fromLatin1(content));
    }
}

void TestFiles::readRefusesWhatIsNoFile_data()
{
    QTest::addColumn<QString>("path"); // made here when relative
    QTest::addColumn<QString>("error");
    QTest::newRow("a FIFO") << "fifo"
                            << "is not a regular file";
    QTest::newRow("a loop of symbolic links") << "loop"
                                              << "is a loop of symbolic links";
    // Files whose size the kernel does not know; some would block a reader for good.
    QTest::newRow("/proc/cpuinfo") << "/proc/cpuinfo"
                                   << "is not a regular file";
    // Files under /proc look regular to stat() and give their size as 0, yet they must be refused.
    // A real empty file on disk opens as an empty log, so the size by itself does not decide.
    QTest::newRow("/proc/self/maps") << "/proc/self/maps"
                                     << "is not a regular file";
    QTest::newRow("/sys/power/state") << "/sys/power/state"
                                      << "is not a regular file";
    QTest::newRow("a device") << "/dev/zero"
                              << "is not a regular file";
}

void TestFiles::readRefusesWhatIsNoFile()
{
    QFETCH(QString, path);
    QFETCH(QString, error);
    if (path == u"fifo") {
        path = Path(QStringLiteral("fifo"));
        // Nobody writes to this FIFO, so a plain blocking open for reading would hang the test
        // here instead of failing it.
        QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (path == u"loop") {
        path = Path(QStringLiteral("loop-a"));
        // The first call makes "loop-a" point to "loop-b", which does not exist yet, and the
        // second makes "loop-b" point back. Opening either then fails, because following the links
        // does not end.
        QVERIFY(QFile::link(Path(QStringLiteral("loop-b")), path));
        QVERIFY(QFile::link(path, Path(QStringLiteral("loop-b"))));
    } else if (!QFileInfo::exists(path)) {
        QSKIP("not on this system");
    }
    const TPointLogRead read = ReadPointLog(path, 1 << 20);
    QVERIFY2(read.Error.contains(error) && read.Error.contains(path), qPrintable(read.Error));
    QCOMPARE(read.Store.Size(), 0);
}

// Another process swaps the name between a file and a FIFO while it is opened again and again:
// each read loads the file or refuses the FIFO, and none waits for a writer.
void TestFiles::readNeverWaitsForAFifoSwappedIn()
{
    // The file and the FIFO keep these two names throughout. What moves is a second name for one
    // of them: a hard link is made under "swap-next" and then renamed over "swapped", the path
    // being read.
    const QString file = Path(QStringLiteral("swap-file"));
    const QString fifo = Path(QStringLiteral("swap-fifo"));
    const QString name = Path(QStringLiteral("swapped"));
    QVERIFY(WriteAll(file, "1,2\n"));
    QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const QByteArray nameBytes = QFile::encodeName(name);
    const QByteArray spare = QFile::encodeName(Path(QStringLiteral("swap-next")));
    // Always there: each swap renames over it.
    QVERIFY(link(QFile::encodeName(file).constData(), nameBytes.constData()) == 0);
    std::atomic<bool> stop = false;
    std::thread swapper([&] {
        for (int k = 0; !stop; ++k) {
            const QByteArray next = QFile::encodeName(k % 2 == 0 ? file : fifo);
            // Renaming does nothing when both names are links to the same file, and then the spare
            // name stays behind. That happens at k = 0, where "swapped" is already the file.
            // Without this unlink the next link() would fail because the name is taken.
            unlink(spare.constData());
            if (link(next.constData(), spare.constData()) == 0)
                rename(spare.constData(), nameBytes.constData());
        }
    });
    // These are plain variables written by the reading thread. The test may look at them only
    // after reads.wait(), which puts the writes before the checks.
    int loaded = 0;
    int refused = 0;
    QStringList unexpected;
    // The reads have a thread of their own so that a blocked open cannot hold up the test. They
    // stop by themselves after 3 seconds, and the 30 seconds allowed below therefore mean a real
    // hang, not a slow machine.
    auto reads = std::async(std::launch::async, [&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < end) {
            const TPointLogRead read = ReadPointLog(name, 1 << 20);
            if (read.Error.isEmpty() && read.Lines() == u"1,2\n")
                ++loaded;
            else if (read.Error.contains(QStringLiteral("is not a regular file")))
                ++refused;
            else
                unexpected += read.Error.isEmpty() ? read.Lines() : read.Error;
        }
    });
    const bool finished = reads.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    // The swapping thread is stopped and joined before any QVERIFY, since a failed one returns at
    // once, and destroying a thread that can still be joined ends the program.
    stop = true;
    swapper.join();
    // The future from std::async waits for its thread when destroyed, so a blocked read must be
    // released before the test can return. Opening the writing end lets a waiting reader through.
    // With O_NONBLOCK this open fails at once if nobody is reading, rather than waiting in turn.
    if (!finished) {
        // Let the blocked open go: a writer comes and goes.
        const int writer = open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            close(writer);
    }
    reads.wait();
    QVERIFY2(finished, "a read waited for a writer to the FIFO");
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'|')));
    // Both were met, or the swap proved nothing.
    QVERIFY(loaded > 0 && refused > 0);
}

void TestFiles::readUnderLimits_data()
{
    QTest::addColumn<QString>("limit");
    QTest::newRow("no thread can start") << "threads";
    QTest::newRow("little address space left") << "address space";
}

// A file large enough for threads, read in a process that may start none, or has almost no
// address space left: it is read on one thread or refused as unreadable, and the process goes on.
void TestFiles::readUnderLimits()
{
    QFETCH(QString, limit);
#if defined(__SANITIZE_ADDRESS__)
    if (limit == u"address space")
        QSKIP("the address sanitizer ends a process that its allocator cannot map for");
#endif
#if defined(__SANITIZE_THREAD__)
    QSKIP("the thread sanitizer's runtime needs threads and mappings of its own in the child");
#endif
    // In a folder of its own that any user may read, for a child that runs as another user.
    QTemporaryDir shared;
    // QTemporaryDir makes its folder for the owner alone. Others need read and execute permission
    // on it before the child, as user 65534, can reach the file inside.
    QVERIFY(shared.isValid());
    QVERIFY(QFile::setPermissions(shared.path(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
            | QFileDevice::ExeOther));
    const QString path = shared.filePath(QStringLiteral("large.txt"));
    constexpr int lines = 2'000'000;
    QByteArray content;
    for (int i = 0; i < lines; ++i)
        content += QByteArray::number(i % 1000) + ',' + QByteArray::number(i % 777) + '\n';
    // The test is about threads, so the file has to span several pieces. Its size is about 15 MB;
    // should kPointLogPieceBytes be raised too far for that, this fails instead of quietly reading
    // on one thread.
    QVERIFY(content.size() > 4 * kPointLogPieceBytes);
    QVERIFY(WriteAll(path, content));

    int out[2];
    QVERIFY(pipe(out) == 0);
    // The limits lower the hard value too, which an ordinary process cannot raise again, so they
    // are set in a child that ends with them. It reports through the pipe and its exit code: 0 for
    // an answer, 3 for a limit that could not be set, 4 for a failed write and 5 for an exception
    // that escaped.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        close(out[0]);
        // A crash ends the child, for the parent to see, not the test's crash handler.
        for (const int fatal : { SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL })
            std::signal(fatal, SIG_DFL);
        // The groups are given up before the user, because after setresuid() the child no longer
        // has the right to change them. With a process limit of 0, starting any thread then fails.
        if (limit == u"threads") {
            // The process limit binds no root: the child becomes nobody first.
            if (geteuid() == 0
                && (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0
                    || setresuid(65534, 65534, 65534) != 0))
                _exit(3);
            const rlimit none { 0, 0 };
            if (setrlimit(RLIMIT_NPROC, &none) != 0)
                _exit(3);
        } else {
            long pages = 0;
            if (FILE* statm = fopen("/proc/self/statm", "r")) {
                if (fscanf(statm, "%ld", &pages) != 1)
                    pages = 0;
                fclose(statm);
            }
            // The limit is what the process has mapped now, in bytes, plus 6 MiB. With 50,000
            // pages of 4096 bytes that is 204,800,000 + 6,291,456 = 211,091,456. The room left is
            // less than the size of the file.
            const rlim_t size = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (6 << 20);
            const rlimit space { size, size };
            // Zero pages means that the current size could not be read. A limit of 6 MiB on its
            // own would be below what is already mapped, so the child gives up with code 3.
            if (pages == 0 || setrlimit(RLIMIT_AS, &space) != 0)
                _exit(3);
        }
        // Whatever escapes would end the program: here it ends the child, not the test.
        try {
            const TPointLogRead read = ReadPointLog(path, 1 << 28);
            // The store counts the empty line after the last break, so 1 is taken off to report
            // the lines of the file.
            const QByteArray said = read.Error.isEmpty()
                ? QByteArray::number(read.Store.LineCount() - 1) + " lines"
                : read.Error.toUtf8();
            const bool written = write(out[1], said.constData(), std::size_t(said.size())) == said.size();
            // The child leaves by _exit, which unwinds nothing. Returning normally would destroy
            // its copy of the temporary folder object, remove the folder that the parent still
            // uses and carry on with the remaining tests in a second process.
            _exit(written ? 0 : 4);
        } catch (const std::exception& e) {
            const bool written = write(out[1], e.what(), std::strlen(e.what())) > 0;
            _exit(written ? 5 : 4);
        }
    }
    // The parent must close its own writing end. While it is open the pipe has a possible writer,
    // and the loop below would not see the end even after the child is gone.
    close(out[1]);
    QByteArray said;
    char buffer[4096];
    // The pipe is emptied before waitpid(), since a child with more to say than the pipe holds
    // would otherwise wait for the parent while the parent waits for it.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, qsizetype(n));
    close(out[0]);
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // The signal is checked first because the exit code has a meaning only for a process that
    // ended by itself.
    QVERIFY2(!WIFSIGNALED(status), qPrintable(QStringLiteral("ended by signal %1").arg(WTERMSIG(status))));
    QVERIFY2(WEXITSTATUS(status) == 0, said.constData());
    const QString expected = QStringLiteral("%1 lines").arg(lines);
    const QString refused = QStringLiteral("could not be read: there is not enough memory left.");
    // Without threads the file must still load in full, as one thread can do all the work. With
    // little address space both outcomes are accepted, the whole log or the message about memory,
    // but nothing in between such as fewer lines.
    if (limit == u"threads")
        QCOMPARE(QString::fromUtf8(said), expected);
    else
        QVERIFY2(said == expected || QString::fromUtf8(said).endsWith(refused), said.constData());
}

void TestFiles::saveAndOpenRoundTrip()
{
    TWindow w;
    w.form.Memo3->AddLines(QStringLiteral("100,100\n101,100\n-5,70000\n"));
    const QString path = Path("round.txt");
    // The older content is longer than the new log, so a save that wrote over the start without
    // replacing the rest would leave a tail that the next check sees.
    QVERIFY(WriteAll(path, "an older file, longer than the log that replaces it\n"));
    QVERIFY(w.Files().SavePointLogTo(path));
    QCOMPARE(ReadAll(path), QByteArray("100,100\n101,100\n-5,70000\n"));
    // Nothing but the file: QSaveFile's temporary file is gone.
    QCOMPARE(QDir(dir_.path()).entryList({ "round.txt*" }, QDir::Files), QStringList { "round.txt" });

    w.form.Button1->click();
    // The line "typed" is in the panel but not in the file, so the comparison below shows that
    // opening replaces the log and does not add to it.
    w.form.Memo3->AddLine(QStringLiteral("typed"));
    QVERIFY(w.Files().OpenPointLogFrom(path));
    QCOMPARE(w.form.Memo3->Text(), QStringLiteral("100,100\n101,100\n-5,70000"));
    QCOMPARE(w.form.Memo3->LineCount(), 3);

    // An empty log saves as an empty file and opens as an empty log.
    w.form.Memo3->ClearLines();
    QVERIFY(w.Files().SavePointLogTo(path));
    QCOMPARE(ReadAll(path), QByteArray());
    // The panel gets a line again before the empty file is opened. Otherwise a count of 0 could
    // simply be left over from ClearLines().
    w.form.Memo3->AddLine(QStringLiteral("1,1"));
    QVERIFY(w.Files().OpenPointLogFrom(path));
    QCOMPARE(w.form.Memo3->LineCount(), 0);
    QVERIFY(w.errors.empty());
}

void TestFiles::openRefusesBadFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // none: no file is made
    QTest::addColumn<QString>("error");
    QTest::newRow("malformed") << "malformed.txt" << QByteArray("1,2\r\n3,4\r\nthree,four\r\n") << "line 3";
    // Sixteen bytes are the PNG signature and the start of its first chunk, whose length field
    // holds NUL bytes. That is enough to be seen as binary, and it stays below the limit of 100
    // bytes that the test sets.
    QTest::newRow("binary") << "binary.png" << PngBytes().left(16) << "is not a text file";
    QTest::newRow("missing") << "nowhere/missing.txt" << QByteArray() << "does not exist";
    QTest::newRow("a folder") << "" << QByteArray() << "is a folder";
    // The 200 bytes exceed the limit of 100. Blank lines are bad as well, so the expected text
    // tells that the size was the reason given and not the lines.
    QTest::newRow("too large") << "large.txt" << QByteArray(200, '\n') << "is too large";
}

void TestFiles::openRefusesBadFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    TWindow w;
    w.Files().SetPointLogSizeLimit(100);
    if (!content.isNull())
        QVERIFY(WriteAll(Path(name), content));
    // The second line is no point: the panel may hold free text, and a failed open must leave that
    // alone too.
    w.form.Memo3->AddLines(QStringLiteral("7,8\nmy own notes\n"));
    const QString before = w.form.Memo3->Text();

    QVERIFY(!w.Files().OpenPointLogFrom(name.isEmpty() ? dir_.path() : Path(name)));
    QCOMPARE(w.errors.size(), std::size_t(1));
    QCOMPARE(w.errors[0].title, QStringLiteral("Open Point Log"));
    QVERIFY2(w.errors[0].text.contains(error), qPrintable(w.errors[0].text));
    QCOMPARE(w.form.Memo3->Text(), before);
}

void TestFiles::saveRefusesUnwritablePaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("error");
    // Tests run as root, for whom permissions do not stop a write.
    QTest::newRow("inside a missing folder") << "missing/log.txt"
                                             << "could not be written";
    QTest::newRow("a folder") << ""
                              << "is a folder";
    QTest::newRow("a device") << "/dev/null"
                              << "is not a regular file";
}

void TestFiles::saveRefusesUnwritablePaths()
{
    QFETCH(QString, path);
    QFETCH(QString, error);
    // An absolute path is used as it is, an empty one stands for the test folder itself, and
    // anything else is taken inside that folder.
    const QString target = path.startsWith(u'/') ? path : path.isEmpty() ? dir_.path() : Path(path);
    TWindow w;
    w.form.Memo3->AddLine(QStringLiteral("1,2"));
    w.Press(250, 120);
    // The listing is compared again after both saves, so a leftover temporary file, or a folder
    // made on the way, would show up.
    const QStringList before = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    QVERIFY(!w.Files().SavePointLogTo(target));
    QVERIFY(!w.Files().SavePictureTo(target));
    QCOMPARE(w.errors.size(), std::size_t(2));
    QCOMPARE(w.errors[0].title, QStringLiteral("Save Point Log"));
    QCOMPARE(w.errors[1].title, QStringLiteral("Save Picture"));
    for (const TError& e : w.errors)
        QVERIFY2(
            e.text.contains(error) && e.text.contains(QDir::toNativeSeparators(target)), qPrintable(e.text));
    QCOMPARE(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // A save that writes a new file and renames it over the target could replace the device itself
    // when run as root. If /dev/null had become a regular file, this would fail.
    QVERIFY(QFileInfo(QStringLiteral("/dev/null")).isSymLink()
        || !QFileInfo(QStringLiteral("/dev/null")).isFile());
}

void TestFiles::failedWriteKeepsTheOldFile()
{
    TWindow w;
    const QByteArray old("1,1\n2,2\n");
    const QString log = Path("kept.txt");
    const QString picture = Path("kept.png");
    QVERIFY(WriteAll(log, old));
    // The old "picture" holds plain text on purpose: the test asks only that its bytes are
    // unchanged, not that they form an image.
    QVERIFY(WriteAll(picture, old));
    QString lines;
    // Both markers are filled by the one arg() call, giving "0,0" to "999,999". That is 7780
    // bytes, far beyond the 100 that may be written.
    for (int i = 0; i < 1000; ++i)
        lines += QStringLiteral("%1,%1\n").arg(i);
    w.form.Memo3->AddLines(lines);
    w.form.Button3->click();

    // Files this process writes may grow to 100 bytes, as on a full disk: each write fails part way.
    rlimit saved {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process at the first write past the limit. Ignored, the
    // write fails with an error, which is what the save has to handle.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Just the soft limit is lowered. The hard one stays, so the process may raise the soft one
    // back afterwards.
    small.rlim_cur = 100;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool logSaved = w.Files().SavePointLogTo(log);
    const bool pictureSaved = w.Files().SavePictureTo(picture);
    // The limit and the signal are restored before the first check. A failed QVERIFY returns at
    // once, and the limit would then also bind the files of every later test.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    QVERIFY(!logSaved);
    QVERIFY(!pictureSaved);
    QCOMPARE(w.errors.size(), std::size_t(2));
    QCOMPARE(ReadAll(log), old);
    QCOMPARE(ReadAll(picture), old);
    QCOMPARE(QDir(dir_.path()).entryList({ "kept.*" }, QDir::Files), QStringList({ "kept.png", "kept.txt" }));
}

void TestFiles::savePictureAtCanvasPixels()
{
    TWindow w;
    w.Press(250, 120);
    w.form.Button3->click();
    const QString path = Path("picture.png");
    QVERIFY(w.Files().SavePictureTo(path));
    QCOMPARE(ReadAll(path).left(8), QByteArray("\x89PNG\r\n\x1a\n"));
    const QImage saved(path);
    QCOMPARE(saved.size(), QSize(417, 393));
    const QImage& canvas = w.form.PaintBox1->Canvas().Image();
    // Every pixel as the canvas holds it, the arc's red and the arms' colours among them.
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), canvas);
    QCOMPARE(saved.pixel(300, 120), canvas.pixel(300, 120));
    QVERIFY(w.errors.empty());
}

void TestFiles::followPointLogReplaysWithoutRetracing()
{
    TWindow w;
    const QString path = Path("follow.txt");
    // Two reachable points, one out of reach, and the same again.
    QVERIFY(WriteAll(path, "250,120\r\n300,200\r\n10,10\r\n250,120\r\n"));
    QVERIFY(w.Files().OpenPointLogFrom(path));
    const QString log = w.form.Memo3->Text();
    w.Files().FollowPointLogAction()->trigger();
    // One pause of 500 is recorded for each of the four lines, including the point out of reach.
    // The fixture's wait notes the pauses, and the whole replay is over when trigger() returns.
    QCOMPARE(w.wait.Pauses, std::vector<int>(4, 500));
    // Three of the four lines can be reached, the repeated point counting again, which gives 3 and
    // 3. The last number is the number of lines in the log.
    QCOMPARE(w.form.windowTitle(), QStringLiteral("3--3--4"));
    QCOMPARE(w.form.Memo1->Line(0), QStringLiteral("100.407711427223"));
    QCOMPARE(w.form.Memo1->Line(1), QStringLiteral("40.9717363803319"));
    // Following a log must not write its points to that log again, or each replay would double it.
    QCOMPARE(w.form.Memo3->Text(), log);

    // A typed log is followed as it stands; its counts build on the earlier ones.
    w.form.Memo3->ClearLines();
    w.form.Memo3->AddLine(QStringLiteral("150,250"));
    w.form.FollowPointLog();
    QCOMPARE(w.form.windowTitle(), QStringLiteral("4--4--1"));
    // Lines count from 0, so this is the fourth entry: three from the first replay and one from
    // the typed point.
    QCOMPARE(w.form.Memo4->Line(3), QStringLiteral("135.005786610831"));
}

void TestFiles::commandsWaitForARunningCommand()
{
    TWindow w;
    // The program's own pauses, a hundred times shorter: the arc's replay takes about half a second.
    TEventLoopWait pauses(100);
    w.form.SetWait(&pauses);
    // The value -1 stays if the timer's call does not run during the click, which sets that case
    // apart from a count of 0 or 1.
    int linesAfterTrigger = -1;
    // A timer of 0 fires as soon as events are handled, and that happens inside the arc's first
    // pause, while the click below is still being carried out.
    QTimer::singleShot(0, &w.form, [&] {
        w.Files().FollowPointLogAction()->trigger();
        linesAfterTrigger = w.form.Memo1->LineCount();
    });
    w.form.Button3->click();
    // Triggered at the arc's first pause, the follow waited for the arc's replay to end.
    QCOMPARE(linesAfterTrigger, 1);
    QCOMPARE(w.form.windowTitle(), QStringLiteral("105--105--105"));
    // The follow starts after the click has returned, so its result has to be waited for. Its 105
    // points double the first two counts, while the third, the length of the log, stays at 105.
    QTRY_COMPARE_WITH_TIMEOUT(w.form.windowTitle(), QStringLiteral("210--210--105"), 20000);
    QCOMPARE(w.form.Memo3->LineCount(), 105);
}

void TestFiles::saveDialogAddsTheSuffixToNewNamesOnly_data()
{
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QString>("typed"); // relative to the test's folder unless absolute
    QTest::addColumn<QString>("written"); // the file that must then exist; empty for none
    QTest::addColumn<QString>("error"); // a part of the error text; empty for none
    QTest::newRow("new name") << false << "fresh"
                              << "fresh.txt"
                              << "";
    QTest::newRow("new picture") << true << "fresh"
                                 << "fresh.png"
                                 << "";
    QTest::newRow("suffix typed") << false << "typed.csv"
                                  << "typed.csv"
                                  << "";
    // This file exists under the name as typed, so the name is kept. Adding a suffix would save
    // beside the file that the user agreed to replace.
    QTest::newRow("existing file without a suffix") << false << "notes"
                                                    << "notes"
                                                    << "";
    QTest::newRow("FIFO") << false << "fifo0"
                          << ""
                          << "is not a regular file";
    QTest::newRow("FIFO, picture") << true << "fifo0"
                                   << ""
                                   << "is not a regular file";
    // Its full path makes the suffixed name "/dev/full.txt", outside the temporary folder, so the
    // folder's removal would not clear it away. The test's own clean-up does that.
    QTest::newRow("device") << false << "/dev/full"
                            << ""
                            << "is not a regular file";
    QTest::newRow("device, picture") << true << "/dev/full"
                                     << ""
                                     << "is not a regular file";
}

// The dialog as a user fills it in: a name typed, Enter, and Yes to replacing what exists.
void TestFiles::saveDialogAddsTheSuffixToNewNamesOnly()
{
    QFETCH(bool, picture);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QString, error);
    // A new folder for each row keeps "fresh" a new name; in a shared one, an earlier row could
    // have left it behind.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(WriteAll(folder.filePath("notes"), "old\n"));
    QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath("fifo0")).constData(), 0600), 0);
    const QString path = typed.startsWith(u'/') ? typed : folder.filePath(typed);
    // Taken before the command runs, since the save itself may create the path.
    const bool existed = QFileInfo::exists(path);
    const QString suffixed = path + (picture ? ".png" : ".txt");
    // A wrong suffix must not be left beside a device.
    const auto cleanUp = qScopeGuard([&] {
        if (suffixed != folder.filePath(written))
            QFile::remove(suffixed);
    });
    TWindow w;
    w.form.Memo3->AddLine(QStringLiteral("1,2"));
    QStringList asked;
    // The command does not return while its dialog is open, as the dialog runs its own event loop.
    // The timer fires inside that loop, answers what it finds and notes a question whenever there
    // was one.
    QTimer filler;
    connect(&filler, &QTimer::timeout, [&] {
        if (const QString question = testing::AnswerFileDialogs(path); !question.isEmpty())
            asked << question;
    });
    filler.start(10);
    (picture ? w.Files().SavePictureAction() : w.Files().SavePointLogAction())->trigger();
    filler.stop();

    // No file beside the one named, unless the name was new and got the suffix.
    QCOMPARE(QFileInfo::exists(suffixed), suffixed == folder.filePath(written));
    if (!written.isEmpty()) {
        const QByteArray bytes = ReadAll(folder.filePath(written));
        QVERIFY2(picture ? bytes.startsWith("\x89PNG") : bytes == "1,2\n", bytes.constData());
    }
    QCOMPARE(w.errors.size(), std::size_t(error.isEmpty() ? 0 : 1));
    if (!error.isEmpty())
        QVERIFY2(w.errors[0].text.contains(error), qPrintable(w.errors[0].text));
    // Qt asks before replacing what exists, the FIFO and the device included, and only then.
    QCOMPARE(asked.size(), existed ? 1 : 0);
}

// An empty dialog name means that the keys open none: Ctrl+R follows the log, and the test looks
// at the counts instead.
void TestFiles::shortcutsAreWindowWide_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("Ctrl+Shift+S") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S) << "Save Picture";
    QTest::newRow("Ctrl+S") << QKeySequence(Qt::CTRL | Qt::Key_S) << "Save Point Log";
    QTest::newRow("Ctrl+O") << QKeySequence(Qt::CTRL | Qt::Key_O) << "Open Point Log";
    QTest::newRow("Ctrl+R") << QKeySequence(Qt::CTRL | Qt::Key_R) << "";
}

void TestFiles::shortcutsAreWindowWide()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, dialog);
    TWindow w;
    w.form.Memo3->AddLine(QStringLiteral("250,120"));
    // From the point log, where the keys might have been taken for editing, and from a button.
    for (QWidget* focus : { static_cast<QWidget*>(w.form.Memo3), static_cast<QWidget*>(w.form.Button1) }) {
        // Window-wide keys reach an active window; a closed dialog hands activation back later.
        w.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.form));
        focus->setFocus();
        // A dialog runs its own event loop: close it from there once it shows.
        QString shown;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown = modal->windowTitle();
                modal->close();
            }
        });
        closer.start(10);
        QTest::keySequence(&w.form, keys);
        closer.stop();
        QVERIFY2(shown == dialog, focus->metaObject()->className());
    }
    // The keys are pressed once for each of the two focused widgets, so the single reachable point
    // is followed twice: 2 and 2, with 1 line in the log.
    if (dialog.isEmpty())
        QCOMPARE(w.form.windowTitle(), QStringLiteral("2--2--1"));
    QVERIFY(w.errors.empty());
}

void TestFiles::pointLogMenuOffersTheCommands()
{
    TWindow w;
    QContextMenuEvent event(
        QContextMenuEvent::Mouse, QPoint(10, 10), w.form.Memo3->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(w.form.Memo3, &event);
    QMenu* menu = nullptr;
    QVERIFY(QTest::qWaitFor([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr;
    }));
    const QList<QAction*> actions = menu->actions();
    // The panel's own editing commands, then a separator and the point-log commands (the help's
    // entries follow them).
    const qsizetype save = actions.indexOf(w.Files().SavePointLogAction());
    // An index of 0 would mean nothing stands before the command and -1 that it is missing. Either
    // would make the lookup at save - 1 invalid.
    QVERIFY(save > 0);
    QVERIFY(actions[save - 1]->isSeparator());
    QCOMPARE(actions.mid(save, 4),
        QList<QAction*>({ w.Files().SavePointLogAction(), w.Files().OpenPointLogAction(),
            w.Files().FollowPointLogAction(), w.Files().SavePictureAction() }));
    QVERIFY(
        std::any_of(actions.begin(), actions.end(), [](QAction* a) { return a->text().contains("Copy"); }));
    // The popup is closed here so that it is not still the active one when the next test asks for
    // its menu.
    menu->close();
}

void TestFiles::drawingAreaMenuOffersSavePicture()
{
    TWindow w;
    QContextMenuEvent event(
        QContextMenuEvent::Mouse, QPoint(250, 120), w.form.PaintBox1->mapToGlobal(QPoint(250, 120)));
    QCoreApplication::sendEvent(w.form.PaintBox1, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    // value(0) gives a null pointer for an empty menu, so the comparison fails cleanly where an
    // index would be out of range.
    QCOMPARE(menu->actions().value(0), w.Files().SavePictureAction());
    menu->close();
}

// This provides main() with the application object that the widgets need. The moc output is
// included below it because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestFiles)
#include "tst_files.moc"
