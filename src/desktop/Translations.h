#pragma once
// The program's texts in the user's language.

#include <QCoreApplication>

// Loads the program's translation for the first of the user's languages
// (LANGUAGE, then LC_ALL, LC_MESSAGES or LANG) that it has, English being the
// program's own texts, and Qt's translation of its dialogs for that language
// where the system has one. The translators belong to the application.
void InstallTranslations(QCoreApplication& App);
