// The Settings page of the main window: every setting changed on the page,
// by a switch or by a script shows on the page and in its action, is kept at
// exit in the mode chosen and found again at the next start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QScrollArea>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "IsolatedHome.h"
#include "Jumps.h"
#include "OpenedWindow.h"
#include "TestPrograms.h"
#include "Unwritable.h"
#include "uLinkEdit.h"
#include "uMain.h"
#include "uMatroska.h"
#include "uOptionsFrame.h"
#include "uVxAppliMan.h"
#include "uVxScript.h"
#include "uWideDialogEdit.h"

namespace {

// An executable file called Name in Folder.
QString Program(const QString& Folder, const QString& Name) {
    // Makes the folder when it is missing, so a test can name a subfolder of its temporary folder
    // without creating it first.
    QDir().mkpath(Folder);
    const QString Path = QDir(Folder).filePath(Name);
    EXPECT_TRUE(WriteText(Path, "#!/bin/sh\nexit 0\n"));
    // The permissions given replace the whole set, so reading and writing are listed again beside
    // the execute bit that makes the file count as a program.
    QFile::setPermissions(Path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return Path;
}

// Fails the test when a modal window (the question at exit) comes up.
struct NoQuestion {
    // The connection below captures this object and ends with the timer, so a watch has to stay
    // where it was made and live as long as the closing it observes.
    QTimer Timer;
    bool Asked = false;
    NoQuestion() {
        Timer.setInterval(20);
        // A modal dialog runs its own event loop, in which this timer goes on firing. Rejecting
        // the dialog lets the blocked call return, so an unexpected question makes the test fail
        // through Asked instead of hanging it.
        QObject::connect(&Timer, &QTimer::timeout, [this]() {
            for (QWidget* Window : QApplication::topLevelWidgets())
                if (auto* Dialog = qobject_cast<QDialog*>(Window); Dialog && Dialog->isVisible()) {
                    Asked = true;
                    Dialog->reject();
                }
        });
        Timer.start();
    }
};

// Each test begins with a wiped configuration and goes through windows with Start and Quit. What
// Quit has kept is what the next Start within the same test finds, so a test of persistence needs
// both, in that order.
class Settings : public testing::Test {
protected:
    // The order matters: wiping after the key is written would remove it. The QSettings object is
    // a temporary, so its value is written out when the statement ends, before a window is built.
    // The test that loops over cases also calls this by hand.
    void SetUp() override {
        IsolatedHome::WipeConfiguration();
        // Kept for this program already: the normal mode, no question at exit.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Orvane", "Varnock")
            .setValue("ExeName", QCoreApplication::applicationFilePath());
    }

    // As the user finds it: the settings as kept.
    std::unique_ptr<TForm1> Start(TVxScript* Engine = nullptr) {
        // With FrameByFrame the helper leaves the precise setting alone. Its default mode would
        // set it to false after loading and so hide what was really kept.
        return OpenedWindow(Engine, TAnalysisMode::FrameByFrame);
    }
    // Closes the window as the user does, which keeps the settings.
    void Quit(std::unique_ptr<TForm1>& Form) {
        // The watch has to run before close() is called, since the question would come up inside
        // that call. The caller's pointer is taken by reference and left empty, so a test can put
        // its next window into the same variable.
        NoQuestion Watch;
        Form->close();
        Form.reset();
        EXPECT_FALSE(Watch.Asked);
    }
    // Runs a command line on a window that is already open. The list is replaced, not extended, so
    // switches of an earlier call are not carried out a second time.
    void RunSwitches(TForm1& Form, const QStringList& Arguments) {
        Form.am->SwitchParser->Arguments = Arguments;
        Form.am->SwitchParser->ProcessCommandLine();
    }

    // A new folder for each test, removed with the fixture.
    QTemporaryDir Root;
};

}  // namespace

// Goes through a table of ways to change a setting. Check runs twice for each: on the window where
// the change was made, then on a second window started after quitting. The same expectations thus
// cover the action, the page and the kept file.
TEST_F(Settings, EachWayOfChangingShowsOnThePageAndIsFoundAgain) {
    const QString Merge = Program(Root.filePath("tools"), "mkvmerge");
    const QString NotMerge = Program(Root.filePath("tools"), "ffmpeg");
    struct TCase {
        const char* Name;
        std::function<void(TForm1&)> Change;
        std::function<void(TForm1&)> Check;
    };
    // Builds a check for one number. Value is captured by copy because the check is called long
    // after this function has returned. Both the action and the text of the field are compared, so
    // a page that was not refreshed is noticed.
    const auto ToleranceIs = [](int Value) {
        return [Value](TForm1& F) {
            EXPECT_EQ(F.iaTolerance->Value, Value);
            EXPECT_EQ(F.OptionsFrame()->EdTolerance->text(), QString::number(Value));
        };
    };
    const TCase Cases[] = {
        {"tolerance typed on the page",
         [](TForm1& F) {
             // The page is opened and the field's tab brought to the front first, because a field
             // that is not showing cannot take the focus and the keys.
             F.am->caOptions->trigger();
             F.OptionsFrame()->pc->setCurrentWidget(F.OptionsFrame()->TntTabSheet4);
             F.OptionsFrame()->EdTolerance->setFocus();
             // With the whole text selected, typing replaces the old number instead of adding to
             // it. The leading space is deliberate: \" 250\" has to give 250.
             F.OptionsFrame()->EdTolerance->selectAll();
             QTest::keyClicks(F.OptionsFrame()->EdTolerance, " 250");
             // Moving the focus to another control leaves the field, and leaving it is what hands
             // the typed text over to the setting.
             F.OptionsFrame()->cbPrecise->setFocus();
         },
         ToleranceIs(250)},
        {"tolerance by a switch", [this](TForm1& F) { RunSwitches(F, {"/tol=800"}); },
         ToleranceIs(800)},
        {"tolerance by a script",
         [](TForm1& F) {
             // The engine is found by the object name and the parent that the loop below gives it;
             // without either the search returns null.
             auto* Engine = F.findChild<TVxScript*>("TestEngine");
             // A failed ASSERT returns from this lambda only, not from the test, so Check still
             // runs afterwards and reports the unchanged value as well.
             ASSERT_TRUE(Engine);
             ASSERT_TRUE(Engine->Engine().Compile("begin Tolerance(75); end."));
             ASSERT_TRUE(Engine->Engine().Run());
         },
         ToleranceIs(75)},
        {"mkvmerge by a switch", [this, Merge](TForm1& F) { RunSwitches(F, {"/k=" + Merge}); },
         [Merge](TForm1& F) {
             EXPECT_EQ(F.waFichiermkvmerge->Value, Merge);
             EXPECT_EQ(F.OptionsFrame()->feMkvMerge->FileName(), Merge);
             EXPECT_TRUE(F.naFix->isEnabled());
             // isHidden() looks at the widget's own state, whereas isVisible() would also need the
             // page and the tab to be showing. The page is not opened in this case, so only the
             // former can tell whether the warning is put away.
             EXPECT_TRUE(F.OptionsFrame()->memoNoFile->isHidden());
             EXPECT_TRUE(F.OptionsFrame()->labNotFound->isHidden());
         }},
        {"another program as mkvmerge",
         [this, NotMerge](TForm1& F) { RunSwitches(F, {"/k=" + NotMerge}); },
         [NotMerge](TForm1& F) {
             EXPECT_EQ(F.waFichiermkvmerge->Value, NotMerge);
             // The path stays readable, marked as not found.
             EXPECT_EQ(F.OptionsFrame()->feMkvMerge->FileName(), NotMerge);
             // The frame-level repair is written without mkvmerge.
             EXPECT_TRUE(F.naFix->isEnabled());
             EXPECT_FALSE(F.OptionsFrame()->memoNoFile->isHidden());
             EXPECT_FALSE(F.OptionsFrame()->labNotFound->isHidden());
         }},
        {"save folder by a switch", [this](TForm1& F) { RunSwitches(F, {"/sv=a=b"}); },
         [](TForm1& F) {
             // The value itself contains an equals sign: only the first one separates the switch
             // from its value, so \"/sv=a=b\" gives \"a=b\".
             EXPECT_EQ(F.waSaveFolder->Value, "a=b");
             EXPECT_EQ(F.OptionsFrame()->deSaveFolder->Folder(), "a=b");
         }},
        {"the Cluster comparison by a switch", [this](TForm1& F) { RunSwitches(F, {"-precise"}); },
         [](TForm1& F) {
             // A leading minus turns a yes-or-no setting off; the program test further down turns
             // the same one on with \"+precise\".
             EXPECT_FALSE(F.baPrecise->Value);
             EXPECT_FALSE(F.OptionsFrame()->cbPrecise->isChecked());
         }},
        {"same folder unticked on the page",
         [](TForm1& F) {
             F.am->caOptions->trigger();
             F.OptionsFrame()->pc->setCurrentWidget(F.OptionsFrame()->TntTabSheet3);
             F.OptionsFrame()->cbSameFolder->click();
         },
         [](TForm1& F) {
             EXPECT_FALSE(F.baSameFolder->Value);
             EXPECT_FALSE(F.OptionsFrame()->cbSameFolder->isChecked());
             // Unticking the box also frees the save folder field, which is greyed as long as the
             // fixed file goes beside the original.
             EXPECT_TRUE(F.OptionsFrame()->deSaveFolder->isEnabled());
         }},
        {"same folder by a script",
         [](TForm1& F) {
             auto* Engine = F.findChild<TVxScript*>("TestEngine");
             ASSERT_TRUE(Engine);
             ASSERT_TRUE(Engine->Engine().Compile("begin SameFolder(False); end."));
             ASSERT_TRUE(Engine->Engine().Run());
         },
         [](TForm1& F) {
             EXPECT_FALSE(F.baSameFolder->Value);
             EXPECT_FALSE(F.OptionsFrame()->cbSameFolder->isChecked());
         }},
        {"move on ticked on the page",
         [](TForm1& F) {
             F.am->caOptions->trigger();
             F.OptionsFrame()->pc->setCurrentWidget(F.OptionsFrame()->TntTabSheet2);
             F.OptionsFrame()->cbEnchainer->click();
         },
         [](TForm1& F) {
             EXPECT_TRUE(F.baEnchainer->Value);
             EXPECT_TRUE(F.OptionsFrame()->cbEnchainer->isChecked());
         }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // The framework calls SetUp once for the whole test. Without this call a case would start
        // with the settings kept by the case before it, and could pass on a value it did not set
        // itself.
        SetUp();
        TVxScript Engine;
        Engine.setObjectName("TestEngine");
        auto Form = Start(&Engine);
        // As a child of the window the engine can be found by the script cases. A window deletes
        // its children, and this engine is a local variable, so it has to be detached again before
        // Quit destroys the window.
        Engine.setParent(Form.get());
        Case.Change(*Form);
        QApplication::processEvents();
        Case.Check(*Form);
        Engine.setParent(nullptr);
        Quit(Form);
        // Found again at the next start.
        Form = Start();
        // This window was started without the test's engine and without any change made to it, so
        // a value that matches can only come from the kept settings.
        Case.Check(*Form);
        Quit(Form);
    }
}

TEST_F(Settings, ToleranceFieldTakesWholeNumbersOnly) {
    auto Form = Start();
    const QLabel* Note = Form->OptionsFrame()->labToleranceNote;
    const QString Rule = "a text that is not a number gives 500";
    EXPECT_TRUE(Note->text().contains(Rule)) << Note->text().toStdString();
    EXPECT_TRUE(Form->OptionsFrame()->EdTolerance->toolTip().contains(Rule));
    // A number out of range is refused beside the field, and the field shows
    // the tolerance again; a text that is no number gives 500.
    const struct {
        const char* Typed;
        int Expected;
        bool Refused;
    } Cases[] = {{"abc", 500, false},
                 {" 250", 250, false},
                 {"5", 5, false},
                 {"1", 1, false},
                 {"2147483647", 2147483647, false},
                 {"-20", 300, true},
                 {"0", 300, true},
                 {"2147483648", 300, true},
                 {"99999999999999999999999", 300, true},
                 {"", 500, false},
                 {"12x", 500, false}};
    // The rows 1 and 2147483647 are the ends of the accepted range, 0 and 2147483648 the first
    // numbers beyond them. The 23-digit row is too large even for 64 bits and still has to count
    // as a number out of range, not as a text. An empty field and \"12x\" count as texts.
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Typed);
        // 300 is neither the 500 given for a text nor one of the numbers typed, so finding 300
        // afterwards means the entry was refused.
        Form->iaTolerance->SetValue(300);
        Form->OptionsFrame()->EdTolerance->setText(Case.Typed);
        // Calls the handler for leaving the field directly, so the page need not be open and no
        // focus has to move.
        Form->OptionsFrameEdToleranceExit(Form->OptionsFrame()->EdTolerance);
        EXPECT_EQ(Form->iaTolerance->Value, Case.Expected);
        EXPECT_EQ(Form->OptionsFrame()->EdTolerance->text(), QString::number(Case.Expected));
        // The refusal has to disappear again as well: the empty text follows four refused numbers
        // in the table, and its row expects a note without the refusal while the rule is still
        // there.
        EXPECT_EQ(Note->text().contains("the tolerance stays 300."), Case.Refused)
            << Note->text().toStdString();
        EXPECT_TRUE(Note->text().contains(Rule));
    }
    // Executed from the user interface, the tolerance starts at 0 and is
    // raised to 10.
    Form->iaTolerance->trigger();
    EXPECT_EQ(Form->iaTolerance->Value, 10);
    // Ctrl+S, the save folder's key, has no prepare step: nothing happens.
    const QString Before = Form->waSaveFolder->Value;
    Form->waSaveFolder->trigger();
    EXPECT_EQ(Form->waSaveFolder->Value, Before);
    Quit(Form);
}

// A bad tolerance kept in the settings is told once under the welcome text
// and replaced by 500; a switch refused is told under the report too, and
// what followed it is not done. Neither is kept.
TEST_F(Settings, ABadToleranceIsToldInTheReportAndNeverKept) {
    // The bad value has to be in the file before Start, because the settings are loaded when the
    // window is first shown.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Orvane", "Varnock")
        .setValue("Form1/Tolerance", "-1");
    auto Form = Start();
    // The report is filled bit by bit while events run, so its text is read once filling has
    // ended. The wait is at most 500 turns of 10 ms, about 5 s; after that the text is returned as
    // far as it has come.
    const auto Shown = [&Form]() {
        for (int Turn = 0; Turn < 500 && Form->leComment->Filling(); ++Turn) QTest::qWait(10);
        return Form->leComment->toPlainText();
    };
    const QString Kept =
        "The Tolerance kept in the settings, \"-1\", is not a whole number from 1 "
        "to 2147483647: 500 is used instead.";
    EXPECT_EQ(Shown().count(Kept), 1) << Shown().toStdString();
    EXPECT_TRUE(Shown().contains("Open a .mkv  file for analysis")) << Shown().toStdString();
    EXPECT_EQ(Form->iaTolerance->Value, 500);
    Form->am->caOptions->trigger();
    EXPECT_EQ(Form->OptionsFrame()->EdTolerance->text(), "500");

    const QString Film = Root.filePath("film.mkv");
    ASSERT_TRUE(QFile::copy(SourceDir() + "/samples/gap.mkv", Film));
    // The film is a real sample, so a window without work afterwards shows that the open switch
    // was skipped, not that the file could not be read.
    RunSwitches(*Form, {"/tol=0", "/o=" + Film});
    EXPECT_TRUE(
        Shown().contains("\"0\" is not a value for Tolerance: it takes a whole number "
                         "from 1 to 2147483647. Tolerance stays 500. The switches after "
                         "it were not carried out."))
        << Shown().toStdString();
    EXPECT_EQ(Form->iaTolerance->Value, 500);
    EXPECT_EQ(Form->OptionsFrame()->EdTolerance->text(), "500");
    EXPECT_EQ(Form->Work(), nullptr) << "the file was opened after all";
    Quit(Form);
    // Read through a new QSettings object after the window is gone, so this is the value in the
    // file: the 500 used instead has replaced the \"-1\".
    EXPECT_EQ(QSettings(QSettings::NativeFormat, QSettings::UserScope, "Orvane", "Varnock")
                  .value("Form1/Tolerance")
                  .toString(),
              "500");
}

// A save that fails says so in a message over the window, and the question
// where to keep the settings comes; closed, the window stays. Once the file
// can be written again, quitting saves without a question.
TEST_F(Settings, AFailedSaveIsToldAndTheQuestionComes) {
    const QString File =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Orvane", "Varnock").fileName();
    auto Form = Start();
    // The mode has to be the one that saves to this file. In another mode locking it would not
    // make the save fail, and the test would prove nothing.
    ASSERT_EQ(Form->gp->Mode(), spRegistre);
    Form->iaTolerance->SetValue(650);
    auto Lock = std::make_unique<TUnwritable>(File);
    // Where the lock has no effect the save would succeed, so neither dialog would come.
    if (!Lock->Holds()) GTEST_SKIP() << "the configuration cannot be locked here";

    QStringList Shown;
    QString Message;
    QTimer Watch;
    Watch.setInterval(20);
    // Each tick notes the class of the dialog in front and rejects it, which lets the next one
    // come. Shown therefore holds the dialogs in their order, and a dialog that came twice would
    // be listed twice.
    QObject::connect(&Watch, &QTimer::timeout, [&]() {
        QWidget* Modal = QApplication::activeModalWidget();
        auto* Dialog = qobject_cast<QDialog*>(Modal);
        if (!Dialog || !Dialog->isVisible()) return;
        Shown << Dialog->metaObject()->className();
        if (auto* Box = qobject_cast<QMessageBox*>(Dialog)) Message = Box->text();
        Dialog->reject();
    });
    Watch.start();
    // Both dialogs run inside this call, so it returns only after the watch has dismissed them.
    // False means that the window refused to close.
    EXPECT_FALSE(Form->close());
    Watch.stop();
    EXPECT_EQ(Shown, QStringList({"QMessageBox", "TSavePrefsForm"}));
    EXPECT_TRUE(Message.contains(File)) << Message.toStdString();
    EXPECT_TRUE(Form->isVisible());

    // The lock has to go before Quit, which fails the test if a question still comes. The 650 set
    // before the failed save is then found in the file, so the failure did not lose it.
    Lock.reset();
    Quit(Form);
    QSettings Saved(QSettings::NativeFormat, QSettings::UserScope, "Orvane", "Varnock");
    EXPECT_EQ(Saved.value("Form1/Tolerance").toInt(), 650);
}

TEST_F(Settings, ModeShownOnThePageAndChosenThere) {
    auto Form = Start();
    EXPECT_EQ(Form->gp->Mode(), spRegistre);
    // The buttons 0, 1 and 2 stand for spRegistre, spPortable and spNone, in this order; the steps
    // below rely on it.
    EXPECT_TRUE(Form->OptionsFrame()->rgPrefsItems->button(0)->isChecked());
    // A mode set by its action shows on the page, without counting as the
    // user's choice of keeping nothing.
    Form->gp->SetPrefsNoneChosen(false);
    Form->naPrefsIni->trigger();
    EXPECT_EQ(Form->gp->Mode(), spPortable);
    EXPECT_TRUE(Form->OptionsFrame()->rgPrefsItems->button(1)->isChecked());
    // The mode alone does not tell how it was reached. Set from code, spNone selects the third
    // button but leaves PrefsNoneChosen false; the click further down gives the same mode and sets
    // the flag, and Quit then expects no question.
    Form->gp->SetMode(spNone);
    EXPECT_TRUE(Form->OptionsFrame()->rgPrefsItems->button(2)->isChecked());
    EXPECT_FALSE(Form->gp->PrefsNoneChosen());
    Form->naPrefsReg->trigger();
    EXPECT_EQ(Form->gp->Mode(), spRegistre);

    // "Do not save when quit" clicked: nothing kept, and no question at exit.
    Form->am->caOptions->trigger();
    Form->OptionsFrame()->pc->setCurrentWidget(Form->OptionsFrame()->TntTabSheet1);
    QApplication::processEvents();
    Form->OptionsFrame()->rgPrefsItems->button(2)->click();
    EXPECT_EQ(Form->gp->Mode(), spNone);
    EXPECT_TRUE(Form->gp->PrefsNoneChosen());
    Quit(Form);
}

TEST_F(Settings, MkvmergeTabWarnsWhenTheFieldNamesNoFile) {
    auto Form = Start();
    TOptionsFrame* Page = Form->OptionsFrame();
    Form->am->caOptions->trigger();
    Page->feMkvMerge->SetFileName(Root.filePath("nothing here"));
    // The field is checked when its tab comes to the front, so the name is set first. For the
    // second name the test goes to another tab and back, since choosing the tab that is already
    // current would change nothing.
    Page->pc->setCurrentWidget(Page->TntTabSheet2);
    QApplication::processEvents();
    EXPECT_TRUE(Page->memoNoFile->isVisible());
    Page->pc->setCurrentWidget(Page->TntTabSheet1);
    Page->feMkvMerge->SetFileName(Program(Root.filePath("x"), "mkvmerge"));
    Page->pc->setCurrentWidget(Page->TntTabSheet2);
    QApplication::processEvents();
    EXPECT_FALSE(Page->memoNoFile->isVisible());
    Quit(Form);
}

// Every control of every tab, at the window's smallest size and at a large
// one: inside the part of the page that shows, clear of the close link, and
// never squeezed below the height it needs (a squeezed label loses the feet
// of its letters).
TEST_F(Settings, EveryTabIsWholeAtTheSmallestWindowAndALargeOne) {
    auto Form = Start();
    Form->am->caOptions->trigger();
    TOptionsFrame* Page = Form->OptionsFrame();
    QWidget* Panel = Form->am->PagesPanel;
    // The smallest size tests for squeezing and cutting off, the large one for controls that drift
    // out of place when there is room to spare.
    for (const QSize Size : {Form->minimumSizeHint(), QSize(1000, 750)}) {
        SCOPED_TRACE(
            QStringLiteral("window %1x%2").arg(Size.width()).arg(Size.height()).toStdString());
        Form->resize(Size);
        QApplication::processEvents();
        // The page can reach beyond the panel that holds it, so only their common part counts as
        // showing. Like every rectangle compared below, it is in the panel's coordinates.
        const QRect Shown = QRect(Page->pos(), Page->size()).intersected(Panel->rect());
        // Controls sit at different depths and their own positions are relative to different
        // parents. Mapping each to the panel makes the rectangles comparable.
        const auto InPanel = [Panel](QWidget* W) {
            return QRect(W->mapTo(Panel, QPoint()), W->size());
        };
        EXPECT_TRUE(Shown.contains(InPanel(Page->pc->tabBar())));
        EXPECT_FALSE(InPanel(Page->pc).intersects(InPanel(Form->am->OptionsCloseLink)));
        for (int Tab = 0; Tab < Page->pc->count(); ++Tab) {
            Page->pc->setCurrentIndex(Tab);
            // The tab just chosen is laid out while events are handled; measured earlier, its
            // controls could still have old sizes.
            QApplication::processEvents();
            auto* Scroll = qobject_cast<QScrollArea*>(Page->pc->widget(Tab));
            ASSERT_TRUE(Scroll);
            // The viewport is what a tab shows without scrolling, so a control that can be reached
            // only by scrolling fails the test.
            const QRect View = InPanel(Scroll->viewport()).intersected(Shown);
            for (QWidget* Control : Scroll->widget()->findChildren<QWidget*>()) {
                // The parts of a file field are the field's; its dialog is not shown.
                if (!Control->isVisible() ||
                    qobject_cast<TWideDialogEdit*>(Control->parentWidget()))
                    continue;
                SCOPED_TRACE(Control->objectName().toStdString());
                EXPECT_TRUE(View.contains(InPanel(Control)));
                // A label with wrapped lines needs more height the narrower it is, so it is asked
                // for the height at its present width. Other controls are measured by their size
                // hint.
                const int Needed = Control->hasHeightForWidth()
                                       ? Control->heightForWidth(Control->width())
                                       : Control->sizeHint().height();
                EXPECT_GE(Control->height(), Needed);
            }
        }
    }
    Quit(Form);
}

TEST_F(Settings, SaveFolderGreyedWhileTheSameFolderIsUsed) {
    auto Form = Start();
    TOptionsFrame* Page = Form->OptionsFrame();
    // With a wiped configuration the same folder is used. The test stops here if that changes,
    // since the greyed state expected next would then have no meaning.
    ASSERT_TRUE(Form->baSameFolder->Value);
    EXPECT_FALSE(Page->deSaveFolder->isEnabled());
    EXPECT_FALSE(Page->TntStaticText2->isEnabled());
    // The setting is changed through its action, with the page never opened: the field has to
    // follow the value, not a click on the box.
    Form->baSameFolder->SetValue(false);
    EXPECT_TRUE(Page->deSaveFolder->isEnabled());
    EXPECT_TRUE(Page->TntStaticText2->isEnabled());
    Quit(Form);
}

TEST_F(Settings, ACancelledBrowserLeavesAGoneFolderInTheFieldAndTheSetting) {
    auto Form = Start();
    const QString Gone = Root.filePath("gone") + "/";
    Form->waTempFolder->SetValue(Gone);
    // BrowseFolder returns only when its dialog is closed, so the code that closes it is scheduled
    // beforehand and runs in the event loop. It looks up to 200 times, 10 ms apart, which allows
    // the dialog about 2 s to appear.
    QTimer::singleShot(0, [&]() {
        for (int Turn = 0; Turn < 200; ++Turn) {
            for (QWidget* Window : QApplication::topLevelWidgets())
                if (auto* D = qobject_cast<QFileDialog*>(Window); D && D->isVisible()) {
                    D->reject();
                    return;
                }
            QTest::qWait(10);
        }
    });
    Form->OptionsFrame()->deTempFolder->BrowseFolder();
    // The folder was never created, so a dialog opened on it has to start somewhere else.
    // Cancelling must not let that other place replace the path.
    EXPECT_EQ(Form->waTempFolder->Value, Gone);
    EXPECT_EQ(Form->OptionsFrame()->deTempFolder->Folder(), Gone);
    Quit(Form);
}

TEST_F(Settings, FolderChosenWithTheButtonBecomesTheSetting) {
    auto Form = Start();
    const QString Folder = Root.filePath("fixed films");
    ASSERT_TRUE(QDir().mkpath(Folder));
    QTimer::singleShot(0, [&]() {
        for (int Turn = 0; Turn < 200; ++Turn) {
            QFileDialog* Dialog = nullptr;
            for (QWidget* Window : QApplication::topLevelWidgets())
                if (auto* D = qobject_cast<QFileDialog*>(Window); D && D->isVisible()) Dialog = D;
            if (Dialog) {
                Dialog->selectFile(Folder);
                // done() is protected in QFileDialog but public in QDialog, hence the cast. The
                // call is virtual, so the file dialog's own handling of an accepted choice still
                // runs.
                static_cast<QDialog*>(Dialog)->done(QDialog::Accepted);
                return;
            }
            QTest::qWait(10);
        }
    });
    Form->OptionsFrame()->deSaveFolder->BrowseFolder();
    // The setting holds the folder with a slash at its end although the path chosen had none.
    EXPECT_EQ(Form->waSaveFolder->Value, Folder + "/");
    Quit(Form);
}

// The three modes as the program keeps them, across two runs of the program.
TEST(SettingsProgram, KeptInEachModeAndFoundAtTheNextStart) {
    for (const char* Mode : {"normal", "portable", "none"}) {
        SCOPED_TRACE(Mode);
        QTemporaryDir Folder;
        // A copy of the program is run because the portable mode keeps its file beside the
        // executable; the copy puts that file into the temporary folder, which is new for each
        // mode.
        const QString Copy = Folder.filePath("varnock");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VARNOCK_PROGRAM), Copy));
        QFile::setPermissions(Copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString Conf = Folder.filePath(".config/Orvane/Varnock.conf");
        const QString Ini = Folder.filePath("Varnock.ini");
        QDir().mkpath(Folder.filePath(".config/Orvane"));
        const QString ModeSwitch = Mode == QString("normal")     ? "/pr"
                                   : Mode == QString("portable") ? "/pi"
                                                                 : "/pn";
        const auto Run = [&](const QStringList& Arguments) {
            QProcess Varnock;
            Varnock.setProcessEnvironment(IsolatedEnvironment(Folder.path()));
            Varnock.setProcessChannelMode(QProcess::ForwardedChannels);
            Varnock.start(Copy, Arguments);
            EXPECT_TRUE(Varnock.waitForFinished(60000));
            EXPECT_EQ(Varnock.exitCode(), 0);
        };
        // Returns the text of the portable file if there is one, otherwise that of the normal one.
        // With neither, the string is empty, which is what the mode that keeps nothing expects.
        const auto Kept = [&]() {
            QFile File(QFileInfo::exists(Ini) ? Ini : Conf);
            if (!File.open(QIODevice::ReadOnly)) return QString();
            const QByteArray Bytes = File.readAll();
            // The portable file is UTF-16. The two bytes of its byte order mark are skipped and
            // the rest is counted in units of two bytes: a file of 10 bytes gives 4 characters.
            if (File.fileName() == Ini)
                return QString::fromUtf16(reinterpret_cast<const char16_t*>(Bytes.constData() + 2),
                                          (Bytes.size() - 2) / 2);
            return QString::fromUtf8(Bytes);
        };
        Run({ModeSwitch, "/tol=800", "+precise", "/quit"});
        if (Mode == QString("none")) {
            EXPECT_EQ(Kept(), "");
            continue;
        }
        EXPECT_TRUE(Kept().contains("Tolerance=800")) << Kept().toStdString();
        // Another start that changes nothing writes back what it found (a
        // lone /quit is no command line of its own).
        Run({ModeSwitch, "/quit"});
        EXPECT_TRUE(Kept().contains("Tolerance=800")) << Kept().toStdString();
        // The two formats need not write a true value in the same way, so either spelling is
        // accepted.
        EXPECT_TRUE(Kept().contains("Precise=true", Qt::CaseInsensitive) ||
                    Kept().contains("Precise=1"))
            << Kept().toStdString();
        // The file beside the program may exist in the portable mode only; in the normal mode it
        // would also mislead Kept, which reads it first.
        EXPECT_EQ(QFileInfo::exists(Ini), Mode == QString("portable"));
    }
}

// The example scripts run as a user runs them: varnock /run=SCRIPT /quit, in
// a folder of films made for the test.
namespace {

// Status stays at -1 when the program did not finish in time. That differs from both the 0 of a
// good run and the 1 of a failed script, so neither expectation can be met by a hang.
struct ScriptRun {
    int Status = -1;
    QString Errors;
};

// Folder is the home and, unless another is given, the working folder.
ScriptRun RunVarnock(const QString& Folder, const QStringList& Arguments,
                     const QString& WorkingFolder = {},
                     const QProcessEnvironment& Environment = {}) {
    QProcess Varnock;
    QProcessEnvironment Isolated = IsolatedEnvironment(Folder);
    // The window keeps the timestamp files of a file without gap for Fix:
    // they go with the test's folder.
    QDir(Folder).mkdir(QStringLiteral("tmp"));
    Isolated.insert(QStringLiteral("TMPDIR"), QDir(Folder).filePath(QStringLiteral("tmp")));
    // An environment given by the caller is used whole in place of the isolated one, so the TMPDIR
    // set above does not reach such a run. A caller should build its own from IsolatedEnvironment,
    // as the trash test does.
    Varnock.setProcessEnvironment(Environment.isEmpty() ? Isolated : Environment);
    Varnock.setWorkingDirectory(WorkingFolder.isEmpty() ? Folder : WorkingFolder);
    Varnock.start(QStringLiteral(VARNOCK_PROGRAM), Arguments);
    ScriptRun Run;
    if (!Varnock.waitForFinished(120000)) return Run;
    Run.Status = Varnock.exitCode();
    // The output channels are not merged, so this holds the error output alone, where the program
    // also writes the messages of its script compiler.
    Run.Errors = QString::fromUtf8(Varnock.readAllStandardError());
    return Run;
}

QString Example(const char* Name) {
    return QStringLiteral(VARNOCK_SOURCE_ROOT "/examples/scripts/") + QString::fromLatin1(Name);
}

}  // namespace

TEST(ExampleScripts, FixFolderRepairsTheFilesWithGapsOnly) {
    QTemporaryDir Folder;
    const QString Sample = QStringLiteral(VARNOCK_SOURCE_ROOT "/samples/gap.mkv");
    ASSERT_TRUE(QFile::copy(Sample, Folder.filePath("with gap.mkv")));
    // The family is taken: a Matroska file under a WebM name in capitals.
    ASSERT_TRUE(QFile::copy(Sample, Folder.filePath("CALL.WEBM")));
    // The repaired sample has no gap left: the second film.
    const ScriptRun First =
        RunVarnock(Folder.path(), {"/pn", "/run=" + Example("fix-folder.pas"), "/quit"});
    EXPECT_EQ(First.Status, 0) << First.Errors.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Folder.filePath("with gap_fixed.mkv")));
    EXPECT_TRUE(QFileInfo::exists(Folder.filePath("CALL_fixed.mkv")));
    // The first result becomes the only film of the second run. The other files are removed
    // because they would be repaired again and hide whether the clean one was left alone.
    ASSERT_TRUE(QFile::rename(Folder.filePath("with gap_fixed.mkv"), Folder.filePath("clean.mkv")));
    for (const char* Done : {"with gap.mkv", "CALL.WEBM", "CALL_fixed.mkv"})
        ASSERT_TRUE(QFile::remove(Folder.filePath(Done)));
    const ScriptRun Second =
        RunVarnock(Folder.path(), {"/pn", "/run=" + Example("fix-folder.pas"), "/quit"});
    EXPECT_EQ(Second.Status, 0) << Second.Errors.toStdString();
    // The complete list is compared, so a needless \"clean_fixed.mkv\" would fail the test.
    EXPECT_EQ(QDir(Folder.path()).entryList({"*.mkv"}, QDir::Files), QStringList{"clean.mkv"});
}

TEST(ExampleScripts, BatchSettingsSendTheRepairToTheirFolder) {
    QTemporaryDir Folder;
    ASSERT_TRUE(QFile::copy(QStringLiteral(VARNOCK_SOURCE_ROOT "/samples/gap.mkv"),
                            Folder.filePath("a.mkv")));
    // Switches are carried out in their order: the script has to set the folder before /o opens
    // the film and /x repairs it.
    const ScriptRun Run =
        RunVarnock(Folder.path(), {"/pn", "/run=" + Example("batch-settings.pas"),
                                   "/o=" + Folder.filePath("a.mkv"), "/x", "/quit"});
    EXPECT_EQ(Run.Status, 0) << Run.Errors.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Folder.filePath("fixed/a.mkv")));
    EXPECT_TRUE(Run.Errors.contains("*** Compilation succeeded ***"));
    // In precise mode the jump is closed, nothing cut: the 24 s of picture and
    // sound stay (cutting the gap out leaves 22 s).
    TAnalyseFichierMKV Fixed(Folder.filePath("fixed/a.mkv"));
    ASSERT_FALSE(Fixed.OpenFailed);
    ASSERT_TRUE(Fixed.Analyse({.TempFolder = Folder.path() + "/", .GapTolerance = 500}));
    // The result is read back with the same 500 ms for the analysis and for the search for jumps,
    // so a gap left open would be listed.
    EXPECT_TRUE(CheckFrames(Fixed.Tracks, 500).Jumps.empty());
    // The end may differ from 24 s by 100 ms. A repair that cut the gap out would end near 22 s,
    // 2000 ms away, and fail clearly.
    EXPECT_NEAR(double(TimelineEnd(Fixed.Tracks)), 24000.0 * NsPerMs, 100.0 * NsPerMs);
}

TEST(ExampleScripts, RecordedMacroRunsAndAFailingScriptIsTheRunsFailure) {
    QTemporaryDir Folder;
    const ScriptRun Macro =
        RunVarnock(Folder.path(), {"/pn", "/run=" + Example("recorded-macro.pas"), "/quit"});
    EXPECT_EQ(Macro.Status, 0) << Macro.Errors.toStdString();

    // The semicolon missing after Tolerance(800) is a syntax error, so the script fails when it is
    // compiled and none of its commands runs.
    ASSERT_TRUE(
        WriteText(Folder.filePath("broken.pas"), "begin\n  Tolerance(800)\n  Fix;\nend.\n"));
    const ScriptRun Broken =
        RunVarnock(Folder.path(), {"/pn", "/run=" + Folder.filePath("broken.pas"), "/quit"});
    EXPECT_EQ(Broken.Status, 1);
    EXPECT_TRUE(Broken.Errors.contains("[Error]")) << Broken.Errors.toStdString();
    EXPECT_TRUE(Broken.Errors.contains("### Compilation Failed")) << Broken.Errors.toStdString();

    // A script file that does not exist ends with the same status as one that does not compile, so
    // a batch file can test for either with one check.
    const ScriptRun Missing =
        RunVarnock(Folder.path(), {"/pn", "/run=" + Folder.filePath("none.pas"), "/quit"});
    EXPECT_EQ(Missing.Status, 1);
}

// A script throws a file away: into the trash, or, where no trash can be
// made, nowhere, with an error; never into the folder the program runs in.
TEST(ScriptsProgram, ThrownAwayFilesGoToTheTrashOrStay) {
    struct TCase {
        const char* Name;
        bool TrashPossible;
    };
    for (const TCase Case : {TCase{"a home without .local/share", true},
                             TCase{"a data folder that cannot be made", false}}) {
        SCOPED_TRACE(Case.Name);
        QTemporaryDir Home, Working;
        // The film lies in the home and the program is started in a second, empty folder, so
        // anything dropped into the working folder by mistake stands out.
        const QString Victim = Home.filePath("old film.mkv");
        ASSERT_TRUE(WriteText(Victim, "x"));
        QProcessEnvironment Environment = IsolatedEnvironment(Home.path());
        if (!Case.TrashPossible) {
            // A path that leads through a plain file cannot be created as a folder, whatever
            // rights the user running the test has.
            ASSERT_TRUE(WriteText(Home.filePath("a file"), "not a folder"));
            Environment.insert("XDG_DATA_HOME", Home.filePath("a file/data"));
        }
        // The script turns the function's result into something visible from outside: when it
        // returns False, the exception makes the run end with status 1 and puts the word \"kept\"
        // into the error output.
        ASSERT_TRUE(WriteText(Home.filePath("throw.pas"),
                              "var B: Boolean;\nbegin\n  B := deletefiletorecyclebin('" +
                                  Victim.toUtf8() +
                                  "');\n  if not B then raise Exception.Create('kept');\nend.\n"));
        const ScriptRun Run =
            RunVarnock(Home.path(), {"/pn", "/run=" + Home.filePath("throw.pas"), "/quit"},
                       Working.path(), Environment);
        // Checked in both cases, whether the file could be thrown away or not.
        EXPECT_EQ(QDir(Working.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList());
        if (Case.TrashPossible) {
            EXPECT_EQ(Run.Status, 0) << Run.Errors.toStdString();
            EXPECT_FALSE(QFile::exists(Victim));
            // The film keeps its name in the trash of the isolated home, whose folders did not
            // exist before and had to be made on the way.
            EXPECT_TRUE(QFile::exists(Home.filePath(".local/share/Trash/files/old film.mkv")));
        } else {
            EXPECT_EQ(Run.Status, 1);
            EXPECT_TRUE(Run.Errors.contains("kept")) << Run.Errors.toStdString();
            EXPECT_TRUE(QFile::exists(Victim));
        }
    }
}

// An include beside the script is found wherever the program was started.
TEST(ScriptsProgram, IncludesAreFoundBesideTheScript) {
    // The program is started in a folder other than the script's, so the bare name in the include
    // can be found only by looking beside the script.
    QTemporaryDir Home, Working;
    ASSERT_TRUE(QDir().mkpath(Home.filePath("scripts")));
    ASSERT_TRUE(
        WriteText(Home.filePath("scripts/twice.inc"),
                  "function Twice(X: Integer): Integer;\nbegin\n  Result := 2 * X;\nend;\n"));
    // The script calls the function from the include, giving a tolerance of 2 * 150 = 300. Without
    // the include Twice is unknown, the compilation fails and the status is not 0.
    ASSERT_TRUE(WriteText(Home.filePath("scripts/main.pas"),
                          "{$I twice.inc}\nbegin\n  Tolerance(Twice(150));\nend.\n"));
    const ScriptRun Run = RunVarnock(
        Home.path(), {"/pn", "/run=" + Home.filePath("scripts/main.pas"), "/quit"}, Working.path());
    EXPECT_EQ(Run.Status, 0) << Run.Errors.toStdString();
    // No hint about declarations that could not be made, on any run.
    EXPECT_FALSE(Run.Errors.contains("[Hint]")) << Run.Errors.toStdString();
}
