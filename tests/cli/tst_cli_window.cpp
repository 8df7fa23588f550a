// The command line against the window's own routines: `twolink solve` gives the texts the arm move
// writes to the panels, and `twolink trace` the lines the tracers log. The tests run in the C
// locale, where the panels' decimal separator is the point the command line always writes.
#include "cli/CommandLine.h"
#include "kinematics_view/ArmMove.h"
#include "panel/Memo.h"
#include "surface/Canvas.h"
#include "tracing_view/Tracers.h"

#include <QtTest>
#include <sstream>

using namespace twolink;

class TestCliWindow : public QObject
{
    Q_OBJECT
private slots:
    void solveAgreesWithTheArmMove();
    void traceAgreesWithTheTracers_data();
    void traceAgreesWithTheTracers();
};

void TestCliWindow::solveAgreesWithTheArmMove()
{
    // Every integer target of the square around the outer limit, a little beyond it: all the
    // reachable ones, and the unreachable ones next to both limits.
    constexpr int kFrom = 200 - 175;
    constexpr int kTo = 200 + 175;
    std::string input;
    for (int y = kFrom; y <= kTo; ++y)
        for (int x = kFrom; x <= kTo; ++x)
            input += std::to_string(x) + ' ' + std::to_string(y) + '\n';
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    QCOMPARE(RunCommandLine({ "twolink", "solve" }, in, out, err).Status, 0);
    QCOMPARE(err.str(), std::string());
    std::istringstream lines(out.str());

    TCanvas canvas(417, 393);
    TMemo link1;
    TMemo link2;
    TMemo difference;
    const TArmView view { canvas, link1, link2, difference };
    int reachable = 0;
    int inRing = 0;
    int compared = 0;
    for (int y = kFrom; y <= kTo; ++y) {
        for (int x = kFrom; x <= kTo; ++x) {
            std::string line;
            QVERIFY(std::getline(lines, line));
            link1.ClearLines();
            link2.ClearLines();
            difference.ClearLines();
            MoveArmTo(view, x, y);
            const QString window = link1.LineCount() == 0
                ? QStringLiteral("unreachable")
                : link1.Line(0) + u'\t' + link2.Line(0) + u'\t' + difference.Line(0);
            reachable += link1.LineCount();
            const int d2 = (x - 200) * (x - 200) + (y - 200) * (y - 200);
            inRing += d2 > 30 * 30 && d2 < 170 * 170;
            ++compared;
            if (QString::fromStdString(line) != window)
                QFAIL(qPrintable(QStringLiteral("(%1,%2): solve gives \"%3\", the window \"%4\"")
                                     .arg(x)
                                     .arg(y)
                                     .arg(QString::fromStdString(line), window)));
        }
    }
    std::string extra;
    QVERIFY(!std::getline(lines, extra));
    qInfo("%d targets compared, %d of them reachable", compared, reachable);
    // Every integer point strictly between radius 30 and 170 was among them.
    QCOMPARE(reachable, inRing);
}

void TestCliWindow::traceAgreesWithTheTracers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("the band's segment") << QStringList { "line", "100", "100", "104", "102" };
    QTest::newRow("a long steep segment") << QStringList { "line", "-300", "900", "410", "-2000" };
    QTest::newRow("the built-in arc") << QStringList { "arc", "300", "180", "60", "30", "135", "0" };
    QTest::newRow("more than a turn down") << QStringList { "arc", "-50", "70", "250", "10", "-400", "1" };
}

void TestCliWindow::traceAgreesWithTheTracers()
{
    QFETCH(QStringList, arguments);
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    QCOMPARE(RunCommandLine(QStringList { "twolink", "trace" } + arguments, in, out, err).Status, 0);

    TCanvas canvas(417, 393);
    TMemo log;
    const TTraceView view { canvas, log };
    std::vector<int> v;
    for (qsizetype i = 1; i < qMin(arguments.size(), qsizetype(7)); ++i)
        v.push_back(arguments[i].toInt());
    if (arguments[0] == u"line")
        TraceLine(view, { v[0], v[1] }, { v[2], v[3] }, clRed);
    else
        TraceArc(view, { v[0], v[1] }, v[2], v[3], v[4], arguments[6] == u"0" ? TDir::Up : TDir::Down, clRed);
    QVERIFY(log.LineCount() > 0);
    QCOMPARE(QString::fromStdString(out.str()), log.Text() + u'\n');
}

QTEST_MAIN(TestCliWindow)
#include "tst_cli_window.moc"
