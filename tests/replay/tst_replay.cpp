/*
 * Feeds point logs to ReplayPath and checks the rows the arm writes and the pauses taken. Each
 * test run builds a fresh fixture, fills memo3 with literal text or by tracing an arc, then
 * replays it with a recording wait. The wait's hook samples memo1 as each pause begins, so the
 * order of moves and pauses is checked along with the final rows.
 */
#include "replay/Replay.h"
#include "support/CanvasPanels.h"
#include "support/Panel.h"
#include "support/Waits.h"
#include "tracing_view/Tracers.h"

#include <QtTest>
#include <vector>

using namespace twolink;
using twolink::testing::TRecordingWait;

namespace {

struct TReplayFixture : testing::TCanvasPanels
{
    TRecordingWait wait;
    // How many link-1 lines there were as each pause began.
    std::vector<int> linesAtPause;
    TReplayFixture()
    {
        // The hook holds this, so a copied or moved fixture would still record into the old one.
        wait.OnPause = [this] { linesAtPause.push_back(memo1.LineCount()); };
    }
    bool Replay() { return ReplayPath(memo3, arm, wait); }
};

} // namespace

class TestReplay : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs this with replay() by the _data suffix; replay() then runs once per row.
    void replay_data();
    void replay();
    void replayOfTheArcLog();
    void replayStopsWhenWaitIsCut();
};

void TestReplay::replay_data()
{
    QTest::addColumn<QString>("log");
    QTest::addColumn<QStringList>("memo1");
    // One entry per log line, blank and malformed ones included, so its size is also the expected
    // number of pauses.
    QTest::addColumn<std::vector<int>>("linesAtPause");
    QTest::newRow("empty log: no pause") << "" << QStringList {} << std::vector<int> {};
    // Counts 1, 2 show that each move writes its row before its pause; pausing first would give 0,
    // 1.
    QTest::newRow("two points, a pause after each")
        << "300,200\n250,120\n"
        << QStringList { "40.9717363803319", "100.407711427223" } << std::vector<int> { 1, 2 };
    QTest::newRow("unreachable point still pauses") << "400,200\n"
                                                    << QStringList {} << std::vector<int> { 0 };
    QTest::newRow("negative coordinate converts, out of reach")
        << "-3,150\n300,200\n"
        << QStringList { "40.9717363803319" } << std::vector<int> { 0, 1 };
    // Typed text is no point: it moves nothing, and keeps its pause.
    QTest::newRow("malformed lines are skipped")
        << "abc\n300,200,1\n300\n,\n 300,200\n300,200x\n99999999999,200\n\n300,200\n"
        << QStringList { "40.9717363803319" } << std::vector<int> { 0, 0, 0, 0, 0, 0, 0, 0, 1 };
    QTest::newRow("repeated point is moved to again")
        << "300,200\n300,200\n"
        << QStringList { "40.9717363803319", "40.9717363803319" } << std::vector<int> { 1, 2 };
}

void TestReplay::replay()
{
    QFETCH(QString, log);
    QFETCH(QStringList, memo1);
    QFETCH(std::vector<int>, linesAtPause);
    TReplayFixture f;
    f.memo3.AddLines(log);
    const QStringList logged = f.LogLines();
    QVERIFY(f.Replay());
    QCOMPARE(f.linesAtPause, linesAtPause);
    QCOMPARE(f.wait.Pauses, std::vector<int>(linesAtPause.size(), 500));
    // A failed QCOMPARE returns from the test, so the loop below never asks for a row that is
    // missing.
    QCOMPARE(f.memo1.LineCount(), memo1.size());
    for (int i = 0; i < memo1.size(); ++i)
        QCOMPARE(f.memo1.Line(i), memo1[i]);
    QCOMPARE(f.memo2.LineCount(), memo1.size());
    QCOMPARE(f.memo4.LineCount(), memo1.size());
    // The replay reads the log and leaves it alone.
    QCOMPARE(f.LogLines(), logged);
}

void TestReplay::replayOfTheArcLog()
{
    TReplayFixture f;
    TraceArc(f.trace, { 300, 180 }, 60, 30, 135, TDir::Up, clRed);
    QVERIFY(f.Replay());
    QCOMPARE(f.wait.Pauses.size(), std::size_t(105));
    QCOMPARE(f.memo1.LineCount(), 105);
    QCOMPARE(f.memo2.LineCount(), 105);
    QCOMPARE(f.memo4.LineCount(), 105);
    // The repeated pixel (347,143) is moved to twice in a row: the same angles twice.
    int repeats = 0;
    for (int i = 1; i < 105; ++i)
        repeats += f.memo3.Line(i) == f.memo3.Line(i - 1) && f.memo1.Line(i) == f.memo1.Line(i - 1);
    QCOMPARE(repeats, 4);
}

void TestReplay::replayStopsWhenWaitIsCut()
{
    TReplayFixture f;
    f.memo3.AddLines(QStringLiteral("300,200\n250,120\n150,250\n"));
    // With no pause allowed, the first one fails after its point is moved to: one row, one
    // recorded pause, and the other two points are not reached.
    f.wait.Allowed = 0;
    QVERIFY(!f.Replay());
    QCOMPARE(f.wait.Pauses.size(), std::size_t(1));
    QCOMPARE(f.memo1.LineCount(), 1);
}

QTEST_MAIN(TestReplay)
#include "tst_replay.moc"
