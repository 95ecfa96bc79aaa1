// The manual page of the window lists exactly the switches the Help window
// shows for the program's actions, each in the same forms ("/b +b -b" for a
// page that shows and hides, "/o=" for one that takes a value).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <memory>

#include "uHelpForm.h"
#include "uMain.h"
#include "uVxAppliMan.h"

namespace {

// The tag of every paragraph of the section called Name, as the reader sees
// it: font requests and escapes taken out.
QStringList SectionTags(const QString& Page, const QString& Name) {
    QStringList Tags;
    bool Inside = false;
    const QStringList Lines = Page.split(u'\n');
    for (qsizetype I = 0; I < Lines.size(); ++I) {
        const QString& Line = Lines[I];
        if (Line.startsWith(QLatin1String(".SH "))) Inside = Line.mid(4).trimmed() == Name;
        if (!Inside || Line != QLatin1String(".TP") || I + 1 >= Lines.size()) continue;
        QString Tag = Lines[I + 1];
        Tag.remove(QRegularExpression(QStringLiteral("^\\.[BI]+ ")));
        Tag.remove(u'"');
        Tag.replace(QLatin1String("\\-"), QLatin1String("-"));
        Tag.remove(QLatin1String("\\&"));
        Tags << Tag;
    }
    return Tags;
}

// The forms of a switch without the names of their values: "/o=FILE" and
// "/o=aWidestring" are both "/o=".
QString Forms(const QString& Syntax) {
    QStringList Kept;
    for (const QString& Word : Syntax.split(u' ', Qt::SkipEmptyParts)) {
        if (!QStringLiteral("/+-").contains(Word.front())) continue;
        const qsizetype Equals = Word.indexOf(u'=');
        Kept << (Equals < 0 ? Word : Word.left(Equals + 1)).toLower();
    }
    return Kept.join(u' ');
}

TEST(ManPage, ListsTheSwitchesOfTheHelpWindow) {
    auto Form = std::make_unique<TForm1>();
    Form->am->SwitchParser->Arguments.clear();
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    QApplication::processEvents();

    QSet<QString> Shown;
    THelpForm* Help = Form->am->HelpForm();
    ASSERT_GE(Help->pc->count(), 2);
    for (int Page = 0; Page < Help->pc->count(); ++Page) {
        QListWidget* List = Help->ListBoxOn(Page);
        for (int Row = 0; Row < List->count(); ++Row) {
            TCustomAbstractAction* Action = THelpForm::ActionOf(List->item(Row));
            if (Action && !Action->Switch.isEmpty()) Shown << Forms(Action->GetSwitchSyntax());
        }
    }
    // Switches of actions that scripts cannot call, which the Help window
    // leaves out (running a script), and the parser's own, which no action holds.
    for (TCustomVxActionList* List :
         {static_cast<TCustomVxActionList*>(Form->al), static_cast<TCustomVxActionList*>(Form->am)})
        for (QAction* Listed : List->Actions())
            if (auto* Action = qobject_cast<TCustomAbstractAction*>(Listed);
                Action && Action->ScriptName.isEmpty() && !Action->Switch.isEmpty())
                Shown << Forms(Action->GetSwitchSyntax());
    Shown << QStringLiteral("/quit");

    QFile Page(QStringLiteral(VARNOCK_SOURCE_ROOT "/data/man/varnock.1"));
    ASSERT_TRUE(Page.open(QIODevice::ReadOnly));
    const QStringList Tags = SectionTags(QString::fromUtf8(Page.readAll()), "SWITCHES");
    QSet<QString> Listed;
    for (const QString& Tag : Tags) Listed << Forms(Tag);
    EXPECT_EQ(Tags.size(), Listed.size()) << "a switch is listed twice";
    for (const QString& Syntax : Shown)
        EXPECT_TRUE(Listed.contains(Syntax)) << "not in the manual page: " << Syntax.toStdString();
    for (const QString& Syntax : Listed)
        EXPECT_TRUE(Shown.contains(Syntax)) << "no such switch: " << Syntax.toStdString();
}

}  // namespace
