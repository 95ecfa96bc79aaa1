// The window from the keyboard alone: Tab goes through every control of each
// page, each stop a control that can be seen and used; the report's links are
// followed by Enter; the Settings page's paths can be typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "EbmlWriter.h"
#include "IsolatedHome.h"
#include "OpenedWindow.h"
#include "TestPrograms.h"
#include "uHelpForm.h"
#include "uLinkEdit.h"
#include "uMain.h"
#include "uOptionsFrame.h"
#include "uScriptFrame.h"
#include "uVxAppliMan.h"
#include "uWideDialogEdit.h"

namespace {

// A stand-in for mkvmerge in Folder that writes the file it is asked for.
QString WriteFakeMkvmergeIn(const QString& Folder) {
    QDir().mkpath(Folder);
    const QString Path = QDir(Folder).filePath("mkvmerge");
    EXPECT_TRUE(
        WriteFakeMkvmerge(Path, "printf 'Progress: 100%%\\r'; cp \"$src\" \"$out\"; exit 0"));
    return Path;
}

// The widgets Tab stops at, from the one with the focus round to it again
// (at most Limit stops, so that a chain that never comes back ends).
QList<QWidget*> TabStops(int Limit = 80) {
    QList<QWidget*> Stops;
    QWidget* First = QApplication::focusWidget();
    if (!First) return Stops;
    Stops << First;
    for (int Step = 0; Step < Limit; ++Step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* Now = QApplication::focusWidget();
        if (!Now || Now == First) break;
        // The report holds the focus while Tab goes through its links.
        if (Now == Stops.back()) continue;
        Stops << Now;
    }
    return Stops;
}

QString NameOf(const QWidget* Widget) {
    return QString::fromLatin1(Widget->metaObject()->className()) + u' ' + Widget->objectName() +
           QStringLiteral(" in ") +
           (Widget->parentWidget() ? Widget->parentWidget()->objectName() : QString());
}

// The stop looks otherwise with the focus than without it.
bool FocusShows(QWidget* Stop) {
    Stop->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const QImage Focused = Stop->grab().toImage();
    Stop->clearFocus();
    QCoreApplication::processEvents();
    const QImage Unfocused = Stop->grab().toImage();
    Stop->setFocus(Qt::TabFocusReason);
    return Focused != Unfocused;
}

// Every stop can be seen and used: shown, enabled, on screen inside its
// window, and its focus seen.
void ExpectUsableStops(const QList<QWidget*>& Stops, const char* Page) {
    ASSERT_GE(Stops.size(), 2) << Page;
    for (QWidget* Stop : Stops) {
        EXPECT_TRUE(FocusShows(Stop))
            << Page << ": focus not seen on " << NameOf(Stop).toStdString();
        EXPECT_TRUE(Stop->isVisible()) << Page << ": " << NameOf(Stop).toStdString();
        EXPECT_TRUE(Stop->isEnabled()) << Page << ": " << NameOf(Stop).toStdString();
        QWidget* Window = Stop->window();
        QWidget* AtCentre = Window->childAt(Stop->mapTo(Window, Stop->rect().center()));
        EXPECT_TRUE(AtCentre == Stop || Stop->isAncestorOf(AtCentre))
            << Page << ": hidden behind others: " << NameOf(Stop).toStdString();
    }
}

class Keyboard : public testing::Test {
protected:
    void SetUp() override {
        IsolatedHome::WipeConfiguration();
        Form = OpenedWindow();
        Form->gp->SetPrefsNoneChosen(true);
        ASSERT_TRUE(QDir().mkpath(Root.filePath("temp")));
        Form->waTempFolder->SetValue(Root.filePath("temp") + "/");
    }
    void TearDown() override { Form.reset(); }

    QTemporaryDir Root;
    std::unique_ptr<TForm1> Form;
};

TEST_F(Keyboard, TabGoesThroughTheWindowAndTheReportsLinks) {
    Form->tbOpen->setFocus();
    const QList<QWidget*> Stops = TabStops();
    ExpectUsableStops(Stops, "welcome");
    EXPECT_TRUE(Stops.contains(Form->leComment));
    EXPECT_TRUE(Stops.contains(Form->MainBtn));

    // The welcome's links one after another, then Enter on "paste" (the
    // second) asks the clipboard; on "open" it would show the dialog.
    Form->leComment->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form->leComment, Qt::Key_Tab);
    EXPECT_EQ(Form->leComment->CurrentLink(), 0);
    QTest::keyClick(Form->leComment, Qt::Key_Tab);
    EXPECT_EQ(Form->leComment->CurrentLink(), 1);
    EXPECT_EQ(Form->leComment->Links().value(1).Link.Target, "paste");
    QTest::keyClick(Form->leComment, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), Form->leComment) << "Tab leaves after the last link";
}

TEST_F(Keyboard, EnterOnTheReportsLinkFixesAndTheKeysScrollIt) {
    // Many gaps: a report longer than the window, its Fix link at its end.
    using namespace ebml::mkv;
    std::vector<QByteArray> Children{Info(1000000, 291000), Tracks({Track(1, Video, 40000000)})};
    for (uint64_t Start = 0; Start <= 280000; Start += 10000)
        Children.push_back(VideoCluster(Start, 1, 40, 960));
    Form->waFichiermkvmerge->SetValue(WriteFakeMkvmergeIn(Root.filePath("bin")));
    Form->waOpenFile->SetValue(WriteFile(Root.path(), "many.mkv", File(Children)));
    QScrollBar* Bar = Form->leComment->verticalScrollBar();
    ASSERT_GT(Bar->maximum(), 0) << "the report fits: nothing to scroll";

    Form->leComment->setFocus(Qt::TabFocusReason);
    Bar->setValue(0);
    QTest::keyClick(Form->leComment, Qt::Key_PageDown);
    EXPECT_GT(Bar->value(), 0);
    QTest::keyClick(Form->leComment, Qt::Key_Tab);
    ASSERT_EQ(Form->leComment->Links().value(Form->leComment->CurrentLink()).Link.Target, "fix");
    QTest::keyClick(Form->leComment, Qt::Key_Return);
    EXPECT_EQ(Form->MainAction(), Form->naShowInFolder)
        << Form->leComment->RichText().toStdString();
}

TEST_F(Keyboard, EachTabOfTheSettingsIsWalkedAndItsPathsTyped) {
    // The key that shows the page, pressed on the main button: the keys go to
    // the page, not to the button it covers.
    Form->MainBtn->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form->MainBtn, Qt::Key_F10);
    QCoreApplication::processEvents();
    TOptionsFrame* Page = Form->OptionsFrame();
    ASSERT_TRUE(Page->isVisible());
    EXPECT_TRUE(Page->isAncestorOf(QApplication::focusWidget()))
        << NameOf(QApplication::focusWidget()).toStdString();
    const struct {
        const char* Name;
        std::vector<QWidget*> Required;
    } Tabs[] = {
        {"Preferences", {}},
        {"MKVmerge",
         {Page->feMkvMerge->TntEdit, Page->feMkvMerge->TntSpeedButton, Page->cbEnchainer}},
        {"Save", {Page->cbSameFolder}},
        {"Advanced",
         {Page->deTempFolder->TntEdit, Page->deTempFolder->TntSpeedButton, Page->EdTolerance,
          Page->cbPrecise}},
    };
    for (int Tab = 0; Tab < Page->pc->count(); ++Tab) {
        Page->pc->setCurrentIndex(Tab);
        QCoreApplication::processEvents();
        Page->pc->tabBar()->setFocus(Qt::TabFocusReason);
        const QList<QWidget*> Stops = TabStops();
        ExpectUsableStops(Stops, Tabs[Tab].Name);
        for (QWidget* Required : Tabs[Tab].Required)
            EXPECT_TRUE(Stops.contains(Required))
                << Tabs[Tab].Name << ": no stop at " << NameOf(Required).toStdString();
    }

    // The save folder, once it counts, is reached and typed like the others.
    Form->baSameFolder->SetValue(false);
    Page->pc->setCurrentIndex(2);
    Page->cbSameFolder->setFocus(Qt::TabFocusReason);
    const QList<QWidget*> SaveStops = TabStops();
    EXPECT_TRUE(SaveStops.contains(Page->deSaveFolder->TntEdit));
    EXPECT_TRUE(SaveStops.contains(Page->deSaveFolder->TntSpeedButton));

    const QString Mkvmerge = WriteFakeMkvmergeIn(Root.filePath("typed"));
    const struct {
        int Tab;
        TWideDialogEdit* Field;
        QString Typed;
        std::function<QString()> Setting;
    } Typed[] = {
        {1, Page->feMkvMerge, Mkvmerge, [this]() { return Form->waFichiermkvmerge->Value; }},
        {2, Page->deSaveFolder, Root.path(), [this]() { return Form->waSaveFolder->Value; }},
        {3, Page->deTempFolder, Root.filePath("temp"),
         [this]() { return Form->waTempFolder->Value; }},
    };
    for (const auto& T : Typed) {
        Page->pc->setCurrentIndex(T.Tab);
        T.Field->TntEdit->setFocus(Qt::TabFocusReason);
        T.Field->TntEdit->selectAll();
        QTest::keyClicks(T.Field->TntEdit, T.Typed);
        QTest::keyClick(T.Field->TntEdit, Qt::Key_Return);
        EXPECT_EQ(T.Setting(), T.Typed);
    }
    EXPECT_TRUE(Form->MkvmergeFound());
    EXPECT_FALSE(Page->labNotFound->isVisible());
}

TEST_F(Keyboard, TheScriptAndAboutPagesAndTheHelpWindowAreWalked) {
    Form->am->caScript->SetChecked(true);
    ASSERT_TRUE(Form->am->ScriptPage->isVisible());
    Form->am->ScriptPage->ExecuteBtn->setFocus(Qt::TabFocusReason);
    ExpectUsableStops(TabStops(), "Script");
    Form->am->caScript->SetChecked(false);

    Form->am->caAbout->SetChecked(true);
    Form->tbAbout->setFocus(Qt::TabFocusReason);
    ExpectUsableStops(TabStops(), "About");
    Form->am->caAbout->SetChecked(false);

    Form->am->caHelp->SetChecked(true);
    THelpForm* Help = Form->am->HelpForm();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Help));
    Help->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Help));
    Help->pc->setFocus(Qt::TabFocusReason);
    ExpectUsableStops(TabStops(), "Help");
    Form->am->caHelp->SetChecked(false);
}

}  // namespace
