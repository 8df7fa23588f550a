// The panels' line store and row index on their own, against a plain string as the model.
#include "textstore/LineStore.h"
#include "textstore/WrapIndex.h"

#include <QtTest>
#include <random>
#include <string>

using namespace twolink;

namespace {

// The lines of a text, each line break separating two.
std::vector<std::u16string> LinesOf(const std::u16string& text)
{
    std::vector<std::u16string> lines(1);
    for (const char16_t u : text) {
        if (u == u'\n')
            lines.emplace_back();
        else
            lines.back() += u;
    }
    return lines;
}

// Everything the store answers about the text, against the model.
QString Mismatch(const TLineStore& store, const std::u16string& model)
{
    if (store.Size() != std::int64_t(model.size()))
        return QStringLiteral("size %1, not %2").arg(store.Size()).arg(model.size());
    if (store.Text(0, store.Size()) != model)
        return QStringLiteral("text differs");
    const std::vector<std::u16string> lines = LinesOf(model);
    if (store.LineCount() != std::int64_t(lines.size()))
        return QStringLiteral("%1 lines, not %2").arg(store.LineCount()).arg(lines.size());
    std::int64_t start = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto line = std::int64_t(i);
        if (store.LineStart(line) != start || store.LineLength(line) != lines[i].size()
            || store.LineString(line) != lines[i])
            return QStringLiteral("line %1").arg(i);
        for (std::int64_t p = start; p <= start + std::int64_t(lines[i].size()); ++p)
            if (store.LineAt(p) != line)
                return QStringLiteral("position %1 not in line %2").arg(p).arg(i);
        start += std::int64_t(lines[i].size()) + 1;
    }
    return {};
}

std::u16string Units(const char* text)
{
    std::u16string units;
    for (const char* c = text; *c; ++c)
        units += char16_t(static_cast<unsigned char>(*c));
    return units;
}

} // namespace

class TestLineStore : public QObject
{
    Q_OBJECT
private slots:
    void edits_data();
    void edits();
    void keepsEveryUnit_data();
    void keepsEveryUnit();
    void randomEdits_data();
    void randomEdits();
    void pointLines_data();
    void pointLines();
    void appendLines_data();
    void appendLines();
    void pointLogIsCompact();
    void wrapIndex();
    void wrapIndexFollowsEdits();
};

void TestLineStore::edits_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("text");
    QTest::newRow("append to empty") << "" << 0 << 0 << "1,2\n3,4\n";
    QTest::newRow("append to an open line") << "a" << 1 << 1 << "b\nc";
    QTest::newRow("join two lines") << "ab\ncd" << 2 << 3 << "";
    QTest::newRow("split a line") << "abcd" << 2 << 2 << "\n";
    QTest::newRow("replace across lines") << "one\ntwo\nthree" << 2 << 9 << "X\nY";
    QTest::newRow("delete everything") << "a\nb\nc\n" << 0 << 6 << "";
    QTest::newRow("insert at the start") << "x\ny" << 0 << 0 << "\n\n";
    QTest::newRow("clamped past the end") << "abc" << 2 << 99 << "Z";
}

// Small chunks, so that every edit crosses some.
void TestLineStore::edits()
{
    QFETCH(QString, start);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, text);
    for (const std::uint32_t chunk : { 1u, 3u, 1u << 20 }) {
        TLineStore store(chunk);
        std::u16string model = start.toStdU16String();
        store.Append(model);
        QCOMPARE(Mismatch(store, model), QString());
        const TLineStore::TChange change = store.Replace(from, to, text.toStdU16String());
        const std::size_t f = std::min<std::size_t>(std::size_t(from), model.size());
        const std::size_t t = std::clamp<std::size_t>(std::size_t(to), f, model.size());
        const std::int64_t firstLine = std::count(model.begin(), model.begin() + std::ptrdiff_t(f), u'\n');
        const std::int64_t removed
            = 1 + std::count(model.begin() + std::ptrdiff_t(f), model.begin() + std::ptrdiff_t(t), u'\n');
        model.replace(f, t - f, text.toStdU16String());
        QCOMPARE(Mismatch(store, model), QString());
        QCOMPARE(change.firstLine, firstLine);
        QCOMPARE(change.removedLines, removed);
        QCOMPARE(change.insertedLines, 1 + text.count(u'\n'));
    }
}

void TestLineStore::keepsEveryUnit_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("NUL and controls") << QString::fromUtf16(u"a\0b\x01\x1f\x7f\tc\n\0", 10);
    QTest::newRow("Latin-1 top") << QString::fromUtf16(u"\u00ff\u00e9\n\u0080");
    QTest::newRow("beyond Latin-1") << QString::fromUtf16(u"\u4e2d\u6587\n\u0100x");
    QTest::newRow("surrogate pair") << QString::fromUtf16(u"\U0001F600\n");
    QTest::newRow("lone surrogates") << QString(QChar(0xD800)) + QStringLiteral("x\n") + QChar(0xDFFF);
}

// Nothing is altered or lost, in a chunk that turns wide half-way and in one that starts so.
void TestLineStore::keepsEveryUnit()
{
    QFETCH(QString, text);
    TLineStore store(4);
    std::u16string model = Units("plain\nlatin\n");
    store.Append(model);
    store.Append(text.toStdU16String());
    model += text.toStdU16String();
    QCOMPARE(Mismatch(store, model), QString());
    store.Replace(2, 8, text.toStdU16String());
    model.replace(2, 6, text.toStdU16String());
    QCOMPARE(Mismatch(store, model), QString());
}

void TestLineStore::randomEdits_data()
{
    QTest::addColumn<unsigned>("chunk");
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<QString>("alphabetText");
    const QString mixed = QString::fromUtf16(u"abc,123\n\n\u00e9\u4e2d ");
    // Mostly lines kept as points, broken and mended by the edits: signs, zeros, commas.
    const QString points = QStringLiteral("0123456789,,-\n\n\n+");
    QTest::newRow("tiny chunks") << 8u << 1u << mixed;
    QTest::newRow("small chunks") << 64u << 2u << mixed;
    QTest::newRow("small chunks, other seed") << 64u << 3u << mixed;
    QTest::newRow("default chunks") << (1u << 20) << 4u << mixed;
    QTest::newRow("points, small chunks") << 64u << 5u << points;
    QTest::newRow("points, default chunks") << (1u << 20) << 6u << points;
}

// Appends, inserts and removals of every size, with wide units now and then.
void TestLineStore::randomEdits()
{
    QFETCH(unsigned, chunk);
    QFETCH(unsigned, seed);
    QFETCH(QString, alphabetText);
    std::mt19937 random(seed);
    const auto uniform = [&](std::size_t lo, std::size_t hi) {
        return std::uniform_int_distribution<std::size_t>(lo, hi)(random);
    };
    TLineStore store(chunk);
    std::u16string model;
    const std::u16string alphabet = alphabetText.toStdU16String();
    for (int step = 0; step < 400; ++step) {
        std::u16string text;
        for (std::size_t n = uniform(0, step % 10 == 0 ? 300 : 12); n > 0; --n)
            text += alphabet[uniform(0, alphabet.size() - 1)];
        const std::size_t from = uniform(0, model.size());
        const std::size_t to
            = step % 3 == 0 ? from : uniform(from, std::min(model.size(), from + uniform(0, 200)));
        store.Replace(std::int64_t(from), std::int64_t(to), text);
        model.replace(from, to - from, text);
        const QString mismatch = Mismatch(store, model);
        if (!mismatch.isEmpty())
            QFAIL(qPrintable(QStringLiteral("step %1: %2").arg(step).arg(mismatch)));
    }
    // Ranges that start and end anywhere, across chunks.
    for (int i = 0; i < 200; ++i) {
        const std::size_t from = uniform(0, model.size());
        const std::size_t to = uniform(from, model.size());
        QVERIFY(store.Text(std::int64_t(from), std::int64_t(to)) == model.substr(from, to - from));
    }
}

void TestLineStore::pointLines_data()
{
    QTest::addColumn<QString>("lines");
    QTest::newRow("as logged") << "276,134\n-3,150\n0,0\n-32768,32767\n";
    QTest::newRow("plus sign") << "1,2\n+5,3\n4,5\n";
    QTest::newRow("leading zero") << "1,2\n007,3\n4,5\n";
    QTest::newRow("minus zero") << "1,2\n-0,1\n";
    QTest::newRow("beyond 16 bits") << "1,2\n32768,0\n-32769,1\n70000,-70000\n";
    QTest::newRow("not a point") << "1,2\n1,2,3\n 1,2\n1,\n,2\n-,1\n\n";
    QTest::newRow("open last line") << "1,2\n3,4";
    QTest::newRow("wide text") << QString::fromUtf16(u"1,2\n\u4e2d,3\n5,6\n");
    // Appended a line at a time, bytes above 0x7F go into a chunk already wide.
    QTest::newRow("Latin-1 after wide text") << QString::fromUtf16(u"\u03A9\n\u00e9,1\n2,\u00ff\n\u0080\n");
}

// Lines kept as points read, copy and edit exactly as text does: every query, then an edit inside
// a point (it becomes text), one that mends a point and a join of two lines.
void TestLineStore::pointLines()
{
    QFETCH(QString, lines);
    for (const std::uint32_t chunk : { 4u, 9u, 1u << 20 }) {
        for (const bool byLine : { false, true }) {
            TLineStore store(chunk);
            std::u16string model = lines.toStdU16String();
            if (byLine) {
                // As Open Point Log builds it, one line at a time.
                const QStringList split = lines.split(u'\n');
                for (qsizetype i = 0; i + 1 < split.size(); ++i) {
                    std::int32_t x = 0;
                    std::int32_t y = 0;
                    const QStringList fields = split[i].split(u',');
                    bool xOk = false;
                    bool yOk = false;
                    if (fields.size() == 2) {
                        x = fields[0].toInt(&xOk);
                        y = fields[1].toInt(&yOk);
                    }
                    if (xOk && yOk && split[i] == QStringLiteral("%1,%2").arg(x).arg(y))
                        store.AppendPointLine(x, y);
                    else if (QString::fromLatin1(split[i].toLatin1()) == split[i])
                        store.AppendLine(split[i].toLatin1().toStdString());
                    else
                        store.Append(split[i].toStdU16String() + u'\n');
                }
                store.Append(split.back().toStdU16String());
            } else {
                store.Append(model);
            }
            QCOMPARE(Mismatch(store, model), QString());
            const struct
            {
                std::size_t from, to;
                const char16_t* text;
            } edits[] = { { 1, 1, u"9" }, { 0, 1, u"" }, { 2, 4, u"+" }, { 3, 3, u"\n" } };
            for (const auto& e : edits) {
                const std::size_t from = std::min(e.from, model.size());
                const std::size_t to = std::min(e.to, model.size());
                store.Replace(std::int64_t(from), std::int64_t(to), e.text);
                model.replace(from, to - from, e.text);
                QCOMPARE(Mismatch(store, model), QString());
            }
        }
    }
}

void TestLineStore::appendLines_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("points after points") << "1,2\n3,4\n" << "5,6\n-7,8\n";
    QTest::newRow("text after points") << "1,2\n" << "x y\n\u00e9\n";
    QTest::newRow("points after text") << "x\n" << "1,2\n3,4";
    QTest::newRow("onto nothing") << "" << "1,2\n";
    QTest::newRow("nothing appended") << "1,2\n" << "";
    QTest::newRow("onto an empty line") << "\n" << "1,2\n";
}

// Two texts built apart and joined give the text they make together, whatever their chunks.
void TestLineStore::appendLines()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    for (const std::uint32_t chunk : { 1u, 5u, 1u << 20 }) {
        for (const int points : { 1, 64, 65, 200 }) {
            TLineStore a(chunk);
            TLineStore b(chunk);
            std::u16string model;
            // Enough points before to fill kept starts and chunks.
            for (int i = 0; i < points; ++i) {
                a.AppendPointLine(i, -i);
                model += QStringLiteral("%1,%2\n").arg(i).arg(-i).toStdU16String();
            }
            a.Append(first.toStdU16String());
            b.Append(second.toStdU16String());
            model += first.toStdU16String() + second.toStdU16String();
            a.AppendLines(std::move(b));
            QCOMPARE(Mismatch(a, model), QString());
            a.Append(u"9,9\n");
            model += u"9,9\n";
            QCOMPARE(Mismatch(a, model), QString());
        }
    }
}

// A long drag's log: kept as two 16-bit numbers a line and a start every 64 lines.
void TestLineStore::pointLogIsCompact()
{
    TLineStore store;
    std::u16string batch;
    for (int i = 0; i < 570; ++i)
        batch += Units("123,456\n");
    constexpr int batches = 2000;
    for (int i = 0; i < batches; ++i)
        store.Append(batch);
    const double lines = 570.0 * batches;
    QCOMPARE(store.LineCount(), std::int64_t(lines) + 1);
    QVERIFY2(
        double(store.Bytes()) / lines <= 4.5, qPrintable(QString::number(double(store.Bytes()) / lines)));
    QCOMPARE(store.LineString(std::int64_t(lines) - 1), Units("123,456"));
}

void TestLineStore::wrapIndex()
{
    TWrapIndex index;
    // Ten lines; line 2 shows in three rows, line 5 in two.
    index.Reset({ { 2, { 4, 8 } }, { 5, { 3 } } });
    QCOMPARE(index.RowCount(10), 13);
    const struct
    {
        std::int64_t row, line, rowInLine;
        std::uint32_t start, end;
    } rows[] = { { 0, 0, 0, 0, TWrapIndex::kLineEnd }, { 2, 2, 0, 0, 4 }, { 3, 2, 1, 4, 8 },
        { 4, 2, 2, 8, TWrapIndex::kLineEnd }, { 5, 3, 0, 0, TWrapIndex::kLineEnd }, { 7, 5, 0, 0, 3 },
        { 8, 5, 1, 3, TWrapIndex::kLineEnd }, { 12, 9, 0, 0, TWrapIndex::kLineEnd } };
    for (const auto& r : rows) {
        const TWrapIndex::TRow row = index.Row(r.row);
        QCOMPARE(row.line, r.line);
        QCOMPARE(row.rowInLine, r.rowInLine);
        QCOMPARE(row.start, r.start);
        QCOMPARE(row.end, r.end);
    }
    const std::int64_t firstRows[] = { 0, 1, 2, 5, 6, 7, 9, 10, 11, 12, 13 };
    for (std::int64_t line = 0; line <= 10; ++line)
        QCOMPARE(index.FirstRow(line), firstRows[line]);
    QVERIFY(!index.Breaks(3));
    QCOMPARE(*index.Breaks(5), std::vector<std::uint32_t> { 3 });
}

// Lines replaced before, around and after the wrapped ones shift them, drop them or add some.
void TestLineStore::wrapIndexFollowsEdits()
{
    TWrapIndex index;
    index.Reset({ { 2, { 4, 8 } }, { 5, { 3 } } });
    // Line 0 becomes three lines: everything after moves down two.
    index.Replace(0, 1, 3, {});
    QCOMPARE(index.RowCount(12), 15);
    QCOMPARE(index.FirstRow(4), 4);
    QVERIFY(index.Breaks(4));
    QCOMPARE(index.Row(5).rowInLine, 1);
    // Lines 4 to 7 (both wrapped ones) become one line that wraps once.
    index.Replace(4, 4, 1, { { 4, { 9 } } });
    QCOMPARE(index.RowCount(9), 10);
    QCOMPARE(index.Row(5).start, 9u);
    QCOMPARE(index.Row(6).line, 5);
    // Appending lines after all of them.
    index.Replace(8, 1, 3, { { 10, { 1, 2 } } });
    QCOMPARE(index.RowCount(11), 14);
    QCOMPARE(index.Row(13).line, 10);
    QCOMPARE(index.Row(13).start, 2u);
    QCOMPARE(index.FirstRow(10), 11);
}

QTEST_APPLESS_MAIN(TestLineStore)
#include "tst_linestore.moc"
