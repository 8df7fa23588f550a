// The panels' line store and row index on their own, against a plain string as the model.
#include "textstore/LineStore.h"
#include "textstore/WrapIndex.h"

#include <QtTest>
#include <array>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace twolink;

namespace {

// The lines of a text, each line break separating two.
std::vector<std::u16string> LinesOf(const std::u16string& text)
{
    // Starting with one empty line makes an empty text count as one line, and "a\n" as two, the
    // second empty. The store is held to the same rule.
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
    std::int64_t visited = 0;
    bool inOrder = true;
    store.ForEachLine(false, [&](std::int64_t line, const TLineStore::TLineText& text) {
        std::u16string units;
        for (std::uint32_t i = 0; i < text.length; ++i)
            units += text[i];
        inOrder = inOrder && line == visited && units == lines[std::size_t(line)];
        ++visited;
    });
    if (!inOrder || visited != store.LineCount())
        return QStringLiteral("lines visited differ");
    const QByteArray utf8 = QString::fromStdU16String(model).toUtf8();
    QByteArray bytes(qsizetype(store.Utf8Size(0, store.Size())), '\0');
    if (store.CopyUtf8(0, store.Size(), bytes.data()) != std::size_t(bytes.size()) || bytes != utf8)
        return QStringLiteral("UTF-8 differs");
    return {};
}

// The lines the store keeps as text: every line of a text chunk, a points chunk's exceptions and
// its open last line.
std::vector<std::int64_t> TextLines(const TLineStore& store)
{
    std::vector<std::int64_t> lines;
    store.ForEachLine(true, [&](std::int64_t line, const TLineStore::TLineText&) { lines.push_back(line); });
    return lines;
}

std::u16string PointLine(std::int32_t x, std::int32_t y)
{
    return QStringLiteral("%1,%2\n").arg(x).arg(y).toStdU16String();
}

std::u16string Units(const char* text)
{
    std::u16string units;
    // Widens one byte to one unit, without decoding UTF-8, and stops at the first NUL. Going
    // through unsigned char keeps a byte above 0x7F from being sign-extended where char is signed.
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
    void exceptions_data();
    void exceptions();
    void runs_data();
    void runs();
    void appendPoints_data();
    void appendPoints();
    void tipsToTextAndBack();
    void cutTextChunk_data();
    void cutTextChunk();
    void bytesPerLine_data();
    void bytesPerLine();
    void utf8Ranges_data();
    void utf8Ranges();
    void utf8PointCodes_data();
    void utf8PointCodes();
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
    // The first two sizes put chunk borders inside these short texts, while the last leaves room
    // for a whole text in one chunk, so the same edit is tried both with and without crossings.
    for (const std::uint32_t chunk : { 1u, 3u, 1u << 20 }) {
        TLineStore store(chunk);
        std::u16string model = start.toStdU16String();
        store.Append(model);
        QCOMPARE(Mismatch(store, model), QString());
        const TLineStore::TChange change = store.Replace(from, to, text.toStdU16String());
        // The model needs the limits worked out by hand, as its iterators must not pass the end.
        // For "abc" with 2 to 99, the end becomes 3 and the result is "abZ".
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
    // The length is passed because the text holds NULs: without it fromUtf16 would stop after the
    // "a". The tenth unit is the NUL written at the end of the literal.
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
    // The store takes an end position where std::u16string takes a count, so 2 to 8 here is 2 and
    // 6 in the model. The cut, "ain\nla", spans a line break and more than one chunk's worth of
    // units.
    store.Replace(2, 8, text.toStdU16String());
    model.replace(2, 6, text.toStdU16String());
    QCOMPARE(Mismatch(store, model), QString());
}

void TestLineStore::randomEdits_data()
{
    QTest::addColumn<unsigned>("chunk");
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<QString>("alphabetText");
    // A character repeated in the alphabet is drawn more often. Two of these twelve units are line
    // breaks, which keeps lines short, and only one lies beyond Latin-1.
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
    // The seed is fixed by the data row, so a failing step comes back on the next run with the
    // same standard library.
    std::mt19937 random(seed);
    const auto uniform = [&](std::size_t lo, std::size_t hi) {
        return std::uniform_int_distribution<std::size_t>(lo, hi)(random);
    };
    TLineStore store(chunk);
    std::u16string model;
    const std::u16string alphabet = alphabetText.toStdU16String();
    for (int step = 0; step < 400; ++step) {
        std::u16string text;
        // Every tenth step may add up to 300 units, the others up to 12. The length can also be 0,
        // which turns the step into a pure removal.
        for (std::size_t n = uniform(0, step % 10 == 0 ? 300 : 12); n > 0; --n)
            text += alphabet[uniform(0, alphabet.size() - 1)];
        const std::size_t from = uniform(0, model.size());
        // Every third step only inserts. The others remove at most 200 units, cut off at the end
        // of the model, so the range is valid for both the model and the store.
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
    QTest::newRow("points after points") << "1,2\n3,4\n"
                                         << "5,6\n-7,8\n";
    QTest::newRow("text after points") << "1,2\n"
                                       << "x y\n\u00e9\n";
    QTest::newRow("points after text") << "x\n"
                                       << "1,2\n3,4";
    QTest::newRow("onto nothing") << ""
                                  << "1,2\n";
    QTest::newRow("nothing appended") << "1,2\n"
                                      << "";
    QTest::newRow("onto an empty line") << "\n"
                                        << "1,2\n";
}

// Two texts built apart and joined give the text they make together, whatever their chunks.
void TestLineStore::appendLines()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    for (const std::uint32_t chunk : { 1u, 5u, 1u << 20 }) {
        // With a start kept every 64 lines, 64 and 65 points end just at and just past such a
        // group, and 200 runs through several.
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
            // At this point the first store ends in a line break in every row, so the second text
            // begins on a fresh line. The second store is moved from and not used again.
            a.AppendLines(std::move(b));
            QCOMPARE(Mismatch(a, model), QString());
            // Shows that the joined store can still grow. When the second text ends in an open
            // line, as "3,4" does, this continues it to "3,49,9" instead of starting a new line.
            a.Append(u"9,9\n");
            model += u"9,9\n";
            QCOMPARE(Mismatch(a, model), QString());
        }
    }
}

// A long drag's log, the same point again and again: 4 bits a line and a start every 32 lines.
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
    // The extra line is the empty one after the last break, which is why the last logged line is
    // read at the count of points less one.
    QCOMPARE(store.LineCount(), std::int64_t(lines) + 1);
    // Two 16-bit numbers take 4 bytes a line, which leaves half a byte a line for the kept starts
    // and other overhead. As text, each line would be 8 units long.
    QVERIFY2(
        double(store.Bytes()) / lines <= 4.5, qPrintable(QString::number(double(store.Bytes()) / lines)));
    QCOMPARE(store.LineString(std::int64_t(lines) - 1), Units("123,456"));
}

namespace {

// Whether a line is one the store keeps as a code: a point as the program writes it, in 16 bits.
bool Canonical(const std::u16string& line)
{
    const QString text = QString::fromStdU16String(line);
    const QStringList fields = text.split(u',');
    bool xOk = false;
    bool yOk = false;
    if (fields.size() != 2)
        return false;
    const int x = fields[0].toInt(&xOk);
    const int y = fields[1].toInt(&yOk);
    return xOk && yOk && x >= -32768 && x <= 32767 && y >= -32768 && y <= 32767
        && text == QStringLiteral("%1,%2").arg(x).arg(y);
}

// The lines a store of one points chunk keeps as text: those not canonical, and the last.
std::vector<std::int64_t> ExpectedTextLines(const std::u16string& model)
{
    const std::vector<std::u16string> lines = LinesOf(model);
    std::vector<std::int64_t> expected;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (!Canonical(lines[i]))
            expected.push_back(std::int64_t(i));
    expected.push_back(std::int64_t(lines.size()) - 1);
    return expected;
}

// Appends the model's lines as Open does: points as numbers, the rest as Latin-1 lines.
void AppendAsOpened(TLineStore& store, const std::u16string& model)
{
    const std::vector<std::u16string> lines = LinesOf(model);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const QString line = QString::fromStdU16String(lines[i]);
        if (Canonical(lines[i]))
            store.AppendPointLine(line.section(u',', 0, 0).toInt(), line.section(u',', 1, 1).toInt());
        else
            store.AppendLine(line.toLatin1().toStdString());
    }
    store.Append(lines.back());
}

// A walk of neighbouring pixels from (x, y), as the tracers write it.
std::u16string Walk(std::mt19937& random, std::int32_t x, std::int32_t y, int lines)
{
    std::u16string text;
    std::uniform_int_distribution<int> step(-1, 1);
    for (int i = 0; i < lines; ++i) {
        text += PointLine(x, y);
        x += step(random);
        y += step(random);
    }
    return text;
}

} // namespace

void TestLineStore::exceptions_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("exception");
    QTest::addColumn<int>("after");
    QTest::newRow("at a group's first line") << 64 << "+5,3" << 10;
    QTest::newRow("at a group's last line") << 63 << "007,9" << 10;
    QTest::newRow("at the first line") << 0 << "-0,4" << 70;
    QTest::newRow("the last line before the open one") << 130 << "+5,3" << 0;
    QTest::newRow("left open at the end") << 65 << "007,9" << -1;
    QTest::newRow("two in a row") << 64 << "-0,4\n+0,0" << 64;
    QTest::newRow("beyond 16 bits") << 20 << "32768,1" << 20;
    QTest::newRow("empty") << 20 << "" << 20;
    QTest::newRow("Latin-1 above 0x7F") << 20 << "\u00e9,\u00ff" << 20;
}

// A line that is not a point sits among the codes as text: it and every point around it read
// back exactly, the points stay codes, and edits at and around it keep both.
void TestLineStore::exceptions()
{
    QFETCH(int, before);
    QFETCH(QString, exception);
    QFETCH(int, after);
    std::mt19937 random(7);
    std::u16string model = Walk(random, 100, 200, before) + exception.toStdU16String();
    if (after >= 0)
        model += u'\n' + Walk(random, 300, 50, after);
    for (const bool opened : { false, true }) {
        for (const std::uint32_t chunk : { 1u << 20, 40u }) {
            TLineStore store(chunk);
            std::u16string text = model;
            if (opened)
                AppendAsOpened(store, text);
            else
                store.Append(text);
            QCOMPARE(Mismatch(store, text), QString());
            if (chunk == 1u << 20)
                QCOMPARE(TextLines(store), ExpectedTextLines(text));
            const std::size_t at = std::size_t(LinesOf(text).size() > 1 ? store.LineStart(before) : 0);
            const std::size_t length = std::size_t(store.LineLength(before));
            // Made a point, broken again, joined to the line before, removed with its break, and
            // a new one before it.
            const struct
            {
                std::size_t from, to;
                std::u16string text;
            } edits[] = { { at, at + length, u"12,-3" }, { at, at + 1, u"+" }, { at ? at - 1 : 0, at, u"" },
                { at ? at - 1 : 0, std::min(text.size(), at + length), u"" },
                { at / 2, at / 2, u"\n-0,0\n" } };
            for (const auto& e : edits) {
                const std::size_t from = std::min(e.from, text.size());
                const std::size_t to = std::clamp(e.to, from, text.size());
                store.Replace(std::int64_t(from), std::int64_t(to), e.text);
                text.replace(from, to - from, e.text);
                QCOMPARE(Mismatch(store, text), QString());
                if (chunk == 1u << 20)
                    QCOMPARE(TextLines(store), ExpectedTextLines(text));
            }
        }
    }
}

void TestLineStore::runs_data()
{
    QTest::addColumn<QVector<QPoint>>("points");
    QVector<QPoint> breaks;
    for (int i = 0; i < 300; ++i)
        breaks << QPoint(i % 2 ? -(i * 97) % 30000 : i * 7, i % 3 ? i * 13 - 2000 : -i);
    QTest::newRow("a run break on every line") << breaks;
    QVector<QPoint> edges;
    for (const int corner : { 32767, -32768 })
        for (int i = 0; i < 70; ++i)
            edges << QPoint(corner, corner + (corner > 0 ? -i : i))
                  << QPoint(corner + (corner > 0 ? -1 : 1), corner);
    edges << QPoint(32767, -32768) << QPoint(-32768, 32767) << QPoint(32767, 32767) << QPoint(-32768, -32768)
          << QPoint(-32767, -32768) << QPoint(-32768, -32767) << QPoint(-32768, -32768);
    QTest::newRow("steps and jumps at the 16-bit limits") << edges;
    QVector<QPoint> widths { { 0, 0 } };
    for (const int d : { 2, -2, 7, 8, -8, -9, 31, 32, -32, -33, 127, 128, -128, -129, 511, 512, -512, -513,
             2047, 2048, -2048, -2049 }) {
        widths << QPoint(widths.back().x() + d, widths.back().y())
               << QPoint(widths.back().x(), widths.back().y() + d);
        widths << QPoint(widths.back().x() + d, widths.back().y() - d);
    }
    widths << QPoint(-30000, 30000) << QPoint(30000, -30000);
    QTest::newRow("jumps at every width's limits") << widths;
    QVector<QPoint> traced;
    std::mt19937 random(3);
    for (int run = 0; run < 4; ++run) {
        QPoint p(-80, -80);
        for (int i = 0; i < 570; ++i) {
            traced << p;
            p += QPoint(1, int(random() % 3) - 1);
        }
    }
    QTest::newRow("traced segments from one anchor") << traced;
    QTest::newRow("one point again and again") << QVector<QPoint>(200, QPoint(-3, 150));
}

// Runs of neighbouring pixels kept as steps and every break in them read back exactly, built as
// Open builds them and as text, then with lines removed inside the runs, so that the steps after
// start from another point.
void TestLineStore::runs()
{
    QFETCH(QVector<QPoint>, points);
    std::u16string model;
    for (const QPoint& p : points)
        model += PointLine(p.x(), p.y());
    for (const bool opened : { false, true }) {
        TLineStore store;
        if (opened) {
            for (const QPoint& p : points)
                store.AppendPointLine(p.x(), p.y());
        } else {
            store.Append(model);
        }
        std::u16string text = model;
        QCOMPARE(Mismatch(store, text), QString());
        QCOMPARE(TextLines(store), std::vector<std::int64_t> { store.LineCount() - 1 });
        std::mt19937 random(11);
        for (int edit = 0; edit < 6 && store.LineCount() > 2; ++edit) {
            const auto line = std::int64_t(random() % std::uint32_t(store.LineCount() - 1));
            const std::int64_t from = store.LineStart(line);
            const std::uint32_t length = store.LineLength(line) + 1;
            store.Replace(from, from + length, u"");
            text.erase(std::size_t(from), length);
        }
        QCOMPARE(Mismatch(store, text), QString());
        QCOMPARE(TextLines(store), std::vector<std::int64_t> { store.LineCount() - 1 });
    }
}

void TestLineStore::appendPoints_data()
{
    // Lines as Open reads them: points the program writes (in 32 bits), other lines as text.
    QTest::addColumn<QStringList>("lines");
    QStringList widths { "0,0" };
    QPoint at;
    for (const int d : { 1, -1, 2, -2, 7, 8, -8, -9, 31, 32, -32, -33, 127, 128, -128, -129, 511, 512, -512,
             -513, 2047, 2048, -2048, -2049, 30000 }) {
        for (const QPoint step : { QPoint(d, 0), QPoint(0, d), QPoint(d, -d) }) {
            at = QPoint(
                std::clamp(at.x() + step.x(), -32768, 32767), std::clamp(at.y() + step.y(), -32768, 32767));
            widths << QStringLiteral("%1,%2").arg(at.x()).arg(at.y());
        }
    }
    QTest::newRow("steps and jumps of every width, at their limits") << widths;
    QTest::newRow("the 16-bit corners") << QStringList { "32767,32767", "-32768,-32768", "32767,-32768",
        "-32768,32767", "-32767,-32768", "0,32767", "0,0" };
    QStringList wide;
    for (int i = 0; i < 150; ++i)
        wide << QStringLiteral("%1,%2").arg(i).arg(-i);
    wide[40] = "32768,1";
    wide[41] = "2,-32769";
    wide[90] = "70000,-70000";
    wide[91] = "-2147483648,2147483647";
    QTest::newRow("numbers beyond 16 bits in the middle of a block") << wide;
    QStringList mixed;
    std::mt19937 random(9);
    for (int i = 0; i < 700; ++i) {
        const int x = int(random() % 417);
        const int y = int(random() % 393);
        if (i % 97 == 50)
            mixed << QStringLiteral("+%1,%2").arg(x).arg(y) << QStringLiteral("00%1,%2").arg(x).arg(y);
        else if (i % 131 == 7)
            mixed << QStringLiteral("-0,%1").arg(y);
        else
            mixed << QStringLiteral("%1,%2").arg(x).arg(y);
    }
    QTest::newRow("random points with other lines among them") << mixed;
    QStringList traced;
    for (int i = 0; i < 600; ++i)
        traced << QStringLiteral("%1,%2").arg(-80 + i % 200).arg(-80 + (i % 200) * 3 / 4);
    QTest::newRow("traced runs with a break every 200 lines") << traced;
    // Where a block is measured a group of 32 lines at a time: a number beyond 16 bits at a
    // group's first and last lines, and at a block's.
    QStringList edges;
    for (int i = 0; i < 2100; ++i)
        edges << QStringLiteral("%1,%2").arg(i % 300).arg(i % 7);
    for (const int at : { 31, 32, 63, 96, 1023, 1024, 1025, 2047 })
        edges[at] = at % 2 ? QStringLiteral("-32769,5") : QStringLiteral("5,40000");
    QTest::newRow("numbers beyond 16 bits at the ends of groups and blocks") << edges;
    // Lines of 3 to 13 units in no order, so that a chunk's limit falls anywhere in a group.
    QStringList lengths;
    std::mt19937 pick(26);
    for (int i = 0; i < 3000; ++i) {
        const int x = std::array { 0, 7, -32768, 32767, -451 }[pick() % 5];
        const int y = std::array { 0, -9, 12345, -32768, 88 }[pick() % 5];
        lengths << QStringLiteral("%1,%2").arg(x).arg(y);
    }
    QTest::newRow("the longest and shortest points mixed up to a chunk's limit") << lengths;
}

// Points appended in blocks make the store that one point at a time makes: the same text, the same
// lines kept as text, in chunks of any size, with blocks that cross chunks' ends; and the store
// takes lines and edits after them as after the others, sealed too.
void TestLineStore::appendPoints()
{
    QFETCH(QStringList, lines);
    for (const std::uint32_t chunk : { 20u, 1000u, 1u << 20 }) {
        for (const std::size_t block : { std::size_t(1), std::size_t(7), std::size_t(1024) }) {
            TLineStore blocks(chunk);
            TLineStore single(chunk);
            std::u16string model;
            std::vector<std::int32_t> xy;
            const auto flush = [&] {
                for (std::size_t i = 0; i < xy.size(); i += 2 * block)
                    blocks.AppendPoints(xy.data() + i, std::min(block, (xy.size() - i) / 2));
                xy.clear();
            };
            for (const QString& line : lines) {
                bool xOk = false;
                bool yOk = false;
                const int x = line.section(u',', 0, 0).toInt(&xOk);
                const int y = line.section(u',', 1).toInt(&yOk);
                if (xOk && yOk && line == QStringLiteral("%1,%2").arg(x).arg(y)) {
                    xy.push_back(x);
                    xy.push_back(y);
                    single.AppendPointLine(x, y);
                } else {
                    flush();
                    blocks.AppendLine(line.toStdString());
                    single.AppendLine(line.toStdString());
                }
                model += line.toStdU16String() + u'\n';
            }
            flush();
            const QByteArray where = QStringLiteral("chunk %1, block %2").arg(chunk).arg(block).toUtf8();
            QVERIFY2(Mismatch(blocks, model).isEmpty(), where + ": " + Mismatch(blocks, model).toUtf8());
            QVERIFY2(TextLines(blocks) == TextLines(single), where);
            // The codes go on from where the blocks left them, their spare room given back or not.
            if (block == 7)
                blocks.Seal();
            blocks.AppendPointLine(5, 6);
            blocks.AppendPoints(std::vector<std::int32_t> { 6, 6, 300, -300 }.data(), 2);
            model += u"5,6\n6,6\n300,-300\n";
            const auto middle = std::int64_t(model.size() / 2);
            blocks.Replace(middle, middle + 1, u"\n");
            model.replace(std::size_t(middle), 1, u"\n");
            QVERIFY2(Mismatch(blocks, model).isEmpty(), where + ": " + Mismatch(blocks, model).toUtf8());
        }
    }
}

// Text lines pasted into the middle of a log of points turn its chunk into text once they are
// most of it; removed, the chunk keeps points as codes again.
void TestLineStore::tipsToTextAndBack()
{
    std::mt19937 random(5);
    std::u16string model = Walk(random, 10, 10, 100);
    TLineStore store;
    store.Append(model);
    const std::int64_t at = store.LineStart(50);
    const std::u16string few = QStringLiteral("text\n").repeated(30).toStdU16String();
    const std::u16string many = QStringLiteral("text\n").repeated(300).toStdU16String();
    const auto insert = [&](const std::u16string& lines) {
        store.Replace(at, at, lines);
        model.insert(std::size_t(at), lines);
        QCOMPARE(Mismatch(store, model), QString());
    };
    const auto remove = [&](std::size_t length) {
        store.Replace(at, at + std::int64_t(length), u"");
        model.erase(std::size_t(at), length);
        QCOMPARE(Mismatch(store, model), QString());
    };
    insert(few);
    QCOMPARE(TextLines(store), ExpectedTextLines(model));
    remove(few.size());
    QCOMPARE(TextLines(store), std::vector<std::int64_t> { 100 });
    insert(many);
    std::vector<std::int64_t> every(std::size_t(store.LineCount()));
    std::iota(every.begin(), every.end(), 0);
    QCOMPARE(TextLines(store), every);
    remove(many.size());
    QCOMPARE(TextLines(store), std::vector<std::int64_t> { 100 });
}

void TestLineStore::cutTextChunk_data()
{
    QTest::addColumn<QString>("kept");
    const auto repeat = [](const QString& lines, int times) { return lines.repeated(times); };
    // 64 text lines in 128: the 64th comes at line 127 or 128, just past or just short of half.
    QTest::newRow("alternating from a text line: stays text")
        << repeat(QStringLiteral("text\n5,5\n"), 64) + repeat(QStringLiteral("5,6\n"), 10);
    QTest::newRow("alternating from a point: points again")
        << repeat(QStringLiteral("5,5\ntext\n"), 64) + repeat(QStringLiteral("5,6\n"), 10);
    QTest::newRow("a panel's angles: stays text") << repeat(QStringLiteral("100.407711427223\n"), 200);
    QTest::newRow("points only: points again") << repeat(QStringLiteral("7,-8\n8,-8\n"), 100);
}

// A text chunk cut before its last line holds what the same lines appended afresh would: text
// where they tip a chunk to text, points where they do not.
void TestLineStore::cutTextChunk()
{
    QFETCH(QString, kept);
    const std::u16string before = kept.toStdU16String();
    const std::u16string removed = QStringLiteral("text\n").repeated(300).toStdU16String();
    const std::u16string after = u"1,2\n3,4";
    TLineStore store;
    store.Append(before + removed + after);
    // The 300 text lines have turned the chunk to text: every line is kept as text.
    QVERIFY(TextLines(store).size() > removed.size() / 5);
    store.Replace(std::int64_t(before.size()), std::int64_t(before.size() + removed.size()), u"");
    const std::u16string model = before + after;
    QCOMPARE(Mismatch(store, model), QString());
    TLineStore fresh;
    fresh.Append(model);
    QCOMPARE(TextLines(store), TextLines(fresh));
}

void TestLineStore::bytesPerLine_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("most");
    // A start every 32 lines (12 bytes) and 4 bits a step.
    QTest::newRow("traced segments, a break every 570 lines") << 0 << 0.9;
    // Jumps of up to 416 pixels: 24 bits at most.
    QTest::newRow("random points over the drawing area") << 1 << 3.3;
    // Seven units and a 32-bit start, and the last chunk's room to grow.
    QTest::newRow("text lines") << 2 << 11.4;
    QTest::newRow("points, one line in 1,000 not") << 3 << 3.4;
    // As Open appends them, in blocks to a store of their own, then joined: the room the last
    // chunk's codes were given for a whole chunk is not kept.
    QTest::newRow("random points appended in blocks") << 4 << 3.3;
}

void TestLineStore::bytesPerLine()
{
    QFETCH(int, kind);
    QFETCH(double, most);
    TLineStore store;
    std::mt19937 random(1);
    constexpr int lines = 1'000'000;
    std::vector<std::int32_t> xy;
    for (int i = 0; i < lines; ++i) {
        if (kind == 4) {
            xy.push_back(int(random() % 417));
            xy.push_back(int(random() % 393));
            if (xy.size() == 2048 || i + 1 == lines) {
                store.AppendPoints(xy.data(), xy.size() / 2);
                xy.clear();
            }
        } else if (kind == 0) {
            store.AppendPointLine(-80 + i % 570, -80 + (i % 570) * 380 / 570);
        } else if (kind == 2) {
            store.AppendLine("x=1,y=2");
        } else if (kind == 3 && i % 1000 == 999) {
            store.AppendLine("+5,3");
        } else {
            store.AppendPointLine(int(random() % 417), int(random() % 393));
        }
    }
    if (kind == 4) {
        TLineStore joined;
        joined.AppendLines(std::move(store));
        store = std::move(joined);
    }
    QCOMPARE(store.LineCount(), lines + 1);
    const double perLine = double(store.Bytes()) / lines;
    QVERIFY2(perLine <= most, qPrintable(QString::number(perLine)));
}

void TestLineStore::utf8Ranges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<unsigned>("chunk");
    QTest::newRow("points and exceptions")
        << QStringLiteral("1,2\n2,3\n+5,3\n\u00e9\u00ff,1\n-300,4\n-0,0\n") << (1u << 20);
    QTest::newRow("points in small chunks") << QStringLiteral("1,2\n2,3\n+5,3\n\u00e9,1\n-300,4\n9") << 8u;
    QTest::newRow("wide, with pairs and lone surrogates")
        << QString::fromUtf16(u"\U0001F600a\n\u4e2d\xDC00\n\xD800\n\u00e9\u0800\u07ff\n\U0001F600")
        << (1u << 20);
    QTest::newRow("wide in small chunks")
        << QString::fromUtf16(u"\U0001F600\n\U0001F600x\n\xDBFF\xDFFF\n1,2") << 4u;
    QTest::newRow("Latin-1 text") << QStringLiteral("caf\u00e9\n\u0080\u00bf\u00c0\nabc") << (1u << 20);
}

// Every range's UTF-8, as a client of the clipboard asks for it, is Qt's for the same units.
void TestLineStore::utf8Ranges()
{
    QFETCH(QString, text);
    QFETCH(unsigned, chunk);
    TLineStore store(chunk);
    store.Append(text.toStdU16String());
    for (qsizetype from = 0; from <= text.size(); ++from) {
        for (qsizetype to = from; to <= text.size(); ++to) {
            const QByteArray expected = text.mid(from, to - from).toUtf8();
            QByteArray bytes(qsizetype(store.Utf8Size(from, to)), '\0');
            const std::size_t written = store.CopyUtf8(from, to, bytes.data());
            if (bytes != expected || written != std::size_t(expected.size()))
                QFAIL(qPrintable(
                    QStringLiteral("[%1, %2): %3, not %4")
                        .arg(from)
                        .arg(to)
                        .arg(QString::fromLatin1(bytes.toHex()), QString::fromLatin1(expected.toHex()))));
        }
    }
}

void TestLineStore::utf8PointCodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<unsigned>("chunk");
    const auto points = [](std::int32_t x, std::int32_t y, const std::vector<std::pair<int, int>>& moves) {
        QString text;
        for (const auto& [dx, dy] : moves) {
            x += dx;
            y += dy;
            text += QStringLiteral("%1,%2\n").arg(x).arg(y);
        }
        return text;
    };
    std::vector<std::pair<int, int>> steps;
    for (int round = 0; round < 3; ++round)
        for (int c = 0; c < 9; ++c)
            steps.emplace_back(c / 3 - 1, c % 3 - 1);
    QTest::newRow("steps to every neighbour and none") << points(100, -3, steps) << (1u << 20);
    std::vector<std::pair<int, int>> jumps;
    for (const int d : { 7, -8, 31, -32, 127, -128, 511, -512, 2047, -2048 }) {
        jumps.emplace_back(d, 0);
        jumps.emplace_back(0, d);
        jumps.emplace_back(-d / 2, d);
    }
    QTest::newRow("jumps of every width, both signs") << points(0, 0, jumps) << (1u << 20);
    QTest::newRow("absolute points") << points(0, 0,
        { { 32767, -32768 }, { -65535, 65535 }, { 35768, -29767 }, { 2049, 0 }, { 0, -2049 }, { 1, 1 } })
                                     << (1u << 20);
    QString lengths;
    for (const int x :
        { 0, 7, -7, 42, -42, 999, -999, 1000, 9999, -9999, 10000, -10000, 12345, 32767, -32768 })
        for (const int y : { 0, -1, 10, 100, -1000, 10000, -32768 })
            lengths += QStringLiteral("%1,%2\n").arg(x).arg(y);
    QTest::newRow("numbers of every length") << lengths << (1u << 20);
    QTest::newRow("numbers of every length, small chunks") << lengths << 61u;
    QTest::newRow("other lines among the points") << QStringLiteral(
        "1,2\n+5,3\n3,4\n-10000,-10000\n007,9\n-0,4\ncaf\u00e9,1\n5,6\n\n7,8\n\u00ff\u00ff\n9,10\n11,12\n")
                                                  << (1u << 20);
    QTest::newRow("a point the last line") << points(-500, 500, jumps).chopped(1) << 90u;
    QTest::newRow("a wide chunk among point chunks")
        << points(3, 3, steps) + QStringLiteral("\u4e2d\U0001F600,1\n") + points(3, 3, jumps) << 200u;
}

// Point lines written straight from their codes, in stretches starting and ending anywhere, are
// Qt's UTF-8 of the same text, and nothing is written past the stretch's bytes.
void TestLineStore::utf8PointCodes()
{
    QFETCH(QString, text);
    QFETCH(unsigned, chunk);
    TLineStore store(chunk);
    store.Append(text.toStdU16String());
    QCOMPARE(QString::fromStdU16String(store.Text(0, store.Size())), text);
    constexpr qsizetype kGuard = 8;
    // Every stretch up to a few lines long or ending near the text's end, every fifth of the rest.
    for (qsizetype from = 0; from <= text.size(); ++from) {
        for (qsizetype to = from; to <= text.size(); to += to - from < 48 || text.size() - to < 24 ? 1 : 5) {
            const QByteArray expected = text.mid(from, to - from).toUtf8();
            const auto size = qsizetype(store.Utf8Size(from, to));
            QByteArray bytes(size + kGuard, '\x7f');
            const std::size_t written = store.CopyUtf8(from, to, bytes.data());
            if (bytes.first(size) != expected || written != std::size_t(expected.size())
                || bytes.sliced(size) != QByteArray(kGuard, '\x7f'))
                QFAIL(qPrintable(
                    QStringLiteral("[%1, %2): %3, not %4")
                        .arg(from)
                        .arg(to)
                        .arg(QString::fromLatin1(bytes.toHex()), QString::fromLatin1(expected.toHex()))));
        }
    }
}

void TestLineStore::wrapIndex()
{
    TWrapIndex index;
    // Ten lines; line 2 shows in three rows, line 5 in two.
    index.Reset({ { 2, { 4, 8 } }, { 5, { 3 } } });
    // A line with n breaks shows in n + 1 rows, so ten lines with two breaks and one give 10 + 2 +
    // 1 = 13. The index is told of the wrapped lines alone, so the caller supplies the number of
    // lines.
    QCOMPARE(index.RowCount(10), 13);
    const struct
    {
        // Start and end are offsets within the line, not the text. The last row of a line ends at
        // kLineEnd instead of a number, as the index was given no line lengths.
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

// Runs without an application object, as neither the store nor the index is given a window or an
// event loop to work with.
QTEST_APPLESS_MAIN(TestLineStore)
#include "tst_linestore.moc"
