// Pictures of the main window in the states a user meets on the bundled
// sample: the welcome, the report with its gap, the repair running and the
// created file. For looking at the window (under Xvfb, or offscreen).
//
//   mainwindow-shots OUT_FOLDER
//
// Writes OUT_FOLDER/welcome.png, welcome-tolerance.png (a tolerance refused), report.png,
// report-keyboard.png and report-button-focus.png (its link, then the main button, reached by
// Tab) and created.png (the sample's jump, closed without mkvmerge), aborted.png (its analysis
// stopped), report-by-cluster.png, repairing.png and created-by-cluster.png (the Cluster
// comparison, cut by mkvmerge), then states of other files: nomkvmerge.png (four gaps, mkvmerge
// missing, by Cluster), openerror.png (a long name that cannot be opened), precise.png (a jump and
// a drop-out in precise mode) and uncovered.png (the same file in the other mode, with its offer of
// precise mode), live.png (a live WebM without an index), cutoff.png (a recording cut off in a
// Cluster), then the pages: analysiserror.png (a file cut off before its first Cluster),
// longreport.png (28 gaps, scrolled to the end), bigreport-top.png and bigreport-end.png (3,600
// jumps in precise mode, while its parts come and scrolled to the end), about.png,
// settings-small-1.png to settings-large-4.png (each tab of the Settings page at the window's
// smallest size and at a large one), about-small.png and about-large.png (the About page at those
// sizes), settings-notfound.png (a path that names no mkvmerge), settings-tolerance.png (a
// tolerance of 0 refused beside its field), script.png, script-error.png (a compile error marked),
// script-running.png and script-stopped.png (a script running, then stopped), script-question.png
// (Quit with an edited script), help-main.png, help-actions.png and help-language.png (the Help
// window's tabs) and, under Xvfb, help-beside.png; exits with 1 when a state was not reached.
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "DarkPalette.h"
#include "EbmlWriter.h"
#include "Translations.h"
#include "uAbout.h"
#include "uHelpForm.h"
#include "uLinkEdit.h"
#include "uMain.h"
#include "uMatroska.h"
#include "uOptionsFrame.h"
#include "uPreferences.h"
#include "uScriptFrame.h"
#include "uTextGauges.h"
#include "uVxAppliMan.h"

namespace {

bool Save(QWidget& Window, const QString& Path) {
    QCoreApplication::processEvents();
    // The whole window with its frame where a window system draws one.
    QPixmap Picture;
    if (QScreen* Screen = Window.screen(); Screen && QGuiApplication::platformName() == u"xcb")
        Picture =
            Screen->grabWindow(0, Window.frameGeometry().x(), Window.frameGeometry().y(),
                               Window.frameGeometry().width(), Window.frameGeometry().height());
    if (Picture.isNull()) Picture = Window.grab();
    const bool Saved = Picture.save(Path);
    std::fprintf(stderr, "%s %s\n", Saved ? "wrote" : "could not write", qPrintable(Path));
    return Saved;
}

void UseDarkPalette(QApplication& App) {
    App.setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(DarkPalette());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    QStringList Arguments = App.arguments();
    // The pictures on a dark palette too, as a desktop in dark mode gives it.
    const bool Dark = Arguments.removeAll(QStringLiteral("--dark")) > 0;
    if (Arguments.size() != 2) {
        std::fprintf(stderr, "usage: mainwindow-shots [--dark] OUT_FOLDER\n");
        return 2;
    }
    if (Dark) UseDarkPalette(App);
    // In the user's language, as the program shows itself.
    InstallTranslations(App);
    const QString Out = Arguments.at(1);
    QDir().mkpath(Out);
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == u"hicolor")
        QIcon::setThemeName(QStringLiteral("Adwaita"));

    // A home of its own, so that no preferences are read or written.
    QTemporaryDir Home;
    qputenv("HOME", Home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", QDir(Home.path()).filePath("data").toLocal8Bit());
    // The window keeps its timestamp files for Fix: they go with the home.
    QDir().mkpath(Home.filePath("tmp"));
    qputenv("TMPDIR", QFile::encodeName(Home.filePath("tmp")));
    QStandardPaths::setTestModeEnabled(true);
    const QString Sample = Home.filePath("gap.mkv");
    QFile::copy(QStringLiteral(VARNOCK_SOURCE_ROOT "/samples/gap.mkv"), Sample);
    // mkvmerge, slowed down so that the repair can be seen running.
    const QString Slow = Home.filePath("bin/mkvmerge");
    QDir().mkpath(Home.filePath("bin"));
    {
        QFile Script(Slow);
        Script.open(QIODevice::WriteOnly);
        Script.write(
            "#!/bin/sh\n[ \"$1\" = --version ] && exec mkvmerge --version\n"
            "printf 'Progress: 45%%\\r'; sleep 2; exec mkvmerge \"$@\"\n");
        Script.close();
        QFile::setPermissions(Slow, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    TForm1 Form;
    Form.gp->SetPrefsNoneChosen(true);
    Form.am->SwitchParser->Arguments.clear();
    Form.show();
    if (!QTest::qWaitForWindowExposed(&Form)) return 1;
    QTest::qWait(300);
    bool Ok = Save(Form, Out + "/welcome.png");
    // A tolerance refused, as a switch gives it: said under the welcome.
    Ok = !Form.iaTolerance->ApplyText(QStringLiteral("0")) &&
         Save(Form, Out + "/welcome-tolerance.png") && Ok;

    // The default: the jumps found frame by frame, closed in a copy of the file.
    Form.waFichiermkvmerge->SetValue(Home.filePath("nowhere/mkvmerge"));
    Form.waOpenFile->SetValue(Sample);
    Ok = Form.MainAction() == Form.naFix && Form.naFix->isEnabled() &&
         Save(Form, Out + "/report.png") && Ok;
    // From the keyboard: Tab into the report, then to its link.
    Form.leComment->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form.leComment, Qt::Key_Tab);
    Ok = Form.leComment->CurrentLink() == 0 && Save(Form, Out + "/report-keyboard.png") && Ok;
    // Tab again: the report's last link left, the main button next.
    QTest::keyClick(Form.leComment, Qt::Key_Tab);
    Ok = Form.MainBtn->hasFocus() && Save(Form, Out + "/report-button-focus.png") && Ok;
    Form.naFix->trigger();
    Ok = QFileInfo(Form.Destination()).isFile() && Form.MainAction() == Form.naShowInFolder &&
         Form.SecondAction() == Form.naOpenNewFile && Save(Form, Out + "/created.png") && Ok;
    QFile::remove(Form.Destination());

    // Stopped at its first progress: the analysis can be started again.
    const auto Progress = Form.AnalysisObserver.OnAnalyseProgress;
    Form.AnalysisObserver.OnAnalyseProgress = [&Form, Progress](float Percent) {
        Progress(Percent);
        Form.naAbortApply();
    };
    Form.waOpenFile->SetValue(Sample);
    Form.AnalysisObserver.OnAnalyseProgress = Progress;
    Ok = Form.MainAction() == Form.naAnalyseAgain && Save(Form, Out + "/aborted.png") && Ok;

    // The Cluster comparison, cut by a slow mkvmerge.
    Form.baPrecise->SetValue(false);
    Form.waFichiermkvmerge->SetValue(Slow);
    Form.waOpenFile->SetValue(Sample);
    Ok = Form.MainAction() == Form.naFix && Save(Form, Out + "/report-by-cluster.png") && Ok;

    bool Running = false;
    QTimer::singleShot(1000, &Form, [&]() {
        Running = Form.Running() && Form.gauge->isVisible();
        Ok = Save(Form, Out + "/repairing.png") && Ok;
    });
    Form.naFix->trigger();
    Ok = Running && QFileInfo(Form.Destination()).isFile() &&
         Save(Form, Out + "/created-by-cluster.png") && Ok;

    using namespace ebml::mkv;
    std::vector<QByteArray> Children{Info(1000000, 41000), Tracks({Track(1, Video, 40000000)})};
    for (uint64_t Start : {0, 10000, 20000, 30000, 40000})
        Children.push_back(VideoCluster(Start, 1, 40, 960));
    const QString Four = WriteFile(Home.path(), "four gaps.mkv", File(Children));
    Form.waFichiermkvmerge->SetValue(Home.filePath("nowhere/mkvmerge"));
    Form.waOpenFile->SetValue(Four);
    Ok = !Form.MainBtn->isEnabled() && Save(Form, Out + "/nomkvmerge.png") && Ok;

    Form.waOpenFile->SetValue(
        Home.filePath("a folder with a long name/and another one inside it/"
                      "the recording of a very long evening that nobody kept.mkv"));
    Ok = Form.Mkv() == nullptr && Save(Form, Out + "/openerror.png") && Ok;

    Form.waFichiermkvmerge->SetValue(QStandardPaths::findExecutable("mkvmerge"));
    // Picture and sound in one Cluster: the picture pauses from 1 s to 2 s, then
    // both stop from 5 s to 12 s.
    std::vector<QByteArray> Blocks{ebml::Unsigned(id::Timecode, 0)};
    const auto Frames = [&Blocks](uint64_t Number, int Step, int From, int To) {
        for (int Ms = From; Ms <= To; Ms += Step)
            Blocks.push_back(SimpleBlock(Number, static_cast<int16_t>(Ms)));
    };
    Frames(1, 40, 0, 960);
    Frames(1, 40, 2000, 4960);
    Frames(1, 40, 12000, 14960);
    Frames(2, 20, 0, 4980);
    Frames(2, 20, 12000, 14980);
    const QString Recording = WriteFile(
        Home.path(), "recording.mkv",
        File({Info(1000000, 15000), Tracks({Track(1, Video, 40000000), Track(2, Audio, 20000000)}),
              ebml::Master(id::Cluster, Blocks)}));
    Form.baPrecise->SetValue(true);
    Form.waOpenFile->SetValue(Recording);
    Ok = Form.PreciseReport() && Form.MainAction() == Form.naFix &&
         Save(Form, Out + "/precise.png") && Ok;
    Form.baPrecise->SetValue(false);
    Form.waOpenFile->SetValue(Recording);
    Ok = !Form.PreciseReport() && Save(Form, Out + "/uncovered.png") && Ok;

    // A live WebM: no index, no Duration, a Segment of unknown size.
    Form.waOpenFile->SetValue(
        WriteFile(Home.path(), "live.webm",
                  LiveFile({Info(1000000, 0, false), Tracks({Track(1, Video, 40000000)}),
                            VideoCluster(0, 1, 40, 960), VideoCluster(1000, 1, 40, 960)})));
    Ok = Form.MainAction() == Form.naFix && Save(Form, Out + "/live.png") && Ok;

    // A recording cut off in its middle: analysed up to where it stops.
    QFile::copy(Sample, Home.filePath("cut.mkv"));
    QFile::resize(Home.filePath("cut.mkv"), QFileInfo(Sample).size() / 2);
    Form.waOpenFile->SetValue(Home.filePath("cut.mkv"));
    Ok = Form.MainAction() == Form.naFix && Save(Form, Out + "/cutoff.png") && Ok;
    // Cut before its first Cluster: nothing to analyse, and the error says where.
    QFile::resize(Home.filePath("cut.mkv"), 200);
    Form.waOpenFile->SetValue(Home.filePath("cut.mkv"));
    Ok = Form.MainAction() == Form.naOpenAnother && Save(Form, Out + "/analysiserror.png") && Ok;

    // More gaps than the window shows: the report scrolls to its link.
    std::vector<QByteArray> Many{Info(1000000, 291000), Tracks({Track(1, Video, 40000000)})};
    for (uint64_t Start = 0; Start <= 280000; Start += 10000)
        Many.push_back(VideoCluster(Start, 1, 40, 960));
    Form.waOpenFile->SetValue(WriteFile(Home.path(), "many gaps.mkv", File(Many)));
    Form.leComment->verticalScrollBar()->setValue(Form.leComment->verticalScrollBar()->maximum());
    Ok = Save(Form, Out + "/longreport.png") && Ok;

    // 3,600 jumps in precise mode, shown part by part: the top while the rest
    // comes, then the end once it is all there.
    std::vector<QByteArray> Jumps{Info(1000000, 3601 * 3000.0),
                                  Tracks({Track(1, Video, 40000000)})};
    for (uint64_t I = 0; I <= 3600; ++I) Jumps.push_back(VideoCluster(I * 3000, 1, 40, 960));
    Form.baPrecise->SetValue(true);
    Form.waOpenFile->SetValue(WriteFile(Home.path(), "3600 jumps.mkv", File(Jumps)));
    Form.baPrecise->SetValue(false);
    Ok = Form.leComment->Filling() && Save(Form, Out + "/bigreport-top.png") && Ok;
    for (int Turn = 0; Turn < 500 && Form.leComment->Filling(); ++Turn) QTest::qWait(10);
    Form.leComment->verticalScrollBar()->setValue(Form.leComment->verticalScrollBar()->maximum());
    Ok = !Form.leComment->Filling() && Save(Form, Out + "/bigreport-end.png") && Ok;

    Form.am->caAbout->trigger();
    Ok = Form.am->AboutPage()->isVisible() && Save(Form, Out + "/about.png") && Ok;
    Form.am->caOptions->trigger();
    // At the window's smallest size and at a large one.
    const QRect Normal = Form.geometry();
    // Within the screen, so that all of it shows.
    Form.move(0, 0);
    for (const auto& [Name, Size] : {std::pair{QStringLiteral("small"), Form.minimumSizeHint()},
                                     std::pair{QStringLiteral("large"), QSize(1100, 760)}}) {
        Form.resize(Size);
        // The window system takes its time to follow.
        for (int Turn = 0; Turn < 50 && Form.size() != Size; ++Turn) QTest::qWait(20);
        QTest::qWait(300);
        for (int Tab = 0; Tab < Form.OptionsFrame()->pc->count(); ++Tab) {
            Form.OptionsFrame()->pc->setCurrentIndex(Tab);
            Ok = Form.OptionsFrame()->isVisible() &&
                 Save(Form, Out + QStringLiteral("/settings-%1-%2.png").arg(Name).arg(Tab + 1)) &&
                 Ok;
        }
        // The About page does not shrink: the window holds it whole.
        Form.am->caAbout->trigger();
        Ok = Form.am->AboutPage()->isVisible() &&
             Save(Form, Out + QStringLiteral("/about-%1.png").arg(Name)) && Ok;
        Form.am->caOptions->trigger();
    }
    // A path that names no mkvmerge: it stays readable, marked as not found.
    Form.setGeometry(Normal);
    Form.waFichiermkvmerge->SetValue(Home.filePath("gap.mkv"));
    Form.OptionsFrame()->pc->setCurrentIndex(1);
    Ok = Form.OptionsFrame()->labNotFound->isVisible() &&
         Save(Form, Out + "/settings-notfound.png") && Ok;
    Form.waFichiermkvmerge->SetValue(QStandardPaths::findExecutable("mkvmerge"));
    // A tolerance of 0 typed and left: refused beside the field.
    // In whichever language the window speaks: the note changes to say why.
    Form.OptionsFrame()->pc->setCurrentIndex(3);
    const QString RuleNote = Form.OptionsFrame()->labToleranceNote->text();
    Form.OptionsFrame()->EdTolerance->setText(QStringLiteral("0"));
    Form.OptionsFrameEdToleranceExit(Form.OptionsFrame()->EdTolerance);
    Ok = Form.OptionsFrame()->labToleranceNote->text() != RuleNote &&
         Save(Form, Out + "/settings-tolerance.png") && Ok;
    Form.am->caOptions->trigger();

    Form.am->caScript->trigger();
    Ok = Form.am->ScriptPage->isVisible() && Save(Form, Out + "/script.png") && Ok;
    // A script whose third line lacks its semicolon: the compiler stops on the fourth.
    Form.am->ScriptPage->SetLines({"// Repair every film of a folder", "begin",
                                   "  OpenFile('/films/evening.mkv')", "  Fix;", "end."});
    Form.am->ScriptPage->ExecuteBtn->click();
    Ok = Form.am->ScriptPage->ErrorLine() == 4 && Save(Form, Out + "/script-error.png") && Ok;
    // A script that runs until it is stopped: its Stop button while it runs,
    // then the page after Stop.
    Form.am->ScriptPage->SetLines({"// Waits for ever, until stopped", "begin", "  while True do",
                                   "    Sleep(100);", "end."});
    bool RunningShown = false;
    QTimer::singleShot(500, &Form, [&]() {
        RunningShown =
            Form.am->ScriptPage->StopBtn->isEnabled() && Save(Form, Out + "/script-running.png");
        QTest::mouseClick(Form.am->ScriptPage->StopBtn, Qt::LeftButton);
    });
    Form.am->ScriptPage->ExecuteBtn->click();
    Ok = RunningShown && !Form.am->ScriptPage->StopBtn->isEnabled() &&
         Save(Form, Out + "/script-stopped.png") && Ok;
    // Quit with an edit that is not saved: the question, answered Cancel.
    Form.am->ScriptPage->Editor()->setCursorPosition(0, 32);
    QTest::keyClicks(Form.am->ScriptPage->Editor(), ", then edited");
    bool Asked = false;
    QTimer::singleShot(300, &Form, [&]() {
        auto* Question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!Question) return;
        Asked = Save(*Question, Out + "/script-question.png");
        Question->button(QMessageBox::Cancel)->click();
    });
    Form.am->naQuit->trigger();
    Ok = Asked && Form.isVisible() && Ok;
    Form.am->ScriptPage->SetLines({"begin", "end."});
    Form.am->caScript->trigger();
    // At the screen's left, so that the Help window finds room beside it.
    Form.move(0, 0);
    QTest::qWait(200);
    Form.am->caHelp->trigger();
    QTest::qWait(200);
    THelpForm* Help = Form.am->HelpForm();
    for (int Tab = 0; Tab < Help->pc->count(); ++Tab) {
        Help->pc->setCurrentIndex(Tab);
        // The longest declaration of the tab, to see it whole.
        QListWidget* Box = Help->ListBoxOn(Tab);
        int Longest = 0;
        for (int Row = 0; Row < Box->count(); ++Row) {
            Box->setCurrentRow(Row);
            if (Help->leSyntaxe->text().size() > Longest)
                Longest = int(Help->leSyntaxe->text().size());
        }
        for (int Row = 0; Row < Box->count(); ++Row) {
            Box->setCurrentRow(Row);
            if (Help->leSyntaxe->text().size() == Longest) break;
        }
        QTest::qWait(100);
        Ok = Help->isVisible() &&
             Save(*Help, Out + QStringLiteral("/help-%1.png").arg(Help->pc->tabText(Tab))) && Ok;
    }
    // Beside the main window: the two together, as the screen shows them.
    if (QScreen* Screen = Form.screen(); Screen && QGuiApplication::platformName() == u"xcb") {
        const QRect Both = Form.frameGeometry().united(Help->frameGeometry());
        Ok = Screen->grabWindow(0, Both.x(), Both.y(), Both.width(), Both.height())
                 .save(Out + "/help-beside.png") &&
             Ok;
    }
    Form.am->caHelp->trigger();
    return Ok ? 0 : 1;
}
