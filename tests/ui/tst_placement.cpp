// Runs on an offscreen screen of 1366 x 768 (small-screen.json).
#include "ui/Placement.h"
#include "ui/Unit1.h"

#include <QScreen>
#include <QtTest>

using namespace twolink;

namespace {

// The frame's right edge is at 293 + 943 = 1236 and its bottom at 397 + 464 = 861, so a 1366 x 768
// screen is wide enough for it but 93 pixels too short.
constexpr QRect kDesigned { 293, 397, 943, 464 };

} // namespace

class TestPlacement : public QObject
{
    Q_OBJECT
private slots:
    void placeInside_data();
    void placeInside();
    void firstShowPlacesTheWindow();
    void laterShowsKeepTheUsersPlace();
};

// Each axis is settled by itself, and the size never changes. A frame that sticks out is moved
// back just far enough: 1024 - 943 = 81 across, 768 - 464 = 304 down. Where the area is smaller
// than the frame, the area's left or top edge wins, so the window's top left corner stays in
// reach.
void TestPlacement::placeInside_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("placed");
    QTest::newRow("fits at its place: unchanged") << QRect(0, 0, 1920, 1080) << kDesigned;
    QTest::newRow("fits exactly") << QRect(293, 397, 943, 464) << kDesigned;
    QTest::newRow("1366x768: moved up only") << QRect(0, 0, 1366, 768) << QRect(293, 304, 943, 464);
    QTest::newRow("1366x768 less a 32-pixel top panel")
        << QRect(0, 32, 1366, 736) << QRect(293, 304, 943, 464);
    QTest::newRow("1366x768 less a 40-pixel bottom panel")
        << QRect(0, 0, 1366, 728) << QRect(293, 264, 943, 464);
    QTest::newRow("1024x768: moved left and up") << QRect(0, 0, 1024, 768) << QRect(81, 304, 943, 464);
    QTest::newRow("1920x1080 at scale 2 (960x540)") << QRect(0, 0, 960, 540) << QRect(17, 76, 943, 464);
    QTest::newRow("1366x768 at scale 2 (683x384): at the corner")
        << QRect(0, 0, 683, 384) << QRect(0, 0, 943, 464);
    QTest::newRow("wider only: flush left, moved up") << QRect(0, 0, 800, 600) << QRect(0, 136, 943, 464);
    QTest::newRow("taller only: flush top, moved left") << QRect(0, 0, 1024, 400) << QRect(81, 0, 943, 464);
    QTest::newRow("larger, area not at the origin: its corner")
        << QRect(100, 50, 640, 400) << QRect(100, 50, 943, 464);
    QTest::newRow("area right of and below the place: moved into it")
        << QRect(1366, 900, 1920, 1080) << QRect(1366, 900, 943, 464);
}

void TestPlacement::placeInside()
{
    QFETCH(QRect, available);
    QFETCH(QRect, placed);
    QCOMPARE(PlaceInside(kDesigned, available), placed);
}

void TestPlacement::firstShowPlacesTheWindow()
{
    // The places expected below hold on a screen of this size only.
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1366, 768));
    TForm1 form;
    // Construction leaves the form at its designed place; the move on to the screen comes with the
    // first show.
    QCOMPARE(form.pos(), kDesigned.topLeft());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.frameGeometry().topLeft(), QPoint(293, 304));
    // The button row is on screen.
    QVERIFY(QRect(0, 0, 1366, 768).contains(form.frameGeometry()));
    QCOMPARE(form.size(), QSize(927, 425));
}

void TestPlacement::laterShowsKeepTheUsersPlace()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The window now hangs over the bottom edge, since 700 + 425 is more than 768. Placing it
    // again on the second show would pull it up, so an unchanged position proves that only the
    // first show places it.
    form.move(10, 700);
    form.hide();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.pos(), QPoint(10, 700));
}

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
