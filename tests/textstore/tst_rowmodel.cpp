// Breaking lines into rows without a font: widths and break opportunities from a fixed table.
#include "support/TableMetrics.h"
#include "textstore/RowModel.h"

#include <QtTest>

using namespace twolink;
using testing::TTableMetrics;

namespace {

std::vector<std::uint32_t> Breaks(TTableMetrics& metrics, std::int32_t room, const QString& line)
{
    TRowModel rows(metrics);
    rows.SetRowWidth(room);
    rows.Replace(TPosition(), TPosition(),
        { reinterpret_cast<const char16_t*>(line.utf16()), std::size_t(line.size()) });
    std::vector<std::uint32_t> breaks;
    for (std::int64_t r = 1; r < rows.RowCount(); ++r)
        breaks.push_back(rows.Span(TRowNumber(r)).start);
    return breaks;
}

} // namespace

// A row, a line and a position are not one another, nor a plain number.
static_assert(
    !std::is_convertible_v<TRowNumber, TPosition> && !std::is_convertible_v<TLineNumber, TPosition>);
static_assert(
    !std::is_convertible_v<TPosition, TRowNumber> && !std::is_convertible_v<std::int64_t, TPosition>);

using TBreaks = std::vector<std::uint32_t>;
Q_DECLARE_METATYPE(TBreaks)

class TestRowModel : public QObject
{
    Q_OBJECT
private slots:
    void breaks_data();
    void breaks();
    void rowsFollowEditsAndRoom();
    void programLinesAreNeverMeasured();
    void pointsBreakAsTheirText_data();
    void pointsBreakAsTheirText();
};

void TestRowModel::breaks_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("room");
    QTest::addColumn<TBreaks>("breaks");
    QTest::newRow("fits") << "abcde" << 60 << TBreaks {};
    QTest::newRow("at a space") << "aaaa bbbb" << 60 << TBreaks { 5 };
    QTest::newRow("spaces hang past the edge") << "aaaaa     b" << 50 << TBreaks { 10 };
    QTest::newRow("a word too long, between letters") << "aaaaaaaaaa" << 40 << TBreaks { 4, 8 };
    QTest::newRow("never before a mark") << QString::fromUtf16(u"aaae\u0301e") << 35 << TBreaks { 3 };
    QTest::newRow("after a hyphen") << "aaa-bbbb" << 60 << TBreaks { 4 };
    QTest::newRow("tabs go to stops") << "a\tb\tc" << 70 << TBreaks { 4 };
    QTest::newRow("a piece is measured shaped") << "AVAVAV a" << 64 << TBreaks {};
    QTest::newRow("summed, it would not fit") << "ABABAB a" << 64 << TBreaks { 7 };
    QTest::newRow("an overhanging last glyph needs its room") << "bbbb aaaa_" << 96 << TBreaks { 5 };
    QTest::newRow("with room for it") << "bbbb aaaa_" << 98 << TBreaks {};
}

void TestRowModel::breaks()
{
    QFETCH(QString, line);
    QFETCH(int, room);
    QFETCH(TBreaks, breaks);
    TTableMetrics metrics;
    QCOMPARE(Breaks(metrics, room * 64, line), breaks);
}

// Rows of each line as edits replace lines and the room changes; a row's start maps back to it.
void TestRowModel::rowsFollowEditsAndRoom()
{
    TTableMetrics metrics;
    TRowModel rows(metrics);
    rows.SetRowWidth(60 * 64);
    const std::u16string text = u"aaaa bbbb\nshort\naaaaaaaaaaaaa";
    rows.Replace(TPosition(), TPosition(), text);
    QCOMPARE(rows.RowCount(), 6); // 2 + 1 + 3
    QCOMPARE(rows.RowOf(TPosition(5)), TRowNumber(1));
    QCOMPARE(rows.RowStart(TRowNumber(2)), TPosition(10));
    QCOMPARE(rows.LineAt(TPosition(17)), TLineNumber(2));
    for (std::int64_t r = 0; r < rows.RowCount(); ++r)
        QCOMPARE(rows.RowOf(rows.RowStart(TRowNumber(r))), TRowNumber(r));
    // Replacing the first line with one that fits.
    rows.Replace(TPosition(0), TPosition(9), u"ab");
    QCOMPARE(rows.RowCount(), 5);
    QCOMPARE(rows.Span(TRowNumber(2)).Start(), TPosition(9));
    // Twice the room: the long line takes two rows, the others one.
    rows.SetRowWidth(120 * 64);
    QCOMPARE(rows.RowCount(), 4);
    QCOMPARE(rows.RowEnd(TRowNumber(2)), TPosition(9 + 12));
    rows.Clear();
    QCOMPARE(rows.RowCount(), 1);
    QCOMPARE(rows.End(), TPosition());
}

// Point-log lines and angles, however many, are never shaped nor looked at for breaks.
void TestRowModel::programLinesAreNeverMeasured()
{
    TTableMetrics metrics;
    TRowModel rows(metrics);
    rows.SetRowWidth(109 * 64);
    std::u16string log;
    for (int i = 0; i < 10000; ++i)
        log += u"-123,4567\n40.9717363\n";
    rows.Replace(TPosition(), TPosition(), log);
    rows.SetRowWidth(100 * 64);
    QCOMPARE(rows.RowCount(), 20001);
    QCOMPARE(metrics.boundaries, 0);
    QCOMPARE(metrics.shaped, 0);
}

void TestRowModel::pointsBreakAsTheirText_data()
{
    QTest::addColumn<int>("room");
    QTest::newRow("the longest point fits") << 140;
    QTest::newRow("only short points fit") << 100;
    QTest::newRow("no point fits") << 40;
}

// A log whose points are kept as numbers breaks into the same rows as the same log as text.
void TestRowModel::pointsBreakAsTheirText()
{
    QFETCH(int, room);
    TTableMetrics metrics;
    const int points[][2] = { { -32768, -32768 }, { 1, 2 }, { 300, -200 }, { 32767, 0 }, { -5, 123 } };
    TLineStore store;
    std::u16string text;
    for (const auto& p : points) {
        store.AppendPointLine(p[0], p[1]);
        text += QStringLiteral("%1,%2\n").arg(p[0]).arg(p[1]).toStdU16String();
    }
    TRowModel asText(metrics);
    asText.SetRowWidth(room * 64);
    asText.Replace(TPosition(), TPosition(), text);
    TRowModel asPoints(metrics);
    asPoints.SetRowWidth(room * 64);
    asPoints.Assign(std::move(store));
    QCOMPARE(asPoints.End(), asText.End());
    QCOMPARE(asPoints.RowCount(), asText.RowCount());
    for (std::int64_t r = 0; r < asText.RowCount(); ++r)
        QCOMPARE(asPoints.RowStart(TRowNumber(r)), asText.RowStart(TRowNumber(r)));
}

QTEST_APPLESS_MAIN(TestRowModel)
#include "tst_rowmodel.moc"
