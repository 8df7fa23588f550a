#include "i18n/DecimalSeparator.h"
#include "support/Panel.h"
#include "support/Texts.h"
#include "support/Window.h"

#include <QtTest>
#include <clocale>
#include <string>

using namespace twolink;
using namespace twolink::testing;

namespace {

// The texts of a press at (250,120), written here with a point.
const QStringList kPressAngles { "100.407711427223", "345.173520012703", "115.23419141452" };

QStringList WithSeparator(QStringList texts, QChar separator)
{
    for (QString& t : texts)
        t.replace(u'.', separator);
    return texts;
}

// A press at (250,120), then the arc command: the angles and the log it leaves.
struct TRun
{
    TZeroWait wait;
    TForm1 form;
    TRun()
    {
        form.SetWait(&wait);
        SendPointer(form, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, 250, 120);
    }
    QStringList FirstAngles() const
    {
        return { form.Memo1->Line(0), form.Memo2->Line(0), form.Memo4->Line(0) };
    }
    void Arc() { QTest::mouseClick(form.Button3, Qt::LeftButton); }
    // Every angle line in the format with this separator, every log line a point.
    QString Fault(QChar separator) const
    {
        for (const TMemo* memo : { form.Memo1, form.Memo2, form.Memo4 })
            for (const QString& line : PanelLines(*memo))
                if (const QString fault = AngleTextFault(line, separator); !fault.isEmpty())
                    return line + QStringLiteral(": ") + fault;
        for (const QString& line : PanelLines(*form.Memo3))
            if (!ModelLogPoint(line))
                return line + QStringLiteral(": no point");
        return {};
    }
};

} // namespace

class TestLocale : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void anglesFollowTheLocale_data();
    void anglesFollowTheLocale();
    void cLibraryLocaleChangesNothing();
};

void TestLocale::cleanup()
{
    QLocale::setDefault(QLocale::system());
}

void TestLocale::anglesFollowTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QChar>("separator");
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << QChar(u',');
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << QChar(u',');
    QTest::newRow("C") << QLocale::c() << QChar(u'.');
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << QChar(u'.');
    // The environment the program runs in, as the test's registration sets it (LC_ALL).
    const QString expected = qEnvironmentVariable("TWOLINK_EXPECT_DECIMAL");
    if (expected.size() == 1)
        QTest::newRow("system") << QLocale::system() << expected.front();
}

void TestLocale::anglesFollowTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QChar, separator);
    QLocale::setDefault(locale);
    QCOMPARE(DecimalSeparator(), separator);
    TRun run;
    QCOMPARE(run.FirstAngles(), WithSeparator(kPressAngles, separator));
    // The log's comma and its integers do not depend on the locale, so the replay still reads it.
    run.Arc();
    QCOMPARE(run.form.windowTitle(), QStringLiteral("106--106--105"));
    QCOMPARE(run.form.Memo3->Line(0), QStringLiteral("351,150"));
    QCOMPARE(run.Fault(separator), QString());
}

void TestLocale::cLibraryLocaleChangesNothing()
{
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    QLocale::setDefault(QLocale::c());
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        QSKIP("the C library has no de_DE.UTF-8 locale here");
    const bool comma = std::localeconv()->decimal_point == std::string(",");
    TRun run;
    run.Arc();
    std::setlocale(LC_ALL, previous.c_str());
    QVERIFY2(comma, "the C library's locale did not take effect");
    QCOMPARE(run.FirstAngles(), kPressAngles);
    QCOMPARE(run.form.windowTitle(), QStringLiteral("106--106--105"));
    QCOMPARE(run.Fault(u'.'), QString());
}

QTEST_MAIN(TestLocale)
#include "tst_locale.moc"
