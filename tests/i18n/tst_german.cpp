#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

// The command line in German, as a German user's environment asks for it: no English word is left
// in its help or its messages but the program's own names (its commands, their keywords, the
// options, Qt's plugin and style names), and its quotes are all »…«.

namespace {

// What the program prints on both streams with these arguments, in the language of the locale.
QString Run(const QStringList& arguments, const QString& locale)
{
    QProcess twolink;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "LANGUAGE", "LC_MESSAGES", "LANG" })
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("LC_ALL"), locale);
    twolink.setProcessEnvironment(environment);
    twolink.start(qEnvironmentVariable("TWOLINK_EXE"), arguments);
    if (!twolink.waitForFinished(30000))
        return {};
    return QString::fromUtf8(twolink.readAllStandardOutput() + twolink.readAllStandardError());
}

// The words of a text, lower-cased, leaving out what the user types as it stands: options
// (--help-all, -platform), paths (./solve) and the example command lines in parentheses.
QSet<QString> Words(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\(twolink [^)]*\\)")));
    QSet<QString> words;
    for (const QString& token : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        const QString bare = token.sliced(token.startsWith(u'»') ? 1 : 0);
        if (bare.startsWith(u'-') || bare.startsWith(u"./"))
            continue;
        static const QRegularExpression letters(QStringLiteral("\\p{L}+"));
        for (const QRegularExpressionMatch& m : letters.globalMatch(token))
            words << m.captured().toLower();
    }
    return words;
}

// Names and words the two languages share: the program's commands and their keywords, what solve
// prints, Qt's plugin and style names, the environment's variable, letters of the usage lines and keys, and
// German words spelt as English ones are.
const QSet<QString> kShared { QStringLiteral("twolink"), QStringLiteral("solve"), QStringLiteral("trace"),
    QStringLiteral("line"), QStringLiteral("arc"), QStringLiteral("up"), QStringLiteral("down"),
    QStringLiteral("unreachable"), QStringLiteral("qt"), QStringLiteral("xcb"), QStringLiteral("wayland"),
    QStringLiteral("offscreen"), QStringLiteral("fusion"), QStringLiteral("windows"), QStringLiteral("xvfb"),
    QStringLiteral("run"), QStringLiteral("display"), QStringLiteral("x"), QStringLiteral("y"),
    QStringLiteral("cx"), QStringLiteral("cy"), QStringLiteral("r"), QStringLiteral("d"),
    QStringLiteral("name"), QStringLiteral("pixel"), QStringLiteral("plugin"), QStringLiteral("plugins"),
    QStringLiteral("o"), QStringLiteral("in"), QStringLiteral("an"), QStringLiteral("arm"),
    QStringLiteral("bit"), QStringLiteral("bytes"), QStringLiteral("negative"), QStringLiteral("option"),
    QStringLiteral("radius"), QStringLiteral("version") };

} // namespace

class TestGerman : public QObject
{
    Q_OBJECT
private slots:
    void noEnglishWord_data();
    void noEnglishWord();
};

void TestGerman::noEnglishWord_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("--help") << QStringList { "--help" };
    QTest::newRow("--help-all") << QStringList { "--help-all" };
    QTest::newRow("a flag with a value") << QStringList { "--version=1" };
    QTest::newRow("a window option without its value") << QStringList { "-style" };
    QTest::newRow("two files") << QStringList { "1", "2" };
    QTest::newRow("solve's usage") << QStringList { "solve", "1" };
    QTest::newRow("the arc's usage") << QStringList { "trace", "arc", "1" };
    QTest::newRow("the arc's start") << QStringList { "trace", "arc", "1", "2", "3", "4x", "5", "up" };
    QTest::newRow("the arc's direction") << QStringList { "trace", "arc", "1", "2", "3", "4", "5", "2" };
    QTest::newRow("trace without a shape") << QStringList { "trace" };
}

void TestGerman::noEnglishWord()
{
    QFETCH(QStringList, arguments);
    const QString english = Run(arguments, QStringLiteral("C.UTF-8"));
    const QString german = Run(arguments, QStringLiteral("de_DE.UTF-8"));
    QVERIFY(!english.isEmpty());
    QVERIFY2(german != english, qPrintable(german));
    QStringList left;
    for (const QString& word : Words(german))
        if (Words(english).contains(word) && !kShared.contains(word))
            left << word;
    left.sort();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ') + u'\n' + german));
    static const QRegularExpression otherQuotes(QStringLiteral("[\"'„“”‚‘’]"));
    const QRegularExpressionMatch quote = otherQuotes.match(german);
    QVERIFY2(!quote.hasMatch(), qPrintable(quote.captured() + u'\n' + german));
}

QTEST_GUILESS_MAIN(TestGerman)
#include "tst_german.moc"
