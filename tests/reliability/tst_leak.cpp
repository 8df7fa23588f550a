#include "support/Waits.h"
#include "ui/Unit1.h"

#include <QFile>
#include <QtTest>
#include <unistd.h>

using namespace twolink;
using namespace twolink::testing;

namespace {

// Rounds of the arc command (105 arm moves each) and Clear; memory is read after the first
// kWarmUp, once caches and pools have settled, and again at the end.
constexpr int kWarmUp = 100;
constexpr int kRounds = 1000;
// Growth between the two readings that is allocator noise, not a leak: a leak of even one
// arm move's texts per round would add far more. The sanitizers' own bookkeeping (a record of
// every distinct allocating stack) adds some more there; LeakSanitizer checks the fine grain.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kSlackKiB = 4096;
#else
constexpr long kSlackKiB = 1024;
#endif

long ResidentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() < 2 ? -1 : fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer holds freed memory back (256 MB by default) to catch late uses; so small a
// hold keeps the resident size a measure of what the program keeps.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=1:thread_local_quarantine_size_kb=64";
}
#endif

class TestLeak : public QObject
{
    Q_OBJECT
private slots:
    void arcReplaysAndClearsStayFlat();
};

void TestLeak::arcReplaysAndClearsStayFlat()
{
    TZeroWait wait;
    TForm1 form;
    form.SetWait(&wait);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    long afterWarmUp = -1;
    for (int round = 1; round <= kRounds; ++round) {
        QTest::mouseClick(form.Button3, Qt::LeftButton);
        if (form.windowTitle() != QStringLiteral("105--105--105"))
            QFAIL(qPrintable(QStringLiteral("round %1: caption %2").arg(round).arg(form.windowTitle())));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        // The repaint that Clear asked for.
        QCoreApplication::processEvents();
        if (round == kWarmUp)
            afterWarmUp = ResidentKiB();
    }
    const long atEnd = ResidentKiB();
    QVERIFY(afterWarmUp > 0);
    qInfo("resident after %d rounds: %ld KiB, after %d: %ld KiB", kWarmUp, afterWarmUp, kRounds, atEnd);
    QVERIFY2(atEnd - afterWarmUp <= kSlackKiB,
        qPrintable(QStringLiteral("grew by %1 KiB").arg(atEnd - afterWarmUp)));
}

QTEST_MAIN(TestLeak)
#include "tst_leak.moc"
