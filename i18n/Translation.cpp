#include "i18n/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <atomic>
#include <memory>

namespace twolink {

namespace {

// The program's own, built in by qt_add_translations.
bool LoadProgram(QTranslator& translator)
{
    return translator.load(
        QLocale::system(), QStringLiteral("twolink"), QStringLiteral("_"), QStringLiteral(":/i18n"));
}

} // namespace

namespace {

// Set once the application has the program's translation: from then on Qt's lookup serves. A
// file named on the command line is read on a thread of its own while the application is made.
std::atomic<bool> installed { false };

} // namespace

void InstallTranslations()
{
    QCoreApplication* app = QCoreApplication::instance();
    Q_ASSERT(app);
    auto* qt = new QTranslator(app);
    if (qt->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    // Installed after Qt's because Qt searches the most recently installed translator first, so
    // the program's text wins where both have one.
    auto* program = new QTranslator(app);
    if (LoadProgram(*program))
        QCoreApplication::installTranslator(program);
    installed = true;
}

QString translate(const char* context, const char* sourceText, const char* disambiguation, int n)
{
    if (installed && QCoreApplication::instance())
        return QCoreApplication::translate(context, sourceText, disambiguation, n);
    // Tried once only: a failed load stays null, and later calls fall through to the source text.
    static const std::unique_ptr<QTranslator> program = [] {
        auto translator = std::make_unique<QTranslator>();
        return LoadProgram(*translator) ? std::move(translator) : nullptr;
    }();
    QString text = program ? program->translate(context, sourceText, disambiguation, n) : QString();
    if (text.isNull())
        text = QString::fromUtf8(sourceText);
    // QTranslator leaves %n in place, unlike QCoreApplication::translate: with n = 3, "%n files"
    // becomes "3 files" here.
    if (n >= 0)
        text.replace(QLatin1String("%n"), QString::number(n));
    return text;
}

} // namespace twolink
