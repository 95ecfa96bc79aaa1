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
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "IsolatedHome.h"
#include "Jumps.h"
#include "TestPrograms.h"
#include "uMain.h"
#include "uMatroska.h"
#include "uOptionsFrame.h"
#include "uVxAppliMan.h"
#include "uVxScript.h"
#include "uWideDialogEdit.h"

namespace {

// An executable file called Name in Folder.
QString Program(const QString& Folder, const QString& Name) {
    // mkpath also succeeds when the folder already exists, so several programs can be put in one
    // folder by repeated calls.
    QDir().mkpath(Folder);
    const QString Path = QDir(Folder).filePath(Name);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(WriteText(Path, "#!/bin/sh\nexit 0\n"));
    QFile::setPermissions(Path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return Path;
}

// Fails the test when a modal window (the question at exit) comes up.
struct NoQuestion {
    // The timer fires only while an event loop runs, and a modal dialog runs its own loop. So a
    // dialog opened inside close() is still seen here, although close() has not returned yet.
    QTimer Timer;
    bool Asked = false;
    NoQuestion() {
        Timer.setInterval(20);
        QObject::connect(&Timer, &QTimer::timeout, [this]() {
            // topLevelWidgets() returns a list of its own, so rejecting a dialog does not disturb
            // the loop. Hidden dialogs are passed over, as they ask nothing.
            for (QWidget* Window : QApplication::topLevelWidgets())
                if (auto* Dialog = qobject_cast<QDialog*>(Window); Dialog && Dialog->isVisible()) {
                    Asked = true;
                    // Without this the dialog would wait for an answer and the test would hang.
                    // The failure itself is reported by Quit, which reads Asked.
                    Dialog->reject();
                }
        });
        Timer.start();
    }
};

// Gives each test an empty configuration and the two ends of a run: Start opens the main window,
// Quit closes it so that the settings are kept. Calling Start again after Quit, with no SetUp
// between them, plays the next start of the program on what the first run left.
class Settings : public testing::Test {
protected:
    void SetUp() override {
        // Must come before the key is written, or the wipe would take that key away too. The first
        // test calls SetUp again for each of its cases, so it has to work more than once.
        IsolatedHome::WipeConfiguration();
        // Kept for this program already: the normal mode, no question at exit.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Orvane", "Varnock")
            .setValue("ExeName", QCoreApplication::applicationFilePath());
    }

    // The caller owns the window. The engine is only lent by the tests and must outlive the window
    // that was given it.
    std::unique_ptr<TForm1> Start(TVxScript* Engine = nullptr) {
        auto Form = std::make_unique<TForm1>(nullptr, Engine);
        // Drops whatever arguments the parser holds before the window is shown; tests that need
        // switches pass their own through RunSwitches.
        Form->am->SwitchParser->Arguments.clear();
        Form->show();
        Form->activateWindow();
        // Activation arrives later, as an event. The tests that type and move the focus need an
        // active window, since focus changes are not delivered to an inactive one.
        EXPECT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        QApplication::processEvents();
        return Form;
    }
    // Closes the window as the user does, which keeps the settings.
    void Quit(std::unique_ptr<TForm1>& Form) {
        // Created before close(), so that the timer is already running if closing opens a dialog.
        NoQuestion Watch;
        Form->close();
        // Destroyed while Watch still lives, so the check below covers the whole shutdown. The
        // caller's pointer is left null and can take the next Start.
        Form.reset();
        EXPECT_FALSE(Watch.Asked);
    }
    void RunSwitches(TForm1& Form, const QStringList& Arguments) {
        // Replaces the whole list, so switches from an earlier call are not processed again.
        Form.am->SwitchParser->Arguments = Arguments;
        Form.am->SwitchParser->ProcessCommandLine();
    }

    // Lasts for the whole test and is not emptied by SetUp, so program files made at the start of
    // a test stay valid through all its cases.
    QTemporaryDir Root;
};

}  // namespace

// Runs a table of cases. Each one changes a setting in a fresh window and checks it, then quits,
// starts again and runs the same check on the new window. A Check may therefore look only at what
// is restored from the kept settings.
TEST_F(Settings, EachWayOfChangingShowsOnThePageAndIsFoundAgain) {
    const QString Merge = Program(Root.filePath("tools"), "mkvmerge");
    // Has the same content and folder as the other file and differs only in its name, which is
    // what makes the two mkvmerge cases end differently.
    const QString NotMerge = Program(Root.filePath("tools"), "ffmpeg");
    // Both functions take the window as a parameter instead of capturing it, because Check is
    // called on two different windows.
    struct TCase {
        const char* Name;
        std::function<void(TForm1&)> Change;
        std::function<void(TForm1&)> Check;
    };
    const auto ToleranceIs = [](int Value) {
        // Value is captured by copy, as the returned function is called long after ToleranceIs has
        // ended.
        return [Value](TForm1& F) {
            EXPECT_EQ(F.iaTolerance->Value, Value);
            EXPECT_EQ(F.OptionsFrame->EdTolerance->text(), QString::number(Value));
        };
    };
    const TCase Cases[] = {
        {"tolerance typed on the page",
         [](TForm1& F) {
             F.am->caOptions->trigger();
             F.OptionsFrame->pc->setCurrentWidget(F.OptionsFrame->TntTabSheet4);
             F.OptionsFrame->EdTolerance->setFocus();
             // The keys typed next replace the selected text; otherwise they would be added to the
             // number already there.
             F.OptionsFrame->EdTolerance->selectAll();
             QTest::keyClicks(F.OptionsFrame->EdTolerance, " 250");
             // Typing alone is not enough: the text becomes the setting when the field is left, so
             // the focus is moved to another control.
             F.OptionsFrame->cbPrecise->setFocus();
         },
         ToleranceIs(250)},
        {"tolerance by a switch", [this](TForm1& F) { RunSwitches(F, {"/tol=800"}); },
         ToleranceIs(800)},
        {"tolerance by a script",
         [](TForm1& F) {
             auto* Engine = F.findChild<TVxScript*>("TestEngine");
             // ASSERT leaves only this lambda, not the test; the case goes on to its Check, which
             // then reports its own failures.
             ASSERT_TRUE(Engine);
             ASSERT_TRUE(Engine->Engine().Compile("begin Tolerance(75); end."));
             ASSERT_TRUE(Engine->Engine().Run());
         },
         ToleranceIs(75)},
        {"mkvmerge by a switch", [this, Merge](TForm1& F) { RunSwitches(F, {"/k=" + Merge}); },
         [Merge](TForm1& F) {
             EXPECT_EQ(F.waFichiermkvmerge->Value, Merge);
             EXPECT_EQ(F.OptionsFrame->feMkvMerge->FileName(), Merge);
             EXPECT_TRUE(F.naFix->isEnabled());
             // isHidden() tells whether the memo itself was hidden. isVisible() would also be
             // false whenever its page or tab is not showing, as may be the case here.
             EXPECT_TRUE(F.OptionsFrame->memoNoFile->isHidden());
         }},
        {"another program as mkvmerge",
         [this, NotMerge](TForm1& F) { RunSwitches(F, {"/k=" + NotMerge}); },
         [NotMerge](TForm1& F) {
             // The setting keeps the path as given, while the field shows a message in its place
             // and the fix action is disabled.
             EXPECT_EQ(F.waFichiermkvmerge->Value, NotMerge);
             EXPECT_EQ(F.OptionsFrame->feMkvMerge->FileName(), "mkvmerge not found");
             EXPECT_FALSE(F.naFix->isEnabled());
             EXPECT_FALSE(F.OptionsFrame->memoNoFile->isHidden());
         }},
        {"save folder by a switch", [this](TForm1& F) { RunSwitches(F, {"/sv=a=b"}); },
         [](TForm1& F) {
             // Only the first equals sign separates the switch from its value: "/sv=a=b" gives
             // "a=b".
             EXPECT_EQ(F.waSaveFolder->Value, "a=b");
             EXPECT_EQ(F.OptionsFrame->deSaveFolder->Folder(), "a=b");
         }},
        {"precise by a switch", [this](TForm1& F) { RunSwitches(F, {"+precise"}); },
         [](TForm1& F) {
             EXPECT_TRUE(F.baPrecise->Value);
             EXPECT_TRUE(F.OptionsFrame->cbPrecise->isChecked());
         }},
        {"same folder unticked on the page",
         [](TForm1& F) {
             F.am->caOptions->trigger();
             F.OptionsFrame->pc->setCurrentWidget(F.OptionsFrame->TntTabSheet3);
             // click() flips the box, so the expected False relies on it being ticked in a fresh
             // configuration.
             F.OptionsFrame->cbSameFolder->click();
         },
         [](TForm1& F) {
             EXPECT_FALSE(F.baSameFolder->Value);
             EXPECT_FALSE(F.OptionsFrame->cbSameFolder->isChecked());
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
             EXPECT_FALSE(F.OptionsFrame->cbSameFolder->isChecked());
         }},
        {"move on ticked on the page",
         [](TForm1& F) {
             F.am->caOptions->trigger();
             F.OptionsFrame->pc->setCurrentWidget(F.OptionsFrame->TntTabSheet2);
             F.OptionsFrame->cbEnchainer->click();
         },
         [](TForm1& F) {
             EXPECT_TRUE(F.baEnchainer->Value);
             EXPECT_TRUE(F.OptionsFrame->cbEnchainer->isChecked());
         }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Called by hand because the framework runs it once per test, not per case. Without it a
        // case would start with the settings kept by the one before.
        SetUp();
        TVxScript Engine;
        Engine.setObjectName("TestEngine");
        auto Form = Start(&Engine);
        // Makes the engine a child of the window, which is how the script cases find it by its
        // object name.
        Engine.setParent(Form.get());
        Case.Change(*Form);
        QApplication::processEvents();
        Case.Check(*Form);
        // A window deletes its children when destroyed, and this engine is a local variable, so it
        // has to be taken back before Quit.
        Engine.setParent(nullptr);
        Quit(Form);
        // Found again at the next start.
        Form = Start();
        Case.Check(*Form);
        Quit(Form);
    }
}

TEST_F(Settings, ToleranceFieldTakesWholeNumbersOnly) {
    auto Form = Start();
    const struct {
        const char* Typed;
        int Expected;
    } Cases[] = {{"abc", 500}, {" 250", 250}, {"5", 5}, {"-20", -20}, {"", 500}, {"12x", 500}};
    for (const auto& Case : Cases) {
        // 1 is none of the expected values, so a result left over from the previous case cannot
        // pass. It also shows that unusable text gives 500 and not the value held before.
        Form->iaTolerance->SetValue(1);
        Form->OptionsFrame->EdTolerance->setText(Case.Typed);
        // setText() moves no focus, so the handler for leaving the field is called directly.
        Form->OptionsFrameEdToleranceExit(Form->OptionsFrame->EdTolerance);
        EXPECT_EQ(Form->iaTolerance->Value, Case.Expected) << Case.Typed;
        // The field is rewritten from the setting: "12x" becomes "500" and " 250" loses its space.
        EXPECT_EQ(Form->OptionsFrame->EdTolerance->text(), QString::number(Case.Expected));
    }
    // Executed from the user interface, the tolerance starts at 0 and is
    // raised to 10.
    Form->iaTolerance->trigger();
    // This lower limit does not apply to the field, where 5 and -20 were accepted above.
    EXPECT_EQ(Form->iaTolerance->Value, 10);
    // Ctrl+S, the save folder's key, has no prepare step: nothing happens.
    const QString Before = Form->waSaveFolder->Value;
    Form->waSaveFolder->trigger();
    EXPECT_EQ(Form->waSaveFolder->Value, Before);
    Quit(Form);
}

TEST_F(Settings, ModeShownOnThePageAndChosenThere) {
    auto Form = Start();
    EXPECT_EQ(Form->gp->Mode(), spRegistre);
    // The button numbers follow the modes: 0 for spRegistre, 1 for spPortable, 2 for spNone.
    EXPECT_TRUE(Form->OptionsFrame->rgPrefsItems->button(0)->isChecked());
    // A mode set by its action shows on the page, without counting as the
    // user's choice of keeping nothing.
    PrefsNoneChosen = false;
    Form->naPrefsIni->trigger();
    EXPECT_EQ(Form->gp->Mode(), spPortable);
    EXPECT_TRUE(Form->OptionsFrame->rgPrefsItems->button(1)->isChecked());
    Form->gp->SetMode(spNone);
    EXPECT_TRUE(Form->OptionsFrame->rgPrefsItems->button(2)->isChecked());
    EXPECT_FALSE(PrefsNoneChosen);
    // Leaves spNone so that the click below is a real change; clicking a radio button that is
    // already checked would toggle nothing.
    Form->naPrefsReg->trigger();
    EXPECT_EQ(Form->gp->Mode(), spRegistre);

    // "Do not save when quit" clicked: nothing kept, and no question at exit.
    Form->am->caOptions->trigger();
    Form->OptionsFrame->pc->setCurrentWidget(Form->OptionsFrame->TntTabSheet1);
    QApplication::processEvents();
    Form->OptionsFrame->rgPrefsItems->button(2)->click();
    EXPECT_EQ(Form->gp->Mode(), spNone);
    EXPECT_TRUE(PrefsNoneChosen);
    Quit(Form);
}

TEST_F(Settings, MkvmergeTabWarnsWhenTheFieldNamesNoFile) {
    auto Form = Start();
    TOptionsFrame* Page = Form->OptionsFrame;
    Form->am->caOptions->trigger();
    // Nothing is ever created at this path.
    Page->feMkvMerge->SetFileName(Root.filePath("nothing here"));
    Page->pc->setCurrentWidget(Page->TntTabSheet2);
    QApplication::processEvents();
    EXPECT_TRUE(Page->memoNoFile->isVisible());
    // The tab has to be left and entered again, because setting the tab that is already current
    // signals no change.
    Page->pc->setCurrentWidget(Page->TntTabSheet1);
    Page->feMkvMerge->SetFileName(Program(Root.filePath("x"), "mkvmerge"));
    Page->pc->setCurrentWidget(Page->TntTabSheet2);
    QApplication::processEvents();
    EXPECT_FALSE(Page->memoNoFile->isVisible());
    Quit(Form);
}

TEST_F(Settings, FolderChosenWithTheButtonBecomesTheSetting) {
    auto Form = Start();
    const QString Folder = Root.filePath("fixed films");
    ASSERT_TRUE(QDir().mkpath(Folder));
    // Queued before BrowseFolder, which does not return until its dialog closes. The function then
    // runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&]() {
        // Tries for about 2 seconds, 200 turns of 10 ms; qWait processes events, so the dialog can
        // appear meanwhile.
        for (int Turn = 0; Turn < 200; ++Turn) {
            QFileDialog* Dialog = nullptr;
            for (QWidget* Window : QApplication::topLevelWidgets())
                if (auto* D = qobject_cast<QFileDialog*>(Window); D && D->isVisible()) Dialog = D;
            if (Dialog) {
                Dialog->selectFile(Folder);
                // done() is protected in QFileDialog but public in QDialog, hence the cast. The
                // call is virtual and still reaches the file dialog's own version.
                static_cast<QDialog*>(Dialog)->done(QDialog::Accepted);
                return;
            }
            QTest::qWait(10);
        }
    });
    Form->OptionsFrame->deSaveFolder->BrowseFolder();
    // The setting gets a closing slash that the chosen path did not have.
    EXPECT_EQ(Form->waSaveFolder->Value, Folder + "/");
    Quit(Form);
}

// The three modes as the program keeps them, across two runs of the program.
TEST(SettingsProgram, KeptInEachModeAndFoundAtTheNextStart) {
    for (const char* Mode : {"normal", "portable", "none"}) {
        SCOPED_TRACE(Mode);
        QTemporaryDir Folder;
        // The program is copied because the portable mode keeps its file next to the executable;
        // each mode gets a new folder, so none finds another's settings.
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
        // Reads the portable file if there is one, else the user's configuration. A file that
        // cannot be opened gives an empty string, which is what the "none" mode expects.
        const auto Kept = [&]() {
            QFile File(QFileInfo::exists(Ini) ? Ini : Conf);
            if (!File.open(QIODevice::ReadOnly)) return QString();
            const QByteArray Bytes = File.readAll();
            // The portable file is UTF-16 after a two-byte mark. The mark is skipped and the rest
            // counted in pairs: 202 bytes make 100 characters.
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
        // The two modes may write a boolean differently, so both spellings are accepted.
        EXPECT_TRUE(Kept().contains("Precise=true", Qt::CaseInsensitive) ||
                    Kept().contains("Precise=1"))
            << Kept().toStdString();
        EXPECT_EQ(QFileInfo::exists(Ini), Mode == QString("portable"));
    }
}

// The example scripts run as a user runs them: varnock /run=SCRIPT /quit, in
// a folder of films made for the test.
namespace {

struct ScriptRun {
    // Stays -1 when the program does not finish in time, so a test expecting 0 or 1 fails.
    int Status = -1;
    QString Errors;
};

ScriptRun RunVarnock(const QString& Folder, const QStringList& Arguments) {
    QProcess Varnock;
    Varnock.setProcessEnvironment(IsolatedEnvironment(Folder));
    // The folder scripts are given no film on the command line; the working directory is where
    // they find them.
    Varnock.setWorkingDirectory(Folder);
    Varnock.start(QStringLiteral(VARNOCK_PROGRAM), Arguments);
    ScriptRun Run;
    if (!Varnock.waitForFinished(120000)) return Run;
    Run.Status = Varnock.exitCode();
    Run.Errors = QString::fromUtf8(Varnock.readAllStandardError());
    return Run;
}

QString Example(const char* Name) {
    return QStringLiteral(VARNOCK_SOURCE_ROOT "/examples/scripts/") + QString::fromLatin1(Name);
}

}  // namespace

TEST(ExampleScripts, FixFolderRepairsTheFilesWithGapsOnly) {
    QTemporaryDir Folder;
    ASSERT_TRUE(QFile::copy(QStringLiteral(VARNOCK_SOURCE_ROOT "/samples/gap.mkv"),
                            Folder.filePath("with gap.mkv")));
    // The repaired sample has no gap left: the second film.
    const ScriptRun First =
        RunVarnock(Folder.path(), {"/pn", "/run=" + Example("fix-folder.pas"), "/quit"});
    EXPECT_EQ(First.Status, 0) << First.Errors.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Folder.filePath("with gap_fixed.mkv")));
    // The repaired film becomes the only input of the second run, once the original is removed
    // below. A new "_fixed" file would then mean that a film without gaps had been repaired.
    ASSERT_TRUE(QFile::rename(Folder.filePath("with gap_fixed.mkv"), Folder.filePath("clean.mkv")));
    ASSERT_TRUE(QFile::remove(Folder.filePath("with gap.mkv")));
    const ScriptRun Second =
        RunVarnock(Folder.path(), {"/pn", "/run=" + Example("fix-folder.pas"), "/quit"});
    EXPECT_EQ(Second.Status, 0) << Second.Errors.toStdString();
    EXPECT_EQ(QDir(Folder.path()).entryList({"*.mkv"}, QDir::Files), QStringList{"clean.mkv"});
}

TEST(ExampleScripts, BatchSettingsSendTheRepairToTheirFolder) {
    QTemporaryDir Folder;
    ASSERT_TRUE(QFile::copy(QStringLiteral(VARNOCK_SOURCE_ROOT "/samples/gap.mkv"),
                            Folder.filePath("a.mkv")));
    const ScriptRun Run =
        RunVarnock(Folder.path(), {"/pn", "/run=" + Example("batch-settings.pas"),
                                   "/o=" + Folder.filePath("a.mkv"), "/x", "/quit"});
    EXPECT_EQ(Run.Status, 0) << Run.Errors.toStdString();
    // No switch names this folder, so it must come from the script's settings, and these must
    // still hold when the later switches are processed.
    EXPECT_TRUE(QFileInfo::exists(Folder.filePath("fixed/a.mkv")));
    EXPECT_TRUE(Run.Errors.contains("*** Compilation succeeded ***"));
    // In precise mode the jump is closed, nothing cut: the 24 s of picture and
    // sound stay (cutting the gap out leaves 22 s).
    TAnalyseFichierMKV Fixed(Folder.filePath("fixed/a.mkv"));
    ASSERT_FALSE(Fixed.OpenFailed);
    ASSERT_TRUE(Fixed.Analyse({.TempFolder = Folder.path() + "/", .GapTolerance = 500}));
    EXPECT_TRUE(CheckFrames(Fixed.Tracks, 500).Jumps.empty());
    // A result with the gap cut out would be about 2000 ms shorter, far beyond the 100 ms allowed.
    EXPECT_NEAR(double(TimelineEnd(Fixed.Tracks)), 24000.0 * NsPerMs, 100.0 * NsPerMs);
}

TEST(ExampleScripts, RecordedMacroRunsAndAFailingScriptIsTheRunsFailure) {
    QTemporaryDir Folder;
    const ScriptRun Macro =
        RunVarnock(Folder.path(), {"/pn", "/run=" + Example("recorded-macro.pas"), "/quit"});
    EXPECT_EQ(Macro.Status, 0) << Macro.Errors.toStdString();

    ASSERT_TRUE(
        WriteText(Folder.filePath("broken.pas"), "begin\n  Tolerance(800)\n  Fix;\nend.\n"));
    const ScriptRun Broken =
        RunVarnock(Folder.path(), {"/pn", "/run=" + Folder.filePath("broken.pas"), "/quit"});
    EXPECT_EQ(Broken.Status, 1);
    EXPECT_TRUE(Broken.Errors.contains("[Error]")) << Broken.Errors.toStdString();
    EXPECT_TRUE(Broken.Errors.contains("### Compilation Failed")) << Broken.Errors.toStdString();

    // No such file was written. A script that cannot be found must end with the same status as one
    // that does not compile.
    const ScriptRun Missing =
        RunVarnock(Folder.path(), {"/pn", "/run=" + Folder.filePath("none.pas"), "/quit"});
    EXPECT_EQ(Missing.Status, 1);
}
