// The window in the user's language: under a French locale it comes up in
// French, its title tagged "Fr". The locale is read once per process, so the
// window is opened in a child run of this program under each locale.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include "OpenedWindow.h"
#include "Translations.h"
#include "uLinkEdit.h"

namespace {

// Set in the child run: the language tag its window's title must end with.
constexpr char ChildVariable[] = "VARNOCK_WINDOW_LANGUAGE_CHILD";

struct TLocaleCase {
    const char* Name;
    QStringList Variables;  // NAME=value
    const char* Tag;
};

class WindowLanguage : public testing::TestWithParam<TLocaleCase> {};

TEST_P(WindowLanguage, FollowsTheUsersLocale) {
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    for (const char* Name : {"LANGUAGE", "LANG", "LC_ALL", "LC_MESSAGES"})
        Environment.remove(QLatin1String(Name));
    for (const QString& Variable : GetParam().Variables)
        Environment.insert(Variable.section(u'=', 0, 0), Variable.section(u'=', 1));
    Environment.insert(QLatin1String(ChildVariable), QLatin1String(GetParam().Tag));
    Environment.insert(QStringLiteral("VARNOCK_TEST_KEEPS_LOCALE"), QStringLiteral("1"));
    QProcess Child;
    Child.setProcessEnvironment(Environment);
    Child.setProcessChannelMode(QProcess::MergedChannels);
    Child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=WindowLanguageChild.*")});
    ASSERT_TRUE(Child.waitForFinished(60000));
    const QString Output = QString::fromUtf8(Child.readAll());
    EXPECT_EQ(Child.exitCode(), 0) << qPrintable(Output);
    EXPECT_TRUE(Output.contains(u"[  PASSED  ] 1 test")) << qPrintable(Output);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, WindowLanguage,
    testing::Values(TLocaleCase{"FrenchDesktop", {"LANGUAGE=fr", "LANG=fr_FR.UTF-8"}, "Fr"},
                    TLocaleCase{"FrenchLangAlone", {"LANG=fr_FR.UTF-8"}, "Fr"},
                    // The messages' locale before the general one.
                    TLocaleCase{
                        "GermanMessages", {"LANG=fr_FR.UTF-8", "LC_MESSAGES=de_DE.UTF-8"}, "De"},
                    // A language the program lacks is passed over for the next one.
                    TLocaleCase{"ItalianThenGerman", {"LANGUAGE=it:de", "LANG=it_IT.UTF-8"}, "De"},
                    // English put first wins over a translation further down.
                    TLocaleCase{"EnglishFirst", {"LANGUAGE=en:fr", "LANG=fr_FR.UTF-8"}, "En"}),
    [](const testing::TestParamInfo<TLocaleCase>& Info) { return Info.param.Name; });

TEST(WindowLanguageChild, ShowsItsTextsInTheLocalesLanguage) {
    const QString Tag = qEnvironmentVariable(ChildVariable);
    if (Tag.isEmpty()) GTEST_SKIP() << "runs as the child of WindowLanguage.FollowsTheUsersLocale";
    InstallTranslations(*QCoreApplication::instance());
    const auto Form = OpenedWindow();
    EXPECT_TRUE(Form->windowTitle().endsWith(u' ' + Tag)) << qPrintable(Form->windowTitle());
    if (Tag != u"Fr") return;
    EXPECT_TRUE(Form->leComment->RichText().contains(u"Ouvrez un fichier <i>.mkv</i>"))
        << qPrintable(Form->leComment->RichText());
    EXPECT_EQ(Form->am->naQuit->text(), u"Quitter");
    EXPECT_EQ(Form->waOpenFile->Hint(),
              u"Ouvrir un fichier .mkv pour l'analyser\net éventuellement le corriger.");
}

}  // namespace
