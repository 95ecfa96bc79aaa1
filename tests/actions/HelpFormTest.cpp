// The help window: tabs per list, the listed texts, what it shows of the
// selected action, running an action by a double click, and its layout.
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "QtPrinters.h"
#include "uHelpForm.h"
#include "uScriptFrame.h"
#include "uSuperAction.h"

namespace {

// The texts are taken from top to bottom as shown, so they carry the sorting and the shortcut in
// brackets.
QStringList Items(const QListWidget* ListBox) {
    QStringList Texts;
    for (int Row = 0; Row < ListBox->count(); ++Row) Texts << ListBox->item(Row)->text();
    return Texts;
}

// Two action lists, each meant for a tab of its own, and the form that shows them. The actions
// differ in which of shortcut, switch, hint and comments they have, so that filled and empty
// fields both occur. Tests call AddList themselves, as the form starts without tabs. Form is
// declared last and so destroyed first, while the actions it refers to still exist.
class HelpForm : public testing::Test {
protected:
    HelpForm() : Manager(&Window), Main(&Window) {
        Help = CreateInternal<TCheckAction>("caHelp", &Manager);
        Help->ScriptName = "Help";
        Help->Switch = "h";
        Help->SetShortCut(QKeySequence(Qt::Key_F12));
        About = CreateInternal<TNopeAction>("naAbout", &Manager);
        About->ScriptName = "About";
        // Hints and comments may hold markup, which RichText returns as written and toPlainText
        // without the tags.
        About->SetHint("About <b>Varnock</b>");
        Open = CreateInternal<TWidestringAction>("waOpenFile", &Main);
        Open->ScriptName = "OpenFile";
        Open->Switch = "o";
        Open->SetShortCut(QKeySequence("Ctrl+O"));
        Open->SetHint("Open a file");
        Open->Comments = QStringList({"first <i>line</i>", "second line"});
        Fix = CreateInternal<TNopeAction>("naFix", &Main);
        // Fix has neither switch, shortcut, hint nor comments: the case for the empty fields.
        Fix->ScriptName = "Fix";
    }

    QWidget Window;
    TVxActionList Manager;
    TVxActionList Main;
    TCheckAction* Help;
    TNopeAction* About;
    TWidestringAction* Open;
    TNopeAction* Fix;
    THelpForm Form;
};

TEST_F(HelpForm, ListsEachListUnderItsTabSortedWithShortcuts) {
    EXPECT_EQ(Form.windowTitle(), "Help for Shortcuts, Script and Macros");
    Form.AddList("main", &Manager);
    Form.AddList("actions", &Main);
    ASSERT_EQ(Form.pc->count(), 2);
    EXPECT_EQ(Form.pc->tabText(0), "main");
    EXPECT_EQ(Form.pc->tabText(1), "actions");
    EXPECT_EQ(Form.FindPage("main"), 0);
    // The name of a tab must match in case, and -1 means that there is none.
    EXPECT_EQ(Form.FindPage("Main"), -1);
    QListWidget* MainBox = Form.ListBoxOn(0);
    QListWidget* ActionsBox = Form.ListBoxOn(1);
    ASSERT_TRUE(MainBox && ActionsBox);
    // The boxes are numbered from 1, although the tabs count from 0.
    EXPECT_EQ(MainBox->objectName(), "lb1");
    EXPECT_EQ(ActionsBox->objectName(), "lb2");
    // About was added after Help, so the order comes from the sorting.
    EXPECT_EQ(Items(MainBox), QStringList({"About", "Help (F12)"}));
    EXPECT_EQ(Items(ActionsBox), QStringList({"Fix", "OpenFile (Ctrl+O)"}));

    // The same tab again: listed once more.
    Form.AddList("main", &Manager);
    // Adding under a known name fills the existing page, so MainBox still points at a live box.
    // Entries are added to the old ones, not put in their place.
    EXPECT_EQ(Form.pc->count(), 2);
    EXPECT_EQ(Items(MainBox), QStringList({"About", "About", "Help (F12)", "Help (F12)"}));
}

TEST_F(HelpForm, ListsOnlyWhatScriptsCanCallAndTheLanguagesOwnEntries) {
    auto* Run = CreateInternal<TWidestringAction>("waRunScript", &Main);
    // It has a switch but no script name, so no script could call it and it must stay out of the
    // list.
    Run->Switch = "run";
    Form.AddList("actions", &Main);
    EXPECT_EQ(Items(Form.ListBoxOn(0)), QStringList({"Fix", "OpenFile (Ctrl+O)"}));

    Form.AddEntries("language", {{"IntToStr", "function IntToStr(Value: Int64): string;",
                                  "The number in <decimal>.", "S := IntToStr(42)"}});
    Form.pc->setCurrentIndex(1);
    EXPECT_EQ(Items(Form.ListBoxOn(1)), QStringList{"IntToStr"});
    EXPECT_EQ(Form.leName->toPlainText(), "IntToStr");
    // Entries of the language are plain text: <decimal> stays readable, where the hint of an
    // action would have it read as markup.
    EXPECT_EQ(Form.leHint->toPlainText(), "The number in <decimal>.");
    EXPECT_EQ(Form.leSyntaxe->text(), "function IntToStr(Value: Int64): string;");
    // The heading and the closing semicolon are added by the form; the example was given without
    // them.
    EXPECT_EQ(Form.leCommentaire->toPlainText(), "For instance:\nS := IntToStr(42);");
    // Nothing to run on a double click.
    Form.lbDblClick(Form.ListBoxOn(1));
}

TEST_F(HelpForm, ALongDeclarationWrapsAndTheTextsBelowMakeRoom) {
    // Set before AddList, which copies the name into the box. It sorts after Fix and is therefore
    // row 1 below.
    Open->ScriptName = "OpenTheFileWithAVeryLongNameThatNoLineOfTheBoxCanHoldWhole";
    Form.AddList("actions", &Main);
    Form.resize(700, 500);
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    // Measured while Fix, the first row, is shown, whose declaration fits on one line.
    const int Short = Form.leSyntaxe->height();
    Form.ListBoxOn(0)->setCurrentRow(1);
    EXPECT_GT(Form.leSyntaxe->height(), Short);
    EXPECT_GT(Form.leSwitch->y(), Form.leSyntaxe->geometry().bottom());
    EXPECT_GT(Form.leCommentaire->y(), Form.leSwitch->geometry().bottom());
}

TEST_F(HelpForm, ShowsTheSelectedActionOfTheVisibleTab) {
    Form.AddList("main", &Manager);
    Form.AddList("actions", &Main);
    // Filling a list shows its first action.
    EXPECT_EQ(Form.leName->RichText(), "Fix    <size 12><color Black></color></size>");
    EXPECT_EQ(Form.leSwitch->RichText(),
              "<i>Switch:    </i><B><color Navy><size 10> N/A </size></color></B>");
    EXPECT_EQ(Form.leSyntaxe->text(), "procedure Fix;");

    Form.pc->setCurrentIndex(1);
    QListWidget* ActionsBox = Form.ListBoxOn(1);
    ActionsBox->setCurrentRow(1);
    EXPECT_EQ(Form.leName->RichText(), "OpenFile    <size 12><color Black>Ctrl+O</color></size>");
    EXPECT_EQ(Form.leHint->RichText(), "Open a file");
    EXPECT_EQ(Form.leSyntaxe->text(), "procedure OpenFile(const aWidestring:widestring);");
    EXPECT_EQ(Form.leSwitch->RichText(),
              "<i>Switch:    </i><B><color Navy><size 10>/o=aWidestring</size></color></B>");
    // The source text joins the comment lines with a carriage return and a line feed, while the
    // text as displayed has a bare line feed.
    EXPECT_EQ(Form.leCommentaire->RichText(), "first <i>line</i>\r\nsecond line");
    EXPECT_EQ(Form.leCommentaire->toPlainText(), "first line\nsecond line");

    Form.pc->setCurrentIndex(0);
    EXPECT_EQ(Form.leName->RichText(), "About    <size 12><color Black></color></size>");
    EXPECT_EQ(Form.leHint->RichText(), "About <b>Varnock</b>");
    Form.ListBoxOn(0)->setCurrentRow(1);
    EXPECT_EQ(Form.leName->RichText(), "Help    <size 12><color Black>F12</color></size>");
    // A check action has two declarations, one that sets the state and one that switches it over.
    // Its switch likewise has three forms instead of one with a value.
    EXPECT_EQ(Form.leSyntaxe->text(),
              "procedure setHelp(const fisTrue:Boolean);\r\nprocedure Help;");
    EXPECT_EQ(Form.leSwitch->RichText(),
              "<i>Switch:    </i><B><color Navy><size 10>/h +h -h</size></color></B>");

    Form.pc->setCurrentIndex(1);
    // Each tab keeps its own selection: row 1 was chosen before leaving, and coming back shows it
    // again, not the first row.
    EXPECT_EQ(Form.leName->RichText(), "OpenFile    <size 12><color Black>Ctrl+O</color></size>");

    // An action that is gone shows nothing new.
    delete Open;
    // The row of the deleted action is still in the box. A click on it must find that the action
    // is gone, and so the texts stay as they were.
    Form.lbClick(ActionsBox);
    Form.lbDblClick(ActionsBox);
    EXPECT_EQ(Form.leName->RichText(), "OpenFile    <size 12><color Black>Ctrl+O</color></size>");
}

TEST_F(HelpForm, DoubleClickRunsTheActionUnlessItIsDisabled) {
    Form.AddList("actions", &Main);
    Form.resize(800, 600);
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    int Fixed = 0;
    Fix->OnApply = [&] { ++Fixed; };
    QListWidget* Box = Form.ListBoxOn(0);
    // Fix sorts before OpenFile, so it is row 0. The rectangle has meaning only after the box has
    // been laid out, hence the wait for the window above.
    const QPoint FixRow = Box->visualItemRect(Box->item(0)).center();
    // The press of a double click goes first.
    const auto DoubleClick = [&] {
        QTest::mouseClick(Box->viewport(), Qt::LeftButton, {}, FixRow);
        QTest::mouseDClick(Box->viewport(), Qt::LeftButton, {}, FixRow);
    };
    DoubleClick();
    EXPECT_EQ(Fixed, 1);
    Fix->setEnabled(false);
    // A disabled action is left alone here, although a script can still call it.
    DoubleClick();
    EXPECT_EQ(Fixed, 1);

    // A check action is switched over, as by its shortcut.
    Form.AddList("main", &Manager);
    Form.pc->setCurrentIndex(1);
    QListWidget* MainBox = Form.ListBoxOn(1);
    // Row 1 is Help, as About sorts before it.
    MainBox->setCurrentRow(1);
    Form.lbDblClick(MainBox);
    EXPECT_TRUE(Help->Checked());
}

TEST_F(HelpForm, ResizingStretchesTheListsAndTheTexts) {
    Form.show();
    // One size larger and one smaller, since a layout that only grows would pass with the first
    // alone.
    for (const QSize Size : {QSize(900, 700), QSize(640, 480)}) {
        Form.resize(Size);
        const int Margin = DesignPixels(8);
        EXPECT_EQ(Form.pc->height(), Size.height() - Form.pc->y() - Margin);
        // bottom() of a QRect is the last row inside it, so 1 is added to get the edge. With a
        // margin of 8 and a height of 700, bottom() is 691 and the edge 692.
        EXPECT_EQ(Form.leCommentaire->geometry().bottom() + 1, Size.height() - Margin);
        // From the left edge of the texts to the margin on the right; all five parts share this
        // width.
        const int Width = Size.width() - Form.leName->x() - Margin;
        for (QWidget* Part :
             {static_cast<QWidget*>(Form.leName), static_cast<QWidget*>(Form.leHint),
              static_cast<QWidget*>(Form.leSwitch), static_cast<QWidget*>(Form.leSyntaxe),
              static_cast<QWidget*>(Form.leCommentaire)})
            EXPECT_EQ(Part->width(), Width) << Part->objectName().toStdString();
    }
}

TEST_F(HelpForm, TheDocumentationLineTakesTheBottomOfTheComments) {
    Form.show();
    Form.resize(900, 700);
    const int Margin = DesignPixels(8);
    EXPECT_FALSE(Form.leDocs->isVisible());
    Form.SetDocumentation("Manual: <b>man varnock</b>");
    EXPECT_TRUE(Form.leDocs->isVisible());
    EXPECT_EQ(Form.leDocs->toPlainText(), "Manual: man varnock");
    for (const QSize Size : {QSize(900, 700), QSize(640, 480)}) {
        Form.resize(Size);
        EXPECT_EQ(Form.leDocs->geometry().bottom() + 1, Size.height() - Margin);
        // While the line is shown, the comments end one margin above it and no longer at the
        // window's margin.
        EXPECT_EQ(Form.leCommentaire->geometry().bottom() + 1, Form.leDocs->y() - Margin);
        EXPECT_EQ(Form.leDocs->width(), Form.leName->width());
        EXPECT_EQ(Form.leDocs->x(), Form.leCommentaire->x());
    }
    // Without a text the comments reach the bottom again.
    Form.SetDocumentation("");
    EXPECT_FALSE(Form.leDocs->isVisible());
    // 480 is the height left by the last turn of the loop.
    EXPECT_EQ(Form.leCommentaire->geometry().bottom() + 1, 480 - Margin);
}

}  // namespace
