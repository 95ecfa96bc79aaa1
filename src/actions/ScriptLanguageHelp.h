#pragma once
// The script language's own routines as the Help window lists them.

#include <QList>

#include "ScriptHelpEntry.h"

QList<TScriptHelpEntry> LanguageHelpEntries();
// The name a declaration declares: "Copy" of "function Copy(...": string;".
QString HelpEntryName(const QString& Declaration);
