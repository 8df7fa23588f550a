#include "files/PointLogFile.h"
#include "i18n/Translation.h"
#include "support/Modal.h"
#include "support/Window.h"
#include "ui/FileActions.h"
#include "ui/Help.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

using namespace twolink;
using namespace twolink::testing;

// The texts the user reads, in the language the environment gives the test (LC_ALL): the program's
// own, Qt's, and the design's, which stay the same in every language.

namespace {

// English unless the registration says the environment is German.
bool German()
{
    return qEnvironmentVariable("TWOLINK_EXPECT_LANGUAGE") == u"de";
}

using TProbe = std::function<QString(TWindow&)>;

// The text of the point log's context menu entry at this place (separators left out).
TProbe MenuEntry(int index)
{
    return [index](TWindow& w) {
        const std::unique_ptr<QMenu> menu(w.form.Memo3->CreateContextMenu());
        QList<QAction*> entries = menu->actions();
        entries.removeIf([](const QAction* a) { return a->isSeparator(); });
        return index < entries.size() ? entries[index]->text() : QString();
    };
}

// What the message box of a refused Open Point Log says, and its button.
QString OpenMessage(TWindow& w)
{
    w.form.Memo3->AddLines(QStringLiteral("1,2\n"));
    const TModalSeen seen
        = NextModal([&] { w.form.FileActions().OpenPointLogFrom(QStringLiteral("/nonexistent/log.txt")); });
    return seen.Title + u'|' + seen.Text + u'|' + seen.Buttons.join(u',');
}

// Why a file named on the command line was refused: the program reads it before the application
// exists (main()).
QString earlyRefusal;

// Qt's own texts on the file dialogs the file commands open.
QString FileDialogButton(TWindow& w)
{
    QFileDialog dialog(&w.form);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const auto* buttons = dialog.findChild<QDialogButtonBox*>();
    return buttons ? buttons->button(QDialogButtonBox::Cancel)->text() : QString();
}

// The numbers a text gives, in order: the arm's lengths and reach read the same in every language.
QString NumbersIn(const QString& text)
{
    QStringList numbers;
    for (const QRegularExpressionMatch& number : QRegularExpression(QStringLiteral("\\d+")).globalMatch(text))
        numbers.append(number.captured());
    return numbers.join(u' ');
}

// The numbers of the help's sections, the first one counted 1, its markup left out.
TProbe HelpNumbers(int first, int last)
{
    return [first, last](TWindow&) {
        return NumbersIn(THelp::HelpText()
                             .section(QStringLiteral("<h3>"), first, last)
                             .remove(QRegularExpression(QStringLiteral("<[^>]*>"))));
    };
}

// The numbers of a paragraph of twolink --help, the usage lines counted 0.
TProbe UsageNumbers(int paragraph)
{
    return [paragraph](TWindow&) {
        QProcess twolink;
        twolink.start(qEnvironmentVariable("TWOLINK_EXE"), { QStringLiteral("--help") });
        if (!twolink.waitForFinished(30000))
            return QStringLiteral("no end");
        return NumbersIn(QString::fromUtf8(twolink.readAllStandardOutput())
                             .split(QStringLiteral("\n\n"))
                             .value(paragraph));
    };
}

} // namespace

Q_DECLARE_METATYPE(TProbe)

class TestLanguage : public QObject
{
    Q_OBJECT
private slots:
    void texts_data();
    void texts();
    void commandLine_data();
    void commandLine();
};

void TestLanguage::texts_data()
{
    QTest::addColumn<TProbe>("probe");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("german");

    // The panels' editing commands, with Qt's names of the keys.
    QTest::newRow("menu: undo") << MenuEntry(0) << "&Undo\tCtrl+Z" << QStringLiteral("&Rückgängig\tStrg+Z");
    QTest::newRow("menu: select all")
        << MenuEntry(5) << "Select All\tCtrl+A" << QStringLiteral("Alles auswählen\tStrg+A");
    QTest::newRow("menu: open point log")
        << MenuEntry(7) << QStringLiteral("&Open Point Log…") << QStringLiteral("Punktprotokoll ö&ffnen …");
    QTest::newRow("menu: help") << MenuEntry(10) << "&Help"
                                << "&Hilfe";
    QTest::newRow("menu: about") << MenuEntry(11) << "&About twolink" << QStringLiteral("&Über twolink");
    QTest::newRow("message box")
        << TProbe(OpenMessage)
        << QStringLiteral(
               "Open Point Log|“/nonexistent/log.txt” does not exist. The point log is unchanged.|OK")
        << QStringLiteral("Punktprotokoll öffnen|»/nonexistent/log.txt« existiert nicht. Das Punktprotokoll "
                          "ist unverändert.|OK");
    QTest::newRow("a refusal read before the application")
        << TProbe([](TWindow&) { return earlyRefusal; })
        << QStringLiteral("“/nonexistent/log.txt” does not exist.")
        << QStringLiteral("»/nonexistent/log.txt« existiert nicht.");
    QTest::newRow("file dialog, Qt's own") << TProbe(FileDialogButton) << "Cancel"
                                           << "Abbrechen";

    // The arm's geometry, given as numbers in every language.
    QTest::newRow("help: a press, the circles")
        << HelpNumbers(1, 2) << "2 1 1 100 2 70 30 170 100 1 30 170 4 80"
        << "2 1 1 100 2 70 30 170 100 1 30 170 4 80";
    QTest::newRow("usage: the arm") << UsageNumbers(1) << "200 200 1 100 2 70"
                                    << "200 200 1 100 2 70";
    QTest::newRow("usage: solve") << UsageNumbers(2) << "1 2 30 170 1 65536 1"
                                  << "1 2 30 170 1 65536 1";

    // The design's texts.
    QTest::newRow("title") << TProbe([](TWindow& w) { return w.form.windowTitle(); }) << "Form1"
                           << "Form1";
    QTest::newRow("Clear") << TProbe([](TWindow& w) { return w.form.Button1->text(); }) << "Clear"
                           << "Clear";
    QTest::newRow("Button2") << TProbe([](TWindow& w) { return w.form.Button2->text(); }) << "Button2"
                             << "Button2";
    QTest::newRow("label") << TProbe([](TWindow& w) { return w.form.Label1->text(); })
                           << "R2=>Rotation @2 => move R1 => Rotation @1"
                           << "R2=>Rotation @2 => move R1 => Rotation @1";
}

void TestLanguage::texts()
{
    QFETCH(TProbe, probe);
    QFETCH(QString, english);
    QFETCH(QString, german);
    TWindow w;
    QCOMPARE(probe(w), German() ? german : english);
}

// The command line speaks before any application object exists, from the program itself.
void TestLanguage::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("display"); // for the window, an X display that is not there
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("german");
    QTest::newRow("unknown option")
        << QStringList { "--bogus" } << QString()
        << "twolink: unknown option '--bogus'\nTry 'twolink --help' for more information.\n"
        << QStringLiteral(
               "twolink: unbekannte Option »--bogus«\n»twolink --help« liefert weitere Informationen.\n");
    QTest::newRow("not a number")
        << QStringList { "solve", "1", "x" } << QString()
        << "twolink: Y must be a 32-bit integer, not 'x'\nTry 'twolink --help' for more information.\n"
        << QStringLiteral("twolink: Y muss eine ganze 32-Bit-Zahl sein, nicht »x«\n»twolink --help« liefert "
                          "weitere Informationen.\n");
    QTest::newRow("no display")
        << QStringList() << ":1234"
        << "twolink: cannot open display ':1234'; without a display, run the window in a virtual one: "
           "xvfb-run -a "
           "twolink\n"
        << QStringLiteral(
               "twolink: Anzeige »:1234« lässt sich nicht öffnen; ohne Anzeige starten Sie das Fenster in "
               "einer virtuellen: xvfb-run -a twolink\n");
}

void TestLanguage::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(QString, english);
    QFETCH(QString, german);
    QProcess twolink;
    if (!display.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), display);
        twolink.setProcessEnvironment(environment);
    }
    twolink.start(qEnvironmentVariable("TWOLINK_EXE"), arguments);
    QVERIFY(twolink.waitForFinished(30000));
    QVERIFY(twolink.exitCode() != 0);
    QCOMPARE(QString::fromUtf8(twolink.readAllStandardError()), German() ? german : english);
}

int main(int argc, char* argv[])
{
    // As the program starts its window, reading a file named on its command line from the start.
    earlyRefusal = ReadPointLog(QStringLiteral("/nonexistent/log.txt")).Error;
    QApplication app(argc, argv);
    InstallTranslations();
    TestLanguage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_language.moc"
