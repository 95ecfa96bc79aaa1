/*
 * Walks the system's languages in order of preference and stops at English or at the first one
 * with a program translation. Qt's own texts are loaded only for that same language, so the two
 * never mix languages.
 */
#include "Translations.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

bool Install(QCoreApplication& App, const QLocale& Language, const QString& Name,
             const QString& Folder) {
    auto* Translator = new QTranslator(&App);
    if (Translator->load(Language, Name, QStringLiteral("_"), Folder) &&
        QCoreApplication::installTranslator(Translator))
        return true;
    // Deleting the translator also takes it off the application's children, so failed tries leave
    // nothing behind.
    delete Translator;
    return false;
}

}  // namespace

void InstallTranslations(QCoreApplication& App) {
    for (const QString& Name : QLocale::system().uiLanguages()) {
        const QLocale Language(Name);
        // The texts are written in English: a user who puts it first gets them as they are.
        if (Language.language() == QLocale::English) return;
        if (Language.language() == QLocale::C) continue;
        if (!Install(App, Language, QStringLiteral("varnock"), QStringLiteral(":/i18n"))) continue;
        // The result is ignored: without this file only Qt's own texts stay untranslated.
        Install(App, Language, QStringLiteral("qtbase"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        return;
    }
}
