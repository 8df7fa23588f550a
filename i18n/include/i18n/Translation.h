#pragma once

#include <QString>

namespace twolink {

// The program's texts in the user's language (the locale's LANGUAGE, LC_ALL, LC_MESSAGES or LANG),
// from the translations built into it; English, the source language, where it has none.

// Installs the program's translation and Qt's own (qtbase, Debian package qt6-translations-l10n)
// into the application, so that its dialogs and Qt's follow the user's language. Needs the
// application object; the translators live as long as it does.
void InstallTranslations();

// The same lookup as QCoreApplication::translate, also before any application object exists, as
// when the command line runs: then it asks the program's translation, loaded on first use. Named
// like Qt's, so that lupdate collects its texts.
QString translate(
    const char* context, const char* sourceText, const char* disambiguation = nullptr, int n = -1);

} // namespace twolink
