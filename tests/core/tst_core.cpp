// The core's number texts and point-log lines, with no QApplication: the core links no Qt.
#include "core/Numbers.h"
#include "core/PointLog.h"

#include <QtTest>
#include <atomic>
#include <clocale>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

using namespace twolink;

namespace {

// Every allocation of the process, so that a check can tell what a call allocated.
std::atomic<long long> gAllocations { 0 };

// Turns the core's UTF-8 text into a QString, so that a failing QCOMPARE prints both texts.
QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

// Replaces the global operator new for the whole test program. The standard array form calls this
// one, so new[] is counted too. Memory comes from malloc, which ties both operator delete forms
// below to free.
void* operator new(std::size_t size)
{
    ++gAllocations;
    // malloc(0) may return null, which would look like exhausted memory here, while operator new
    // must give a non-null pointer even for size 0. One byte is asked for instead.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
// The sized form, which compilers may call when they know the object's size. It has to release the
// same malloc memory, and the size is not needed for that.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot of the same name without the suffix, which then runs once per row, so the two names
// must stay in step.
class TestCore : public QObject
{
    Q_OBJECT
private slots:
    void angleText_data();
    void angleText();
    void angleTextIgnoresCLocale();
    void textToInt_data();
    void textToInt();
    void splitFields_data();
    void splitFields();
    void pointLogLine_data();
    void pointLogLine();
    void parsePointLogLine_data();
    void parsePointLogLine();
    void parsePointLogLineAllocatesNothing_data();
    void parsePointLogLineAllocatesNothing();
};

void TestCore::angleText_data()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole number") << 45.0L << "."
                                  << "45";
    QTest::newRow("zero") << 0.0L << "."
                          << "0";
    QTest::newRow("trailing zeros dropped") << 19.98310654473400L << "."
                                            << "19.983106544734";
    // Three digits before the point and twelve after make exactly 15, so nothing is rounded away.
    QTest::newRow("fifteen digits") << 100.407711427223L << "."
                                    << "100.407711427223";
    // 1/3 has no exact 15-digit form; rounding down at the 16th digit.
    QTest::newRow("rounds down") << (1.0L / 3) << "."
                                 << "0.333333333333333";
    QTest::newRow("rounds half up") << (2.0L / 3) << "."
                                    << "0.666666666666667";
    // The 18-digit rounding comes first: the 16th to 18th digits 4999|996 become 500, which then
    // rounds the 15th digit up; rounding straight to 15 digits would give 1.
    QTest::newRow("18 digits first") << 1.000000000000004999996L << "."
                                     << "1.00000000000001";
    // The digits are 999999999999999|999: rounding up at the 15th carries through every nine and
    // gives one more digit before the point. The zeros after it are then dropped together with the
    // separator.
    QTest::newRow("carry into a new digit") << 99.9999999999999999L << "."
                                            << "100";
    QTest::newRow("small value") << 0.000123456789L << "."
                                 << "0.000123456789";
    // An angle that rounds up to a full turn is written as 360 and is not wrapped to 0.
    QTest::newRow("just below 360") << 359.99999999999999L << "."
                                    << "360";
    QTest::newRow("comma locale") << 40.9717363803319L << ","
                                  << "40,9717363803319";
    // A separator of more than one byte in UTF-8 (the Arabic decimal separator).
    QTest::newRow("multi-byte separator")
        << 12.5L << QString(QChar(0x066B)) << QString("12") + QChar(0x066B) + "5";
    QTest::newRow("negative") << -12.5L << "."
                              << "-12.5";
}

// The separator is handed over as UTF-8 bytes, and the result is decoded the same way before the
// comparison.
void TestCore::angleText()
{
    QFETCH(long double, value);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    QCOMPARE(Q(AngleText(ToExtended(value), separator.toStdString())), text);
}

void TestCore::angleTextIgnoresCLocale()
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string that the query
    // returned.
    const std::string saved = old ? old : "C";
    // A failed setlocale returns null and leaves the locale as it was, so the skip has nothing to
    // restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        QSKIP("de_DE.UTF-8 is not generated on this machine");
    const std::string text = AngleText(ToExtended(12.25L), ".");
    // Restored before the comparison: a failing QCOMPARE returns from the function, and the comma
    // locale would stay on for the tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());
    QCOMPARE(Q(text), QStringLiteral("12.25"));
}

void TestCore::textToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "276" << true << 276;
    QTest::newRow("negative") << "-3" << true << -3;
    QTest::newRow("plus sign") << "+7" << true << 7;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int; the negated literal would
    // have a wider type than the column's.
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
    QTest::newRow("too large") << "2147483648" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("spaces") << " 5" << false << 0;
    QTest::newRow("trailing text") << "5x" << false << 0;
    QTest::newRow("two signs") << "+-5" << false << 0;
    // The Arabic-Indic digit three. It is a digit in Unicode, but only the ASCII digits count as a
    // number here.
    QTest::newRow("not latin") << QString::fromUtf8("٣") << false << 0;
}

void TestCore::textToInt()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const std::optional<std::int32_t> result = TextToInt(text.toStdString());
    QCOMPARE(result.has_value(), valid);
    // Rows that must be refused carry 0 only to fill the column. The result is read only once it
    // is known to hold a value.
    if (valid)
        QCOMPARE(*result, value);
}

void TestCore::splitFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("maxFields"); // -1: no limit
    QTest::addColumn<bool>("whole");
    QTest::newRow("log line") << "276,134" << QStringList { "276", "134" } << -1 << true;
    QTest::newRow("negative") << "-3,150" << QStringList { "-3", "150" } << -1 << true;
    QTest::newRow("three fields") << "1,2,3" << QStringList { "1", "2", "3" } << -1 << true;
    QTest::newRow("no delimiter") << "12" << QStringList { "12" } << -1 << true;
    // Two delimiters make three fields: a delimiter at either end has an empty field beyond it.
    QTest::newRow("empty fields kept") << ",5," << QStringList { "", "5", "" } << -1 << true;
    QTest::newRow("empty text") << "" << QStringList { "" } << -1 << true;
    QTest::newRow("as many as allowed") << "1,2" << QStringList { "1", "2" } << 2 << true;
    // When the limit is exceeded the call returns false, and the fields found up to the limit stay
    // in the list.
    QTest::newRow("one too many") << "1,2,3" << QStringList { "1", "2" } << 2 << false;
    QTest::newRow("commas beyond the limit")
        << QString(1000, u',') << QStringList { "", "", "" } << 3 << false;
    // Even an empty text has one field, so a limit of 0 is already exceeded and the list ends up
    // empty.
    QTest::newRow("no field allowed") << "" << QStringList {} << 0 << false;
}

void TestCore::splitFields()
{
    QFETCH(QString, text);
    QFETCH(QStringList, fields);
    QFETCH(int, maxFields);
    QFETCH(bool, whole);
    // Kept in a named string because the list holds string_views, which must not outlive the text
    // they point into.
    const std::string utf8 = text.toStdString();
    // Starts with a stale entry, so the comparison below fails if SplitFields appends to the list
    // without clearing it first.
    std::vector<std::string_view> list { "left over" };
    // A negative limit stands for the call without the last argument, which must always succeed.
    if (maxFields < 0)
        QVERIFY(SplitFields(utf8, ',', list));
    else
        QCOMPARE(SplitFields(utf8, ',', list, std::size_t(maxFields)), whole);
    QStringList got;
    for (std::string_view field : list)
        got << QString::fromUtf8(field.data(), qsizetype(field.size()));
    QCOMPARE(got, fields);
}

void TestCore::pointLogLine_data()
{
    QTest::addColumn<qlonglong>("x");
    QTest::addColumn<qlonglong>("y");
    QTest::addColumn<QString>("line");
    QTest::newRow("pixel") << 276LL << 134LL << "276,134";
    QTest::newRow("negative x") << -3LL << 150LL << "-3,150";
    QTest::newRow("zero") << 0LL << 0LL << "0,0";
    QTest::newRow("beyond 32 bits") << -4294967296LL << 9223372036854775807LL
                                    << "-4294967296,9223372036854775807";
}

void TestCore::pointLogLine()
{
    QFETCH(qlonglong, x);
    QFETCH(qlonglong, y);
    QFETCH(QString, line);
    QCOMPARE(Q(PointLogLine(x, y)), line);
    // Starts with a line already there, to check that appending keeps it and ends the new line
    // with a newline, which PointLogLine itself leaves out.
    std::string text = "1,1\n";
    AppendPointLogLine(text, x, y);
    QCOMPARE(Q(text), "1,1\n" + line + "\n");
}

void TestCore::parsePointLogLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("canonical"); // written as PointLogLine writes it
    QTest::newRow("pixel") << "276,134" << true << 276 << 134 << true;
    QTest::newRow("negative") << "-3,-150" << true << -3 << -150 << true;
    QTest::newRow("32-bit limits") << "-2147483648,2147483647" << true << int(-2147483647 - 1) << 2147483647
                                   << true;
    QTest::newRow("plus sign") << "+3,4" << true << 3 << 4 << false;
    // Accepted as the point 300,7, but PointLogLine would write "300,7", so the line is not
    // canonical.
    QTest::newRow("leading zero") << "300,007" << true << 300 << 7 << false;
    QTest::newRow("minus zero") << "-0,5" << true << 0 << 5 << false;
    QTest::newRow("three fields") << "300,200,1" << false << 0 << 0 << false;
    QTest::newRow("one field") << "300" << false << 0 << 0 << false;
    QTest::newRow("empty fields") << "," << false << 0 << 0 << false;
    QTest::newRow("empty") << "" << false << 0 << 0 << false;
    QTest::newRow("leading space") << " 300,200" << false << 0 << 0 << false;
    // The carriage return counts as trailing text, so a line with a CR LF ending is refused unless
    // the CR is removed first.
    QTest::newRow("carriage return left on") << "300,200\r" << false << 0 << 0 << false;
    QTest::newRow("trailing text") << "300,200x" << false << 0 << 0 << false;
    QTest::newRow("beyond 32 bits") << "99999999999,200" << false << 0 << 0 << false;
    QTest::newRow("comma first") << ",200" << false << 0 << 0 << false;
    QTest::newRow("comma last") << "300," << false << 0 << 0 << false;
    QTest::newRow("two commas") << "300,,200" << false << 0 << 0 << false;
    QTest::newRow("only commas") << QString(4096, u',') << false << 0 << 0 << false;
}

// Holds the two readers together: a canonical line must give the same point from both, while one
// such as "+3,4" is read by the full reader and refused by the quick one.
void TestCore::parsePointLogLine()
{
    QFETCH(QString, line);
    QFETCH(bool, valid);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, canonical);
    const std::optional<TPoint> point = ParsePointLogLine(line.toStdString());
    // The quick reading of the program's own lines reads them the same, and no other line.
    QCOMPARE(ParseCanonicalPointLogLine(line.toStdString()), canonical ? point : std::optional<TPoint>());
    QCOMPARE(point.has_value(), valid);
    if (valid)
        QCOMPARE(*point, (TPoint { x, y }));
    // What is written reads back as the same point, the quick way too.
    if (valid) {
        // Written anew from the numbers, so even the row "300,007" comes back as "300,7", which
        // the quick reader accepts.
        QCOMPARE(ParsePointLogLine(PointLogLine(x, y)), point);
        QCOMPARE(ParseCanonicalPointLogLine(PointLogLine(x, y)), point);
    }
}

// A line is refused or read in place, whatever its shape: a line of commas once cost a field each.
void TestCore::parsePointLogLineAllocatesNothing_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("point") << QByteArray("-2147483648,2147483647");
    // This row and the next are 2^20 bytes long each, so storing even one entry per field would
    // show up in the count.
    QTest::newRow("commas") << QByteArray(1 << 20, ',');
    QTest::newRow("digits and commas") << QByteArray("1,").repeated(1 << 19);
    QTest::newRow("long number") << QByteArray(1 << 20, '7') + ",1";
}

void TestCore::parsePointLogLineAllocatesNothing()
{
    QFETCH(QByteArray, line);
    // A view over the row's own bytes; a std::string made from them would allocate and disturb the
    // count.
    const std::string_view view(line.constData(), std::size_t(line.size()));
    const long long before = gAllocations;
    // Only the yes or no is kept, so that nothing but the parse runs between the two readings of
    // the counter.
    const bool parsed = ParsePointLogLine(view).has_value();
    QCOMPARE(gAllocations - before, 0LL);
    // Length tells the rows apart: the valid point has 22 characters, the three that must be
    // refused over a million.
    QCOMPARE(parsed, line.size() < 30);
}

QTEST_APPLESS_MAIN(TestCore)
#include "tst_core.moc"
