// The translations: every text of the program in French and German, with the
// same placeholders and markup as the English, and built into the program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>
#include <vector>

namespace {

struct TMessage {
    QString Context;
    QString Source;
    QString Translation;
    QString State;  // the translation's type: empty when finished
};

std::vector<TMessage> ReadMessages(const QString& Path) {
    QFile File(Path);
    EXPECT_TRUE(File.open(QIODevice::ReadOnly)) << qPrintable(Path);
    std::vector<TMessage> Messages;
    QXmlStreamReader Xml(&File);
    QString Context;
    while (!Xml.atEnd()) {
        if (Xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (Xml.name() == u"name") {
            Context = Xml.readElementText();
        } else if (Xml.name() == u"message") {
            Messages.push_back({Context, {}, {}, {}});
        } else if (Xml.name() == u"source") {
            Messages.back().Source = Xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (Xml.name() == u"translation") {
            Messages.back().State = Xml.attributes().value(QStringLiteral("type")).toString();
            Messages.back().Translation =
                Xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    EXPECT_FALSE(Xml.hasError()) << qPrintable(Path) << ": " << qPrintable(Xml.errorString());
    return Messages;
}

// The placeholders (%1 to %99, as many times as they stand) and the markup tags,
// each sorted: a translation may move them, but neither lose nor add one.
QStringList Sorted(const QString& Text, const QRegularExpression& Pattern) {
    QStringList Found;
    for (const QRegularExpressionMatch& Match : Pattern.globalMatch(Text))
        Found << Match.captured();
    Found.sort();
    return Found;
}

const QRegularExpression Placeholder(QStringLiteral("%[1-9][0-9]?"));
const QRegularExpression Tag(QStringLiteral("<[^<>]+>"));

class TranslationFile : public testing::TestWithParam<const char*> {};

TEST_P(TranslationFile, TranslatesEveryTextWithItsPlaceholdersAndMarkup) {
    const QString Path =
        QStringLiteral(VARNOCK_SOURCE_ROOT "/translations/varnock_%1.ts").arg(GetParam());
    const std::vector<TMessage> Messages = ReadMessages(Path);
    ASSERT_GT(Messages.size(), 100u);
    for (const TMessage& M : Messages) {
        SCOPED_TRACE(qPrintable(M.Context + QStringLiteral(": ") + M.Source));
        EXPECT_TRUE(M.State.isEmpty()) << qPrintable(M.State);
        EXPECT_FALSE(M.Translation.trimmed().isEmpty());
        EXPECT_EQ(Sorted(M.Translation, Placeholder), Sorted(M.Source, Placeholder));
        EXPECT_EQ(Sorted(M.Translation, Tag), Sorted(M.Source, Tag));
        // A fragment joined to others keeps the blanks at its ends.
        EXPECT_EQ(M.Translation.startsWith(u' '), M.Source.startsWith(u' '));
        EXPECT_EQ(M.Translation.endsWith(u' '), M.Source.endsWith(u' '));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslationFile, testing::Values("fr", "de"));

// The program carries its translations: nothing to find at run time.
TEST(Translations, AreBuiltIntoTheProgram) {
    const struct {
        const char* Language;
        const char* Tag;
        const char* Quit;
    } Cases[] = {{"fr", "Fr", "Quitter"}, {"de", "De", "Beenden"}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Language);
        QTranslator Translator;
        ASSERT_TRUE(Translator.load(QLocale(QString::fromLatin1(Case.Language)),
                                    QStringLiteral("varnock"), QStringLiteral("_"),
                                    QStringLiteral(":/i18n")));
        EXPECT_EQ(Translator.translate("LanguageTag", "En"), QLatin1String(Case.Tag));
        EXPECT_EQ(Translator.translate("TVxAppliMan", "Quit"), QLatin1String(Case.Quit));
    }
}

}  // namespace
