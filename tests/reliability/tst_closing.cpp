#include "support/Panel.h"
#include "support/Window.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace twolink;
using namespace twolink::testing;

namespace {

// How soon after the window closes (or the application is told to quit) the command under way
// and the event loop must have returned: well within the second a user waits.
constexpr qint64 kPromptMs = 500;
// Ends a run that does not end by itself, so that a hang fails instead of stalling the suite.
constexpr int kWatchdogMs = 10000;

enum class TMoment { ArcReplay, HeldClick, LineReplay, Circle, Drag, AfterClear };
enum class TEnding { Close, Quit };

} // namespace

Q_DECLARE_METATYPE(TMoment)
Q_DECLARE_METATYPE(TEnding)

class TestClosing : public QObject
{
    Q_OBJECT
private slots:
    void endAtAnyMoment_data();
    void endAtAnyMoment();
};

void TestClosing::endAtAnyMoment_data()
{
    QTest::addColumn<TMoment>("moment");
    QTest::addColumn<TEnding>("ending");
    QTest::addColumn<int>("afterMs");
    // 300 ms: the replays are on their first point, the circle on its 15th step of 57.
    QTest::newRow("close during the arc replay") << TMoment::ArcReplay << TEnding::Close << 300;
    QTest::newRow("close as the first pause ends") << TMoment::ArcReplay << TEnding::Close << 500;
    QTest::newRow("close after a click held during the replay")
        << TMoment::HeldClick << TEnding::Close << 300;
    QTest::newRow("close during the line replay") << TMoment::LineReplay << TEnding::Close << 300;
    QTest::newRow("close during the circle") << TMoment::Circle << TEnding::Close << 300;
    QTest::newRow("close during a drag") << TMoment::Drag << TEnding::Close << 0;
    QTest::newRow("close right after Clear") << TMoment::AfterClear << TEnding::Close << 0;
    QTest::newRow("quit during the arc replay") << TMoment::ArcReplay << TEnding::Quit << 300;
    QTest::newRow("quit during the circle") << TMoment::Circle << TEnding::Quit << 300;
}

// Runs the application's event loop as the program does, starts a command from it, and ends the
// program while the command is under way: the real wait must give way at once.
void TestClosing::endAtAnyMoment()
{
    QFETCH(TMoment, moment);
    QFETCH(TEnding, ending);
    QFETCH(int, afterMs);

    auto form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    TForm1& f = *form;
    if (moment == TMoment::LineReplay) {
        SendPointer(
            f, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier, 100, 100);
        SendPointer(f, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier, 150, 110);
        SendPointer(
            f, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier, 150, 110);
    }

    QElapsedTimer clock;
    qint64 endedAt = -1;
    qint64 returnedAt = -1;
    QTimer::singleShot(0, &f, [&] {
        switch (moment) {
        case TMoment::ArcReplay:
        case TMoment::HeldClick:
            QTest::mouseClick(f.Button3, Qt::LeftButton);
            break;
        case TMoment::LineReplay:
            QTest::mouseClick(f.Button2, Qt::LeftButton);
            break;
        case TMoment::Circle:
            QTest::mouseClick(f.Button4, Qt::LeftButton);
            break;
        case TMoment::Drag:
            SendPointer(
                f, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier, 100, 100);
            SendPointer(f, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier, 104, 102);
            break;
        case TMoment::AfterClear:
            SendPointer(
                f, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, 250, 120);
            QTest::mouseClick(f.Button1, Qt::LeftButton);
            break;
        }
        returnedAt = clock.elapsed();
    });
    int movesAtEnd = -1;
    if (moment == TMoment::HeldClick) {
        // A click through the window system while the replay pauses: it must wait for the
        // replay, not start a second one inside it.
        QTimer::singleShot(100, &f, [&] {
            const QPoint centre = f.Button3->mapTo(&f, f.Button3->rect().center());
            QTest::mouseClick(f.windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
        });
    }
    QTimer::singleShot(afterMs, &f, [&] {
        endedAt = clock.elapsed();
        movesAtEnd = f.Memo1->LineCount();
        if (ending == TEnding::Quit) {
            QCoreApplication::exit(0);
            return;
        }
        f.close();
        if (moment == TMoment::Drag) {
            // Pointer events the window system had queued before the close.
            SendPointer(f, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier, -300, 500);
            SendPointer(
                f, QEvent::MouseButtonRelease, Qt::RightButton, Qt::LeftButton, Qt::ControlModifier, 0, 0);
        }
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(kWatchdogMs);

    clock.start();
    const int status = QApplication::exec();
    const qint64 finishedAt = clock.elapsed();
    watchdog.stop();

    QCOMPARE(status, 0);
    QVERIFY(endedAt >= 0);
    QVERIFY(returnedAt >= 0);
    QVERIFY2(finishedAt - endedAt < kPromptMs,
        qPrintable(QStringLiteral("ran on for %1 ms after the end").arg(finishedAt - endedAt)));
    QVERIFY(!f.Busy());
    // Nothing the panels held is lost, and a cut replay sets no caption.
    QCOMPARE(f.windowTitle(), QStringLiteral("Form1"));
    const int moves = f.Memo1->LineCount();
    QCOMPARE(f.Memo2->LineCount(), moves);
    QCOMPARE(f.Memo4->LineCount(), moves);
    switch (moment) {
    case TMoment::ArcReplay:
        QCOMPARE(f.Memo3->LineCount(), 105);
        QVERIFY(moves >= 1 && moves < 105);
        break;
    case TMoment::HeldClick:
        // Only the first replay's first point when the window closed, and nothing after: the held
        // click went with the window.
        QCOMPARE(movesAtEnd, 1);
        QCOMPARE(f.Memo3->LineCount(), 105);
        QCOMPARE(moves, movesAtEnd);
        break;
    case TMoment::LineReplay:
        QCOMPARE(f.Memo3->LineCount(), 50);
        QVERIFY(moves >= 1 && moves < 50);
        break;
    case TMoment::Circle:
        // The last of the 57 steps was never drawn.
        QVERIFY(f.PaintBox1->Canvas().Pixel(257, 144) != clLime);
        break;
    case TMoment::Drag:
        // The queued move retraced the band and moved it 400 pixels on; the release ended it.
        QCOMPARE(
            PanelLines(*f.Memo3).mid(0, 4), (QStringList { "100,100", "101,100", "102,101", "103,102" }));
        QCOMPARE(f.Memo3->LineCount(), 4 + 4 + 400 + 400);
        QCOMPARE(f.BandActive(), 0);
        break;
    case TMoment::AfterClear:
        QCOMPARE(moves, 0);
        QCOMPARE(f.Memo3->LineCount(), 0);
        break;
    }

    // Destroyed with whatever it still had pending; nothing posted for it may reach it after.
    form.reset();
    QCoreApplication::processEvents();
}

QTEST_MAIN(TestClosing)
#include "tst_closing.moc"
