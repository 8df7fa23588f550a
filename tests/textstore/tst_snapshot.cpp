// Snapshots of the line store: what they hold whatever the store does afterwards, what they cost
// it (the chunks an edit copies), and their text as UTF-16 and as UTF-8, the latter against Qt's.
#include "textstore/LineStore.h"

#include <QtTest>
#include <algorithm>
#include <memory>
#include <random>
#include <string>

using namespace twolink;

namespace {

constexpr std::uint32_t kChunk = 64;

// Lines of each kind a chunk keeps, each kind filling a few chunks: points, Latin-1 with high
// bytes, wide letters with surrogate pairs.
std::u16string MixedText()
{
    std::u16string text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("%1,%2\n").arg(i * 37 - 900).arg(i % 7).toStdU16String();
    for (int i = 0; i < 40; ++i)
        text += u"caf\u00E9 \u00FF" + std::u16string(std::size_t(i % 5), u'x') + u"\n";
    for (int i = 0; i < 40; ++i)
        text += u"\u03A9\U0001F600 " + std::u16string(std::size_t(i % 3), u'\u4E2D') + u"\n";
    text += u"last";
    return text;
}

// The store as the program builds a log: points and lines appended, then wide ones typed.
TLineStore StoreOf(const std::u16string& text, std::uint32_t chunk = kChunk)
{
    TLineStore store(chunk);
    store.Append(text);
    return store;
}

std::u16string SnapshotText(const TLineStore::TSnapshot& snapshot)
{
    std::u16string text(std::size_t(snapshot.Size()), u'\0');
    snapshot.Copy(0, snapshot.Size(), text.data());
    return text;
}

QByteArray SnapshotUtf8(const TLineStore::TSnapshot& snapshot)
{
    QByteArray bytes;
    snapshot.WriteUtf8([&bytes](std::size_t size) {
        bytes = QByteArray(qsizetype(size), '\x01');
        return bytes.data();
    });
    return bytes;
}

} // namespace

class TestSnapshot : public QObject
{
    Q_OBJECT

private slots:
    // An edit after a snapshot copies only the chunks it changes; the snapshot keeps the text it
    // was taken of and the store has the edited one.
    void editCopiesOnlyTouchedChunks_data()
    {
        QTest::addColumn<qint64>("snapFrom");
        QTest::addColumn<qint64>("snapTo"); // -1: the end
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("copied"); // chunks the edit takes from the snapshot's share

        const QString key = QStringLiteral("k");
        QTest::newRow("key in a point chunk") << 0LL << -1LL << 100LL << 100LL << key << 1;
        QTest::newRow("key in a Latin-1 chunk") << 0LL << -1LL << 700LL << 700LL << key << 1;
        QTest::newRow("wide key in a wide chunk")
            << 0LL << -1LL << 900LL << 900LL << QStringLiteral("\u05D0") << 1;
        QTest::newRow("line break typed") << 0LL << -1LL << 300LL << 300LL << QStringLiteral("\n") << 1;
        QTest::newRow("appended at the end") << 0LL << -1LL << -1LL << -1LL << QStringLiteral("\n1,2") << 1;
        QTest::newRow("deleted across two chunks") << 0LL << -1LL << 150LL << 200LL << QString() << 2;
        QTest::newRow("before the snapshot") << 600LL << 900LL << 10LL << 12LL << key << 0;
        QTest::newRow("after the snapshot") << 0LL << 200LL << 950LL << 951LL << QString() << 0;
    }
    void editCopiesOnlyTouchedChunks()
    {
        QFETCH(qint64, snapFrom);
        QFETCH(qint64, snapTo);
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QFETCH(QString, text);
        QFETCH(int, copied);
        std::u16string model = MixedText();
        TLineStore store = StoreOf(model);
        const auto size = std::int64_t(model.size());
        snapTo = snapTo < 0 ? size : snapTo;
        from = from < 0 ? size : from;
        to = to < 0 ? size : to;
        QCOMPARE(store.SharedChunks(), std::size_t(0));

        const TLineStore::TSnapshot snapshot = store.Snapshot(snapFrom, snapTo);
        const std::size_t shared = store.SharedChunks();
        QVERIFY(shared >= 3);
        const std::size_t alone = snapshot.Bytes();

        store.Replace(from, to, text.toStdU16String());
        model.replace(std::size_t(from), std::size_t(to - from), text.toStdU16String());
        QCOMPARE(store.SharedChunks(), shared - std::size_t(copied));
        QCOMPARE(store.Text(0, store.Size()), model);
        QCOMPARE(SnapshotText(snapshot),
            MixedText().substr(std::size_t(snapFrom), std::size_t(snapTo - snapFrom)));
        // What the store let go of, the snapshot alone now keeps.
        QCOMPARE(snapshot.Bytes() > alone, copied > 0);
    }

    // Whatever becomes of the store, every snapshot keeps its text, and the store its own.
    void outlivesTheStore_data()
    {
        QTest::addColumn<int>("fate");
        QTest::newRow("cleared") << 0;
        QTest::newRow("text set anew") << 1;
        QTest::newRow("destroyed") << 2;
        QTest::newRow("joined to another") << 3;
    }
    void outlivesTheStore()
    {
        QFETCH(int, fate);
        const std::u16string model = MixedText();
        auto store = std::make_unique<TLineStore>(StoreOf(model));
        const TLineStore::TSnapshot whole = store->Snapshot(0, store->Size());
        const TLineStore::TSnapshot part = store->Snapshot(5, 900);
        TLineStore::TSnapshot copy = whole;
        switch (fate) {
        case 0:
            store->Clear();
            break;
        case 1:
            store->Replace(0, store->Size(), u"other\ntext");
            break;
        case 2:
            store.reset();
            break;
        case 3: {
            TLineStore joined(kChunk);
            joined.Append(u"1,1\n");
            joined.AppendLines(std::move(*store));
            joined.Replace(10, 400, u"");
            QCOMPARE(joined.Text(0, joined.Size()), u"1,1\n" + model.substr(0, 6) + model.substr(396));
            break;
        }
        }
        QCOMPARE(SnapshotText(whole), model);
        QCOMPARE(SnapshotText(part), model.substr(5, 895));
        QCOMPARE(SnapshotText(copy), model);
        if (fate == 1)
            QCOMPARE(store->Text(0, store->Size()), u"other\ntext");
    }

    // A change the store makes on its own, to a chunk no edit touches: two small neighbours
    // joined, or a point pushed onto the last chunk, copies the chunk a snapshot holds first.
    void ownChangesCopyFirst_data()
    {
        QTest::addColumn<QString>("line"); // 8 units: a chunk of 64 takes 8 lines
        QTest::addColumn<bool>("join"); // else a point appended
        QTest::newRow("text chunks joined") << QStringLiteral("abcdefgh") << true;
        QTest::newRow("point chunks joined") << QStringLiteral("1000,200") << true;
        QTest::newRow("point pushed onto the last chunk") << QStringLiteral("1000,200") << false;
    }
    void ownChangesCopyFirst()
    {
        QFETCH(QString, line);
        QFETCH(bool, join);
        std::u16string model;
        // 36 lines: the last chunk half full, in the snapshot.
        for (int i = 0; i < 36; ++i)
            model += line.toStdU16String() + u"\n";
        TLineStore store = StoreOf(model);
        const auto cut = [&](std::int64_t from, std::int64_t to) {
            store.Replace(from, to, u"");
            model.erase(std::size_t(from), std::size_t(to - from));
        };
        // Chunk 1 (units [72, 144)) cut to 2 units of its first line, its last break kept.
        cut(74, 143);
        const std::u16string taken = model;
        const TLineStore::TSnapshot snapshot = store.Snapshot(0, store.Size());
        const std::size_t shared = store.SharedChunks();
        if (join) {
            // Chunk 2, now at 75, cut the same way: too small beside chunk 1, which takes it.
            cut(77, 146);
            QCOMPARE(store.SharedChunks(), shared - 2);
        } else {
            store.AppendPointLine(-7, 3);
            model += u"-7,3\n";
            QCOMPARE(store.SharedChunks(), shared - 1);
        }
        QCOMPARE(store.Text(0, store.Size()), model);
        QCOMPARE(SnapshotText(snapshot), taken);
        QCOMPARE(SnapshotUtf8(snapshot), QString::fromStdU16String(taken).toUtf8());
    }

    // Any stretch of a text, as units and as UTF-8, byte for byte as QString::toUtf8 makes it
    // from the same units: lone surrogates, a pair cut at the stretch's edge, high Latin-1 bytes,
    // empty lines and stretches ending at a chunk's edge or in its line break.
    void stretches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("chunk");
        QTest::newRow("mixed kinds") << QString::fromStdU16String(MixedText()) << int(kChunk);
        QTest::newRow("points, one line a chunk") << QStringLiteral("1,2\n-3,4\n\n5,-6\n7,8") << 1;
        QTest::newRow("lone and cut surrogates") << QString::fromStdU16String(
            std::u16string(u"a\xD800"
                           u"b\n\xDC00\xD83D\xDE00\xDE00\n\xD83D")
            + u"\n\U0001F600x") << 4;
        QTest::newRow("points, an open Latin-1 last line")
            << QStringLiteral("1,2\n-3,4\n5,6\ncaf\u00E9\u00FF!") << 64;
        QTest::newRow("Latin-1 high bytes") << QStringLiteral("\u0080\u00FF\n\u00E9t\u00E9\n\n\u007F") << 3;
        QTest::newRow("points with other lines among them")
            << QStringLiteral("1,2\n+5,3\n007,9\ncaf\u00E9\n-0,4\n\u00FF\u00E0\n4,4\n9,9") << 1024;
        QTest::newRow("one wide chunk") << QStringLiteral("\u4E2D\u6587\n\u0800\u07FF\uFFFF") << 1024;
    }
    void stretches()
    {
        QFETCH(QString, text);
        QFETCH(int, chunk);
        const std::u16string model = text.toStdU16String();
        const TLineStore store = StoreOf(model, std::uint32_t(chunk));
        const auto size = std::int64_t(model.size());
        for (std::int64_t from = 0; from < size; from += from < 40 ? 1 : 17)
            for (std::int64_t to = from; to <= size; to += to < 40 ? 1 : 13) {
                const TLineStore::TSnapshot snapshot = store.Snapshot(from, to);
                const std::u16string expected = model.substr(std::size_t(from), std::size_t(to - from));
                QCOMPARE(snapshot.Size(), to - from);
                if (SnapshotText(snapshot) != expected
                    || SnapshotUtf8(snapshot) != QString::fromStdU16String(expected).toUtf8())
                    QFAIL(qPrintable(QStringLiteral("units [%1, %2)").arg(from).arg(to)));
                // A part of the stretch, from inside it.
                if (to - from >= 2) {
                    std::u16string middle(std::size_t(to - from - 2), u'\0');
                    snapshot.Copy(1, to - from - 1, middle.data());
                    QCOMPARE(middle, expected.substr(1, expected.size() - 2));
                }
            }
    }

    // A stretch long enough to be written by several threads, a piece a chunk, each piece's bytes
    // where the pieces before it end.
    void longStretch()
    {
        std::u16string model;
        std::mt19937 random(26);
        while (model.size() < (std::size_t(3) << 20)) {
            switch (random() % 4) {
            case 0:
                model += QStringLiteral("%1,%2\n")
                             .arg(int(random() % 2000) - 1000)
                             .arg(int(random() % 99))
                             .toStdU16String();
                break;
            case 1:
                model += u"\u00E9\u00E8 plain\n";
                break;
            case 2:
                model += u"\U0001F600\u4E2D\n";
                break;
            case 3:
                model += u"\n";
                break;
            }
        }
        const TLineStore store = StoreOf(model, 1u << 16);
        const auto from = std::int64_t(random() % 1000);
        const auto to = std::int64_t(model.size()) - std::int64_t(random() % 1000);
        const TLineStore::TSnapshot snapshot = store.Snapshot(from, to);
        const std::u16string expected = model.substr(std::size_t(from), std::size_t(to - from));
        QVERIFY(SnapshotUtf8(snapshot) == QString::fromStdU16String(expected).toUtf8());
        QVERIFY(SnapshotText(snapshot) == expected);
    }

    // A long log of points of every code kind, written by several threads straight from the
    // codes: each thread's pieces end where the next one's begin.
    void longPointStretch()
    {
        std::u16string model;
        std::mt19937 random(2026);
        int x = 0;
        int y = 0;
        while (model.size() < (std::size_t(3) << 20)) {
            const unsigned kind = random() % 16;
            if (kind < 8) {
                x += int(random() % 3) - 1;
                y += int(random() % 3) - 1;
            } else if (kind < 14) {
                const int reach = 1 << (2 * (kind - 8) + 2);
                x += int(random() % unsigned(2 * reach)) - reach;
                y += int(random() % unsigned(2 * reach)) - reach;
            } else if (kind == 14) {
                x = int(random() % 65536) - 32768;
                y = int(random() % 65536) - 32768;
            } else {
                model += random() % 2 ? u"+5,3\n" : u"\u00E9,-0\n";
                continue;
            }
            x = std::clamp(x, -32768, 32767);
            y = std::clamp(y, -32768, 32767);
            model += QStringLiteral("%1,%2\n").arg(x).arg(y).toStdU16String();
        }
        model += u"-32768,-32768";
        const TLineStore store = StoreOf(model, 1u << 16);
        const auto size = std::int64_t(model.size());
        for (const auto& [from, to] :
            { std::pair<std::int64_t, std::int64_t> { 0, size }, { 5, size - 3 } }) {
            const TLineStore::TSnapshot snapshot = store.Snapshot(from, to);
            const std::u16string expected = model.substr(std::size_t(from), std::size_t(to - from));
            QVERIFY(SnapshotUtf8(snapshot) == QString::fromStdU16String(expected).toUtf8());
        }
    }
};

QTEST_GUILESS_MAIN(TestSnapshot)
#include "tst_snapshot.moc"
