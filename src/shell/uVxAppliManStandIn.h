#pragma once

// Stand-in for the title texts of the application manager (uVxAppliMan),
// until that unit is written; it replaces this file.

#include <QString>

inline const QString VersionText = QStringLiteral("2.4.4");
inline const QString LanguageTag = QStringLiteral("En");
inline const QString FullTitle = QStringLiteral("Varnock ") + VersionText + u' ' + LanguageTag;
inline const QString VersionDate = QStringLiteral("20/06/2018");
