// The main window driven as a user drives it: through its actions, keys,
// drops, the clipboard and its command line, with the real analysis, the real
// mkvmerge or a stand-in for it, and preferences kept in a home of the tests'
// own.
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCompleter>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <memory>

#include "EbmlWriter.h"
#include "IsolatedHome.h"
#include "Jumps.h"
#include "OpenedWindow.h"
#include "TestPrograms.h"
#include "TimelinePicture.h"
#include "TimelineStrip.h"
#include "UrlOpener.h"
#include "uAbout.h"
#include "uHelpForm.h"
#include "uLinkEdit.h"
#include "uMain.h"
#include "uMatroska.h"
#include "uOptionsFrame.h"
#include "uScriptFrame.h"
#include "uTextGauges.h"
#include "uVxAppliMan.h"
#include "uVxScript.h"
#include "uWideDialogEdit.h"

// Readable texts in the failures.
void PrintTo(const QString& Text, std::ostream* Out) { *Out << '"' << Text.toStdString() << '"'; }

namespace {

using namespace ebml;
using namespace ebml::mkv;

// Video every 40 ms in one-second Clusters, starting at each of Starts (ms).
QByteArray VideoFile(const std::vector<uint64_t>& Starts, const char* DocType = "matroska") {
    // The duration is the last start plus one second: {0, 10000} gives 11000 ms. Starts must hold
    // at least one value, since back() of an empty vector is undefined.
    std::vector<QByteArray> Children{Info(1000000, double(Starts.back() + 1000)),
                                     mkv::Tracks({Track(1, Video, 40000000)})};
    // Frames at 0, 40, ... 960 make 25 per Cluster, so consecutive starts 1000 ms apart join
    // without a gap and a larger step leaves one.
    for (uint64_t Start : Starts) Children.push_back(VideoCluster(Start, 1, 40, 960));
    return File(Children, DocType);
}

// Picture (40 ms) and sound (20 ms) in one Cluster, so that the Cluster
// comparison sees no gap, whatever the frames do.
QByteArray AvFile(std::initializer_list<Run> Runs) {
    // Each run reads as track, step, first and last time in ms: {2, 20, 0, 980} is the sound every
    // 20 ms for one second. Block times are signed 16-bit offsets from the Cluster, here at 0, so
    // a run must end before 32768. The duration stays 20000 whatever the runs hold.
    return File({Info(1000000, 20000),
                 mkv::Tracks({Track(1, Video, 40000000), Track(2, Audio, 20000000)}),
                 RunsCluster(0, Runs)});
}

// The file is named exactly mkvmerge because the window refuses a program of another name. Calling
// this again for the same folder writes to the same path, which lets a loop swap one behaviour for
// the next. A failed write is recorded as a failure of the test, yet the path is still returned.
QString FakeMkvmerge(const QString& Folder, const QByteArray& Body) {
    QDir().mkpath(Folder);
    const QString Path = QDir(Folder).filePath("mkvmerge");
    EXPECT_TRUE(WriteFakeMkvmerge(Path, Body));
    return Path;
}

const QByteArray WritesTheFile = "printf 'Progress: 100%%\\r'; cp \"$src\" \"$out\"; exit 0";

// Builds the link markup that RichText() returns, so that whole reports can be compared as
// strings: Link("fix", "Fix") gives <link fix>Fix</link>. Text is put in as it is, without
// escaping, so a name holding markup cannot be compared this way.
QString Link(const QString& Name, const QString& Text) {
    return "<link " + Name + ">" + Text + "</link>";
}

// Gives each test a window of its own over a fresh folder with temp and videos inside. Setting
// waOpenFile runs the whole analysis, and with Move on the repair too, before SetValue returns, so
// the tests read the outcome on the next line. Whatever must happen during a run has to come from
// a timer or from DuringAnalysis.
class MainWindow : public testing::Test {
protected:
    void SetUp() override {
        // This comes before the window is opened, because the window takes up its settings when it
        // is first shown; wiping afterwards would leave an earlier test's values in force.
        IsolatedHome::WipeConfiguration();
        ASSERT_TRUE(QDir().mkpath(Temp()));
        ASSERT_TRUE(QDir().mkpath(Videos()));
        // The clipboard is shared by all tests of the process. A file copied by an earlier one
        // would enable the paste action and change the hints that LinkHints and
        // PasteOpensACopiedMkvFile expect.
        QGuiApplication::clipboard()->clear();
        Form = OpenedWindow();
        // No question about the preferences when the window goes.
        Form->gp->SetPrefsNoneChosen(true);
        // The folder must exist by now: an analysis writes its timestamp files there and fails
        // with an error of its own when it cannot. The value ends in a slash, as the setting's
        // default does.
        Form->waTempFolder->SetValue(Temp() + "/");
    }
    // The window goes while Root's folders still exist. GoogleTest calls TearDown even after a
    // failed assertion in SetUp, when Form may still be null; reset() accepts that.
    void TearDown() override { Form.reset(); }

    QString Temp() const { return Root.filePath("temp"); }
    // Every timestamp file, in the analyses' own folders inside Temp().
    QStringList TimestampFiles() const {
        QStringList Files;
        QDirIterator It(Temp(), {"*_track*.txt"}, QDir::Files, QDirIterator::Subdirectories);
        while (It.hasNext()) Files << It.next();
        // Directory iteration promises no order. Sorted, two lists taken before and after a repair
        // are equal exactly when the same files are there.
        Files.sort();
        return Files;
    }
    QString Videos() const { return Root.filePath("videos"); }
    // Inside the fixture and its tests this name hides the track type Video of ebml::mkv, which is
    // why a test that builds its own tracks writes mkv::Video.
    QString Video(const QString& Name, const std::vector<uint64_t>& Starts) const {
        return WriteFile(Videos(), Name, VideoFile(Starts));
    }
    // A key as the user types it: to the widget that has the focus, the report
    // when nothing else has.
    void Key(Qt::Key Code, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
        QWidget* Target = QApplication::focusWidget();
        QTest::keyClick(Target ? Target : Form->leComment, Code, Modifiers);
    }
    QString Report() const { return Form->leComment->RichText(); }
    QString MainCaption() const { return Form->MainBtn->text(); }

    // Runs Step once, from inside the next analysis, at its first progress.
    void DuringAnalysis(std::function<void()> Step) {
        // The window's own observer is kept and still called first, so the gauge goes on as usual.
        // Step runs only if the analysis reports progress at all; a test should therefore also
        // check something that Step sets, or it could pass without Step having run.
        auto Original = Form->AnalysisObserver.OnAnalyseProgress;
        // A std::function must be copyable, and its copies have to agree on whether Step has run;
        // the shared pointer gives them one common slot.
        auto Once = std::make_shared<std::function<void()>>(std::move(Step));
        Form->AnalysisObserver.OnAnalyseProgress = [Original, Once](float Percent) {
            Original(Percent);
            if (!*Once) return;
            // Step is moved out and its slot emptied before the call, not after. Step may press
            // keys or open files, and a progress report arriving while it runs must find the slot
            // empty instead of starting it a second time.
            auto Run = std::move(*Once);
            *Once = nullptr;
            Run();
        };
    }

    // Declared before Form, so it is destroyed after it: the folders outlive the window that uses
    // them.
    QTemporaryDir Root;
    std::unique_ptr<TForm1> Form;
};

TEST_F(MainWindow, StartsWithTheWelcomeAndItsSettings) {
    EXPECT_TRUE(Report().startsWith("<Size 10>Open a <i>.mkv</i>  file for analysis"));
    EXPECT_EQ(MainCaption(), "Open...");
    EXPECT_FALSE(Form->gauge->isVisible());
    EXPECT_EQ(Form->StaticText1->Caption(), "Open a .mkv file for analysis");
    EXPECT_EQ(Form->windowTitle(), FullTitle);
    // The computed defaults, applied at the first show.
    EXPECT_EQ(Form->waFichiermkvmerge->Value, DefaultMkvmergePath());
    EXPECT_TRUE(Form->MkvmergeFound());
    EXPECT_TRUE(Form->naFix->isEnabled());
    EXPECT_EQ(Form->iaTolerance->Value, 500);
    EXPECT_TRUE(Form->baSameFolder->Value);
    EXPECT_FALSE(Form->baEnchainer->Value);
    EXPECT_TRUE(Form->waTempFolder->DefaultValue.endsWith('/'));

    // The list in its order, with the keys and switches users rely on.
    QStringList Names;
    for (QAction* Action : Form->al->Actions()) Names << Action->objectName();
    EXPECT_EQ(Names,
              QStringList({"waOpenFile", "naPasteFile", "naAbort", "waOpenParentFolder",
                           "waFichiermkvmerge", "waSaveFolder", "baSameFolder", "naFix",
                           "waTempFolder", "iaTolerance", "baEnchainer", "baPrecise", "waRunScript",
                           "naAnalyseAgain", "naOpenAnother", "naShowInFolder", "naOpenNewFile"}));
    EXPECT_EQ(Form->waOpenFile->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(Form->naAbort->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(Form->naFix->shortcut(), QKeySequence(Qt::Key_F2));
    // Callable from scripts; kept under the setting's old key.
    EXPECT_EQ(Form->baEnchainer->ScriptName, "MoveOn");
    EXPECT_EQ(Form->baEnchainer->PreferencesKey(), "Move on");
    // Every action with a picture shows it, the manager's too.
    for (TCustomAbstractAction* Action : {static_cast<TCustomAbstractAction*>(Form->waOpenFile),
                                          static_cast<TCustomAbstractAction*>(Form->naFix),
                                          static_cast<TCustomAbstractAction*>(Form->am->naQuit)})
        EXPECT_FALSE(Action->icon().isNull()) << Action->objectName().toStdString();
    EXPECT_EQ(Form->tbQuit->defaultAction(), Form->am->naQuit);
    EXPECT_TRUE(Form->tbQuit->isVisible());
    for (QToolButton* Button : {Form->tbHelp, Form->tbScript, Form->tbAbout, Form->tbOptions})
        EXPECT_TRUE(Button->isVisible());
    EXPECT_EQ(Form->tbOptions->defaultAction(), Form->am->caOptions);
    // The quit button stands at the right edge.
    EXPECT_GT(Form->tbQuit->geometry().right(), Form->ToolBar1->width() - 48);
}

// The window appears without the pages nobody asked for yet; each is whole
// when first shown, and the Settings page shows what the settings became
// meanwhile.
TEST_F(MainWindow, ThePagesAreBuiltWhenFirstShown) {
    // Counts Help windows among all top-level widgets of the application, hidden ones included, so
    // a window built too early is noticed even if it was never shown. The comparison adds 1 for a
    // match and 0 otherwise.
    const auto HelpWindows = []() {
        int Count = 0;
        for (QWidget* Window : QApplication::topLevelWidgets())
            Count += qobject_cast<THelpForm*>(Window) != nullptr;
        return Count;
    };
    // The pages are looked up with findChild, not through the manager's accessors. HelpForm(), for
    // one, hands out a window that has never been shown, so asking for it here would create the
    // very thing that must not exist yet.
    EXPECT_EQ(Form->findChild<QsciScintilla*>(), nullptr);
    EXPECT_EQ(Form->findChild<TOptionsFrame*>(), nullptr);
    EXPECT_EQ(Form->findChild<TAboutFrame*>(), nullptr);
    EXPECT_EQ(HelpWindows(), 0);

    // Both settings change while no Settings page exists to follow them. The page built by F10 has
    // to read the current values, 750 and checked, not the defaults of 500 and unchecked.
    Form->iaTolerance->SetValue(750);
    Form->baPrecise->SetValue(true);
    Key(Qt::Key_F10);
    TOptionsFrame* Settings = Form->findChild<TOptionsFrame*>();
    ASSERT_NE(Settings, nullptr);
    EXPECT_TRUE(Settings->isVisible());
    EXPECT_EQ(Settings->EdTolerance->text(), "750");
    EXPECT_TRUE(Settings->cbPrecise->isChecked());
    EXPECT_EQ(Settings->feMkvMerge->FileName(), Form->waFichiermkvmerge->Value);
    EXPECT_TRUE(Form->am->OptionsCloseLink->isVisible());

    // F12 puts the Script page in the place of the Settings page, which is hidden but not
    // destroyed: the Settings pointer is still used after the key.
    Key(Qt::Key_F12);
    EXPECT_FALSE(Settings->isVisible());
    const auto* Editor = Form->findChild<QsciScintilla*>();
    ASSERT_NE(Editor, nullptr);
    EXPECT_TRUE(Editor->isVisible());
    // The first three lines of the new script are skipped; what follows them must be an empty
    // program ready to be filled in.
    EXPECT_EQ(Form->am->ScriptPage->Lines().mid(3), QStringList({"begin", "", "end."}));

    Key(Qt::Key_F11);
    const auto* About = Form->findChild<TAboutFrame*>();
    ASSERT_NE(About, nullptr);
    EXPECT_TRUE(About->isVisible());
    EXPECT_EQ(About->labTitre->text(), FullTitle);

    Key(Qt::Key_F1);
    EXPECT_EQ(HelpWindows(), 1);
    THelpForm* Help = Form->am->HelpForm();
    EXPECT_TRUE(Help->isVisible());
    QStringList Tabs;
    for (int Tab = 0; Tab < Help->pc->count(); ++Tab) Tabs << Help->pc->tabText(Tab);
    EXPECT_EQ(Tabs, QStringList({"main", "actions", "language"}));
    EXPECT_GT(Help->ListBoxOn(1)->count(), 10);
}

TEST_F(MainWindow, TheSampleIsReportedAndRepaired) {
    const QString Sample = Videos() + "/gap.mkv";
    ASSERT_TRUE(QFile::copy(SourceDir() + "/samples/gap.mkv", Sample));
    Form->waOpenFile->SetValue(Sample);

    EXPECT_EQ(Form->StaticText1->Caption(), Sample);
    EXPECT_EQ(Report(),
              "13 clusters have been analysed.<br>"
              "<br><color red><B>=> There is a gap</B></color>:<size 8>"
              "<br><color Maroon>00:00:18.021-00:00:30.011</color><br></size>"
              "<br><br>Click on " +
                  Link("fix", "Fix") + " to fix it.");
    EXPECT_EQ(MainCaption(), "Fix");
    EXPECT_TRUE(Form->MainBtn->isEnabled());
    EXPECT_TRUE(Form->waOpenParentFolder->isEnabled());

    // Fix through the report's link.
    Form->leComment->OnCustomLinkClick("fix");
    const QString Fixed = Videos() + "/gap_fixed.mkv";
    EXPECT_EQ(Form->Destination(), Fixed);
    // The new file analysed again, as the console does.
    EXPECT_EQ(Report(), "<br><br>The file " + Link("dest", Fixed) +
                            " has been created.<br><br>You may click on the link to reach it."
                            "<br><br>The new file was checked: it has no gap left."
                            "<br>The cut kept 550 of 600 video frames, 1,032 of 1,126 audio "
                            "frames.");
    EXPECT_EQ(MainCaption(), "Show in folder");
    EXPECT_EQ(Form->gauge->Progress(), 100);
    EXPECT_FALSE(Form->gauge->isVisible());

    TAnalyseFichierMKV Repaired(Fixed);
    ASSERT_FALSE(Repaired.OpenFailed);
    EXPECT_TRUE(Repaired.Analyse({.TempFolder = Temp(), .GapTolerance = 500}));
    EXPECT_EQ(Repaired.GapCount, 0);
}

TEST_F(MainWindow, OutcomesOfOpeningAndAnalysing) {
    ASSERT_TRUE(WriteText(Videos() + "/text.mkv", "plain text, no Matroska at all\n"));
    const QString Missing = Videos() + "/missing.mkv";
    const QString NoGap = Video("smooth.mkv", {0, 1000, 2000});
    const QString FourGaps = Video("four.mkv", {0, 10000, 20000, 30000, 40000});

    Form->waOpenFile->SetValue(Missing);
    EXPECT_EQ(Report(),
              "<br><br>An <color Maroon>error</color> occured while opening the file <b>" +
                  Missing +
                  "</b><br>Verify if actually it exits, or if it is not locked by "
                  "another application <br><br><color Maroon>The file does not exist.</color>");
    EXPECT_EQ(MainCaption(), "Open another file");
    EXPECT_EQ(Form->Mkv(), nullptr);
    EXPECT_FALSE(Form->waOpenParentFolder->isEnabled());

    // A pipe is refused at once, never waited on; a name whose bytes were
    // not UTF-8 text (they come as replacement characters) is said to be one.
    const QString Fifo = Videos() + "/pipe.mkv";
    ASSERT_EQ(mkfifo(QFile::encodeName(Fifo).constData(), 0666), 0);
    const struct {
        QString File;
        const char* Reason;
    } Refused[] = {
        {Fifo, "This is not a regular file"},
        {Videos() + QString::fromUtf8("/caf\uFFFD.mkv"), "The file's name is not valid UTF-8 text"},
    };
    for (const auto& Case : Refused) {
        Form->waOpenFile->SetValue(Case.File);
        EXPECT_TRUE(Report().contains("occured while opening")) << Case.Reason;
        EXPECT_TRUE(Report().contains(Case.Reason)) << Report().toStdString();
    }

    Form->waOpenFile->SetValue(Videos() + "/text.mkv");
    EXPECT_TRUE(
        Report().startsWith("<br><br>An <color Maroon>error</color> occured while "
                            "analysing the file <b>" +
                            Videos() + "/text.mkv</b><br>Maybe"));
    EXPECT_EQ(MainCaption(), "Open another file");
    EXPECT_TRUE(Form->waOpenParentFolder->isEnabled());

    Form->baEnchainer->SetValue(true);  // no repair without a gap
    Form->waOpenFile->SetValue(NoGap);
    EXPECT_EQ(Report(),
              "3 clusters have been analysed.<br>"
              "<br><color Green><B>*** There is no gap ***</B></color>.<size 8><br></size>"
              "<br><br>Varnock has not found any incorrect timestamp gap to be fixed.");
    EXPECT_EQ(MainCaption(), "Quit");
    Form->baEnchainer->SetValue(false);
    // Nor by Fix: a file without a gap has nothing to repair.
    Form->naFix->trigger();
    EXPECT_EQ(Form->Destination(), "");
    EXPECT_EQ(QDir(Videos()).entryList({"*_fixed*"}, QDir::Files), QStringList());

    Form->waOpenFile->SetValue(FourGaps);
    EXPECT_EQ(Report(),
              "5 clusters have been analysed.<br>"
              "<br><color red><B>=> There are  4 gaps ###</B></color>:<size 8>"
              "<br><color Maroon>00:00:00.000-00:00:10.000</color>"
              "    <color Maroon>00:00:10.000-00:00:20.000</color>"
              "    <color Maroon>00:00:20.000-00:00:30.000</color>"
              "<br><color Maroon>00:00:30.000-00:00:40.000</color><br></size>"
              "<br><br>Click on " +
                  Link("fix", "Repair") + " to fix it.");
    EXPECT_EQ(MainCaption(), "Fix");

    // Without mkvmerge nothing can start the repair.
    Form->waFichiermkvmerge->SetValue(Root.filePath("nowhere/mkvmerge"));
    EXPECT_FALSE(Form->MkvmergeFound());
    Form->waOpenFile->SetValue(FourGaps);
    EXPECT_TRUE(Report().endsWith(
        "<br></size><br><br>The file <i>mkvmerge</i> was not found by <i>Varnock</i>.<br>It is "
        "not possible to launch repair of the video <i>four.mkv</i>.<br>Check if it is présent "
        "and indicate its localization in the Settings (F10)"));
    EXPECT_EQ(MainCaption(), "Fix");
    EXPECT_FALSE(Form->MainBtn->isEnabled());
    Key(Qt::Key_F2);
    EXPECT_TRUE(Report().endsWith("(F10)"));
    // A file of another name is no mkvmerge either.
    const QString Other = FakeMkvmerge(Root.filePath("bin"), WritesTheFile);
    ASSERT_TRUE(QFile::rename(Other, Root.filePath("bin/mkvmerge2")));
    Form->waFichiermkvmerge->SetValue(Root.filePath("bin/mkvmerge2"));
    EXPECT_FALSE(Form->naFix->isEnabled());
}

// The folder's name alone has 8 times 24, so 192, characters. The label cuts the text it draws but
// keeps the file's own name at the end, while Caption(), the tool tip and the report hold the
// whole path.
TEST_F(MainWindow, ALongNameIsShortenedOnScreenOnly) {
    const QString Long =
        Videos() + "/" + QString("a very long folder name ").repeated(8) + "/x.mkv";
    Form->waOpenFile->SetValue(Long);
    EXPECT_EQ(Form->StaticText1->Caption(), Long);
    EXPECT_NE(Form->StaticText1->text(), Long);
    EXPECT_TRUE(Form->StaticText1->text().endsWith("/x.mkv"));
    EXPECT_EQ(Form->StaticText1->toolTip(), Long);
    EXPECT_TRUE(Report().contains("<b>" + Long + "</b>"));
}

TEST_F(MainWindow, DestinationsOfTheRepair) {
    const QString Film = Video("film.mkv", {0, 10000});
    const QString Out = Root.filePath("out");
    ASSERT_TRUE(QDir().mkpath(Out));
    Form->waFichiermkvmerge->SetValue(FakeMkvmerge(Root.filePath("bin"), WritesTheFile));
    ASSERT_TRUE(Form->naFix->isEnabled());

    // Same folder off: the save folder, the name as it is, made unique.
    Form->baSameFolder->SetValue(false);
    Form->waSaveFolder->SetValue(Out);
    ASSERT_TRUE(WriteText(Out + "/film.mkv", "taken"));
    Form->waOpenFile->SetValue(Film);
    Key(Qt::Key_F2);
    EXPECT_EQ(Form->Destination(), Out + "/film_001.mkv");
    EXPECT_TRUE(QFileInfo::exists(Out + "/film_001.mkv"));
    EXPECT_EQ(MainCaption(), "Show in folder");
    // The link to the new file shows its folder (no file manager answers here).
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    UrlOpener Opener;
    QDesktopServices::setUrlHandler("file", &Opener, "Open");
    Form->leComment->OnCustomLinkClick("dest");
    for (int Turn = 0; Turn < 250 && Opener.Opened.isEmpty(); ++Turn) QTest::qWait(20);
    EXPECT_EQ(Opener.Opened, QList<QUrl>{QUrl::fromLocalFile(Out)});
    QDesktopServices::unsetUrlHandler("file");

    // A save folder not set, or gone: an error, never the root folder.
    for (const QString& Folder : {QString(), Root.filePath("gone")}) {
        SCOPED_TRACE(Folder.toStdString());
        Form->waSaveFolder->SetValue(Folder);
        Form->waOpenFile->SetValue(Film);
        Key(Qt::Key_F2);
        EXPECT_TRUE(Report().contains("the folder where to save it")) << Report().toStdString();
        EXPECT_TRUE(Report().contains("No file was written."));
        EXPECT_EQ(Form->Work()->Report().failure, FileReport::Failure::Repair);
        EXPECT_FALSE(QFileInfo::exists("/film.mkv"));
    }
    Form->waSaveFolder->SetValue(Out);

    // Move on: the repair follows the analysis, beside the file.
    Form->baSameFolder->SetValue(true);
    Form->baEnchainer->SetValue(true);
    Form->waOpenFile->SetValue(Film);
    EXPECT_EQ(Form->Destination(), Videos() + "/film_fixed.mkv");
    EXPECT_TRUE(Report().contains(Link("dest", Videos() + "/film_fixed.mkv")));

    // A failing mkvmerge ends in the repair error.
    Form->baEnchainer->SetValue(false);
    Form->waFichiermkvmerge->SetValue(
        FakeMkvmerge(Root.filePath("bad"), "echo 'Error: no space left on device'; exit 2"));
    Form->naFix->trigger();
    EXPECT_EQ(Form->Destination(), Videos() + "/film_fixed_001.mkv");
    EXPECT_TRUE(
        Report().startsWith("<br><br>An unexpected <color Maroon>error</color> occured "
                            "while creating the file <b>" +
                            Videos() + "/film_fixed_001.mkv</b>."));
}

// A repair is done only when mkvmerge ended well and wrote a Matroska file;
// otherwise the timestamp files stay for another try. Both repairs, each
// through Fix.
TEST_F(MainWindow, AFixWithoutAMatroskaFileIsAnError) {
    const QString Gap = Video("gap.mkv", {0, 10000});
    // Picture and sound stop at 1000 and come back at 4000: a jump to close.
    const QString Jump = WriteFile(
        Videos(), "jump.mkv",
        AvFile({{1, 40, 0, 960}, {2, 20, 0, 980}, {1, 40, 4000, 4960}, {2, 20, 4000, 4980}}));
    const struct {
        const char* Name;
        QByteArray Body;
    } Cases[] = {
        {"exit 0 without a file", "printf 'Progress: 100%%\\r'; exit 0"},
        {"exit 1 without a file", "printf 'Warning: odd\\n'; exit 1"},
        {"killed part-way",
         "printf 'Progress: 10%%\\r'; head -c 100 \"$src\" > \"$out\"; kill -9 $$"},
        {"exit 0 with a file that is not Matroska", "echo 'not a video' > \"$out\"; exit 0"},
    };
    bool Created = false;
    QObject::connect(Form->leComment, &QTextEdit::textChanged, Form.get(), [&]() {
        if (Report().contains("has been created")) Created = true;
    });
    // The closing is written without mkvmerge: only a file that cannot be
    // closed in place would reach these.
    for (const bool Precise : {false}) {
        for (const auto& Case : Cases) {
            SCOPED_TRACE(std::string(Case.Name) + (Precise ? ", precise" : ""));
            Form->baPrecise->SetValue(Precise);
            Form->waFichiermkvmerge->SetValue(FakeMkvmerge(Root.filePath("bin"), Case.Body));
            Form->waOpenFile->SetValue(Precise ? Jump : Gap);
            ASSERT_EQ(MainCaption(), "Fix");
            const QStringList Timestamps = TimestampFiles();
            ASSERT_FALSE(Timestamps.isEmpty());
            Key(Qt::Key_F2);
            EXPECT_TRUE(Report().startsWith(
                "<br><br>An unexpected <color Maroon>error</color> occured while creating the "
                "file <b>" +
                Form->Destination() + "</b>."))
                << Report().toStdString();
            EXPECT_EQ(MainCaption(), "Open another file");
            EXPECT_FALSE(Created);
            EXPECT_EQ(TimestampFiles(), Timestamps);
            // Nothing under the final name, no hidden output left.
            EXPECT_FALSE(QFileInfo::exists(Form->Destination()));
            EXPECT_EQ(QDir(QFileInfo(Form->Destination()).path())
                          .entryList({".varnock-*"}, QDir::Files | QDir::Hidden),
                      QStringList());
            EXPECT_TRUE(Report().contains("No file was written."));
        }
    }
}

#ifdef VARNOCK_CLI
// The window and the console take the same road: for a real file with a gap,
// the same facts, and the same repair by the real mkvmerge.
TEST_F(MainWindow, TheConsoleFindsWhatTheWindowFinds) {
    const QString Film = Videos() + "/jump.mkv";
    ASSERT_TRUE(MakeGapSample(Film, {"--at", "20000", "--by", "10000"}));
    const QString Console = Root.filePath("console");
    ASSERT_TRUE(QDir().mkpath(Console + "/temp"));
    ASSERT_TRUE(QFile::copy(Film, Console + "/jump.mkv"));
    QProcess Cli;
    QProcessEnvironment Environment = IsolatedEnvironment(Root.filePath("home"));
    Cli.setProcessEnvironment(Environment);
    Cli.start(QStringLiteral(VARNOCK_CLI), {"fix", "--by-cluster", "--json", "--temp-folder",
                                            Console + "/temp", Console + "/jump.mkv"});
    ASSERT_TRUE(Cli.waitForFinished(120000));
    EXPECT_EQ(Cli.exitCode(), 0);
    const QJsonObject Json = QJsonDocument::fromJson(Cli.readAllStandardOutput())[0].toObject();

    Form->waOpenFile->SetValue(Film);
    Key(Qt::Key_F2);
    ASSERT_NE(Form->Work(), nullptr);
    const FileReport& Facts = Form->Work()->Report();
    EXPECT_TRUE(Facts.ok());
    EXPECT_EQ(Json["clusters"].toInt(), Facts.clusters);
    const QJsonArray Gaps = Json["gaps"].toArray();
    ASSERT_EQ(Gaps.size(), qsizetype(Facts.gaps.size()));
    ASSERT_EQ(Gaps.size(), 1);
    for (qsizetype I = 0; I < Gaps.size(); ++I) {
        const QJsonObject Gap = Gaps[I].toObject();
        EXPECT_EQ(Gap["start"].toString(), Facts.gaps[I].start);
        EXPECT_EQ(Gap["end"].toString(), Facts.gaps[I].end);
        EXPECT_EQ(Gap["marked"].toBool(), Facts.gaps[I].marked);
    }
    EXPECT_EQ(Json["split"].toString(), Facts.split);
    EXPECT_EQ(Json["jumps"].toArray().size(), qsizetype(Facts.jumps.size()));
    EXPECT_EQ(Json["dropouts"].toArray().size(), qsizetype(Facts.dropouts.size()));
    // Both repaired, and both gave their timestamp files to the trash.
    EXPECT_TRUE(Json["fixed"].toBool());
    EXPECT_TRUE(Facts.fixed);
    EXPECT_TRUE(Json["timestamp_files"].toArray().isEmpty());
    EXPECT_TRUE(Facts.timestampFiles.isEmpty());
    EXPECT_EQ(QFileInfo(Json["output"].toString()).fileName(), QFileInfo(Facts.output).fileName());
    EXPECT_TRUE(Report().contains("has been created"));
}
#endif

// Precise mode reports the jumps as its gaps and the drop-outs beside them; the
// other mode reports the gaps as ever and offers precise mode when the frames
// show jumps that the gaps leave out.
TEST_F(MainWindow, ReportsInBothModes) {
    // Picture and sound stop at 1000 and come back at 4000.
    const QString Jump = WriteFile(
        Videos(), "jump.mkv",
        AvFile({{1, 40, 0, 960}, {2, 20, 0, 980}, {1, 40, 4000, 4960}, {2, 20, 4000, 4980}}));
    // The sound pauses from 1000 to 2000 under running picture, then both stop
    // from 3000 to 8000.
    const QString PauseAndJump = WriteFile(Videos(), "pause.mkv",
                                           AvFile({{2, 20, 0, 980},
                                                   {2, 20, 2000, 2980},
                                                   {1, 40, 0, 2960},
                                                   {1, 40, 8000, 8960},
                                                   {2, 20, 8000, 8980}}));
    // The picture pauses for a second every two seconds, eight times.
    const QString Pauses = WriteFile(Videos(), "pauses.mkv", [] {
        std::vector<QByteArray> Blocks{Unsigned(id::Timecode, 0)};
        for (int Second = 0; Second < 18; Second += 2)
            for (int Ms = Second * 1000; Ms < Second * 1000 + 1000; Ms += 40)
                Blocks.push_back(SimpleBlock(1, static_cast<int16_t>(Ms)));
        for (int Ms = 0; Ms < 17000; Ms += 20)
            Blocks.push_back(SimpleBlock(2, static_cast<int16_t>(Ms)));
        return File({Info(1000000, 17000),
                     mkv::Tracks({Track(1, mkv::Video, 40000000), Track(2, Audio, 20000000)}),
                     Master(id::Cluster, Blocks)});
    }());
    // Sound alone, stopping from 1000 to 3000.
    const QString Sound =
        WriteFile(Videos(), "sound.mkv",
                  File({Info(1000000, 4000), mkv::Tracks({Track(1, Audio, 20000000)}),
                        RunsCluster(0, {{1, 20, 0, 980}, {1, 20, 3000, 3980}})}));

    const QString NoGap =
        "1 clusters have been analysed.<br><br><color Green><B>*** There is no gap "
        "***</B></color>.<size 8><br></size><br><br>Varnock has not found any incorrect "
        "timestamp gap to be fixed.";
    const QString OneGap =
        "1 clusters have been analysed.<br><br><color red><B>=> There is a "
        "gap</B></color>:<size 8><br><color Maroon>%1</color><br></size>"
        "<br><br>Click on " +
        Link("fix", "Fix") + " to fix it.";
    const QString Offer =
        "<br><br>Checked frame by frame, the file also has a jump that this report does not "
        "show. Click on " +
        Link("precise", "Precise") +
        " to turn the precise mode on and analyse the file again: it finds and closes such "
        "jumps.";
    const struct {
        QString File;
        bool Precise;
        QString Expected;
        const char* Button;
    } Cases[] = {
        {Jump, false, NoGap + Offer, "Quit"},
        {Jump, true, OneGap.arg("00:00:01.000-00:00:04.000"), "Fix"},
        // Drop-outs are reported in precise mode only.
        {PauseAndJump, false, NoGap + Offer, "Quit"},
        {PauseAndJump, true,
         OneGap.arg("00:00:03.000-00:00:08.000") +
             "<br><br>There is a drop-out, where one track pauses while the others go on: "
             "track 2 (audio) 00:00:01.000-00:00:02.000. It is kept as it is, since closing it "
             "would put that track out of step with the others.",
         "Fix"},
        {Pauses, false, NoGap, "Quit"},
        {Pauses, true,
         NoGap + "<br><br>There are 8 drop-outs, where one track pauses while the others go on: "
                 "track 1 (video) 00:00:01.000-00:00:02.000, "
                 "track 1 (video) 00:00:03.000-00:00:04.000, "
                 "track 1 (video) 00:00:05.000-00:00:06.000, "
                 "track 1 (video) 00:00:07.000-00:00:08.000, "
                 "track 1 (video) 00:00:09.000-00:00:10.000, "
                 "track 1 (video) 00:00:11.000-00:00:12.000 and 2 more. "
                 "They are kept as they are, since closing them would put those tracks out of "
                 "step with the others.",
         "Quit"},
        // Sound alone has no Clusters to compare, but frames to check.
        {Sound, false,
         "<br><br>An <color Maroon>error</color> occured while analysing the file <b>" + Sound +
             "</b><br>Maybe this file does not comply with the specifications of .mkv videos, or "
             "contains errors that Varnock cannot fix.<br><br><color Maroon>The file has no "
             "video track: gaps are measured on the video. Turn the precise mode on in the "
             "Settings (F10, Advanced) to analyse sound alone.</color>",
         "Open another file"},
        {Sound, true, OneGap.arg("00:00:01.000-00:00:03.000"), "Fix"},
    };
    for (const auto& Case : Cases) {
        Form->baPrecise->SetValue(Case.Precise);
        Form->waOpenFile->SetValue(Case.File);
        EXPECT_EQ(Report(), Case.Expected) << Case.File.toStdString() << " " << Case.Precise;
        EXPECT_EQ(MainCaption(), Case.Button) << Case.File.toStdString() << " " << Case.Precise;
    }

    // A jump longer than the tolerance is marked as a gap is; one of exactly the
    // tolerance is not.
    Form->iaTolerance->SetValue(3000);
    Form->baPrecise->SetValue(true);
    Form->waOpenFile->SetValue(Jump);
    EXPECT_TRUE(Report().contains("<size 8><br>00:00:01.000-00:00:04.000<br></size>"));
}

// Two recordings joined with cat: the report says that only the first was
// analysed, right under the count of its Clusters.
TEST_F(MainWindow, RecordingsJoinedEndToEndAreSaid) {
    const QString Joined =
        WriteFile(Videos(), "joined.mkv", VideoFile({0, 1000}) + VideoFile({0, 5000}));
    Form->waOpenFile->SetValue(Joined);
    EXPECT_TRUE(Report().startsWith(
        "2 clusters have been analysed.<br><color Maroon>This file holds 2 recordings; only the "
        "first is analysed.</color><br><br><color Green><B>*** There is no gap"))
        << Report().toStdString();
    Form->waOpenFile->SetValue(Video("alone.mkv", {0, 1000}));
    EXPECT_FALSE(Report().contains("recordings")) << Report().toStdString();
}

TEST_F(MainWindow, ThePreciseOfferAnalysesAgainAndFixClosesTheJumps) {
    // Picture and sound stop at 1000 and come back at 4000, inside one Cluster.
    const QString Film = WriteFile(
        Videos(), "film.mkv",
        AvFile({{1, 40, 0, 960}, {2, 20, 0, 980}, {1, 40, 4000, 4960}, {2, 20, 4000, 4980}}));
    // A stand-in that notes its arguments.
    Form->waFichiermkvmerge->SetValue(FakeMkvmerge(
        Root.filePath("bin"), "echo \"$@\" > \"$(dirname \"$0\")/arguments\"; " + WritesTheFile));

    Form->waOpenFile->SetValue(Film);
    ASSERT_TRUE(Report().contains(Link("precise", "Precise")));
    EXPECT_FALSE(Form->PreciseReport());
    QString Hint;
    Form->leComment->OnCustomLinkHint("precise", Hint);
    EXPECT_EQ(Hint, "Turn the precise mode on and analyse the file again.");
    // Nothing to fix in this mode: the gaps are what Fix cuts.
    Form->naFix->trigger();
    EXPECT_EQ(Form->Destination(), "");

    Form->leComment->OnCustomLinkClick("precise");
    EXPECT_TRUE(Form->baPrecise->Value);
    EXPECT_TRUE(Form->OptionsFrame()->cbPrecise->isChecked());
    EXPECT_TRUE(Form->PreciseReport());
    EXPECT_EQ(Form->StaticText1->Caption(), Film);
    EXPECT_TRUE(Report().contains("<color Maroon>00:00:01.000-00:00:04.000</color>"));
    EXPECT_EQ(MainCaption(), "Fix");

    // Fix follows the report even when the setting changed since: the jump is
    // closed, every track with its timestamp file, nothing cut.
    Form->baPrecise->SetValue(false);
    Key(Qt::Key_F2);
    EXPECT_EQ(Form->Destination(), Videos() + "/film_fixed.mkv");
    EXPECT_TRUE(Report().contains(Link("dest", Videos() + "/film_fixed.mkv")));
    EXPECT_TRUE(Report().contains("Every frame was kept")) << Report().toStdString();
    EXPECT_FALSE(QFile::exists(Root.filePath("bin/arguments"))) << "mkvmerge is not needed";
    EXPECT_EQ(Form->Work()->Report().method, FileReport::Method::InPlace);

    // Move on closes the jumps of a precise analysis at once.
    Form->baPrecise->SetValue(true);
    Form->baEnchainer->SetValue(true);
    Form->waOpenFile->SetValue(Film);
    EXPECT_EQ(Form->Destination(), Videos() + "/film_fixed_001.mkv");
    EXPECT_TRUE(QFileInfo::exists(Videos() + "/film_fixed_001.mkv"));
}

// A recording cut off inside a Cluster: the report says where it stops, and
// Fix keeps every whole frame in a new file.
TEST_F(MainWindow, ACutOffRecordingIsReportedAndSalvaged) {
    const QByteArray Whole = VideoFile({0, 1000, 2000});
    const QString Cut = WriteFile(Videos(), "cut.mkv", Whole.chopped(2));
    Form->waFichiermkvmerge->SetValue(Root.filePath("nowhere/mkvmerge"));
    Form->waOpenFile->SetValue(Cut);
    EXPECT_TRUE(
        Report().contains("The recording stops at 00:00:02.960: the rest of the file was "
                          "never written."))
        << Report().toStdString();
    EXPECT_EQ(MainCaption(), "Fix");
    Key(Qt::Key_F2);
    EXPECT_EQ(Form->Destination(), Videos() + "/cut_fixed.mkv");
    EXPECT_TRUE(Form->Work()->Report().verified) << Report().toStdString();
    EXPECT_TRUE(Report().contains("Every frame was kept.")) << Report().toStdString();
    Form->waOpenFile->SetValue(Videos() + "/cut_fixed.mkv");
    EXPECT_FALSE(Report().contains("The recording stops")) << Report().toStdString();
}

// A live recording without a gap: no index, no Duration. The report says
// what players miss, and Fix writes it anew with both, every frame kept.
TEST_F(MainWindow, ALiveRecordingIsReportedAndWrittenAnewWithAnIndex) {
    const QString Live =
        WriteFile(Videos(), "live.webm",
                  LiveFile({Info(1000000, 0, false), mkv::Tracks({Track(1, mkv::Video, 40000000)}),
                            VideoCluster(0, 1, 40, 960), VideoCluster(1000, 1, 40, 960)}));
    Form->waFichiermkvmerge->SetValue(Root.filePath("nowhere/mkvmerge"));
    Form->waOpenFile->SetValue(Live);
    EXPECT_TRUE(Report().contains("Players cannot seek in this file: it has no index."))
        << Report().toStdString();
    EXPECT_TRUE(
        Report().contains("Players cannot show how long this file is: it has no duration."));
    EXPECT_TRUE(Report().contains(Link("fix", "Fix")));
    EXPECT_EQ(MainCaption(), "Fix");
    EXPECT_TRUE(Form->naFix->isEnabled()) << "mkvmerge is not needed";

    Key(Qt::Key_F2);
    EXPECT_EQ(Form->Destination(), Videos() + "/live_fixed.webm");
    EXPECT_EQ(Form->Work()->Report().method, FileReport::Method::Streamed);
    EXPECT_TRUE(Report().contains("an index and a duration")) << Report().toStdString();
    EXPECT_TRUE(Report().contains("Every frame was kept.")) << Report().toStdString();

    Form->waOpenFile->SetValue(Videos() + "/live_fixed.webm");
    EXPECT_FALSE(Report().contains("Players cannot")) << Report().toStdString();
    EXPECT_EQ(MainCaption(), "Quit");
}

// Names are shown as they are written, whatever markup they seem to hold.
TEST_F(MainWindow, NamesShowAsTheyAreWritten) {
    // The name holds bold, link and break tags that the report's own markup uses. Inserted without
    // escaping, they would vanish from the text, and one would become a link that starts a repair.
    const QString Odd = "<b>odd <link fix>name<br>";
    const QString Text = Videos() + "/" + Odd + ".mkv";
    ASSERT_TRUE(WriteText(Text, "plain text, no Matroska at all\n"));
    Form->waOpenFile->SetValue(Text);
    const QString Shown = Form->leComment->toPlainText();
    EXPECT_TRUE(Shown.contains(Text)) << Shown.toStdString();
    // Seven characters into the name, after "<b>odd ", the text "<link fix>" begins. It must be
    // ordinary text there, with no link target.
    EXPECT_TRUE(Form->leComment->FindLink(Shown.indexOf(Odd) + 7).Target.isEmpty());

    Form->waOpenFile->SetValue(Videos() + "/missing " + Odd + ".mkv");
    EXPECT_TRUE(Form->leComment->toPlainText().contains("missing " + Odd + ".mkv"));

    // The created file's name is its link, whole.
    const QString Film = Video(Odd + "film.mkv", {0, 10000});
    Form->waFichiermkvmerge->SetValue(FakeMkvmerge(Root.filePath("bin"), WritesTheFile));
    Form->waOpenFile->SetValue(Film);
    Key(Qt::Key_F2);
    const QString Fixed = Videos() + "/" + Odd + "film_fixed.mkv";
    ASSERT_EQ(Form->Destination(), Fixed);
    const QString Created = Form->leComment->toPlainText();
    const qsizetype At = Created.indexOf(Fixed);
    ASSERT_GE(At, 0) << Created.toStdString();
    // Each position is checked, not just the first. A name read as markup could split the link or
    // end it early, leaving part of the path without a target.
    for (qsizetype Position = At; Position < At + Fixed.size(); ++Position)
        EXPECT_EQ(Form->leComment->FindLink(int(Position)).Target, "dest") << Position;
}

// Fix is tried before any file is chosen and after one that could not be opened. Both times the
// report must stay what it was, with no repair state and no new error.
TEST_F(MainWindow, FixNeedsAFileAnalysedToItsEnd) {
    Form->naFix->trigger();
    EXPECT_TRUE(Report().startsWith("<Size 10>Open a"));
    Form->waOpenFile->SetValue(Videos() + "/missing.mkv");
    Key(Qt::Key_F2);
    EXPECT_TRUE(Report().contains("occured while opening"));
}

TEST_F(MainWindow, EscAbortsTheAnalysis) {
    const QString Film = Video("film.mkv", {0, 1000, 2000, 3000, 10000});
    Form->baEnchainer->SetValue(true);
    bool ButtonHidden = false;
    DuringAnalysis([&]() {
        Key(Qt::Key_Escape);
        ButtonHidden = Form->MainBtn->isHidden();
    });
    Form->waOpenFile->SetValue(Film);
    EXPECT_TRUE(ButtonHidden);
    EXPECT_EQ(Report(), "Analysis has been aborted by the user..");
    EXPECT_EQ(MainCaption(), "Analyse again");
    EXPECT_TRUE(Form->MainBtn->isVisible());
    // No repair follows, and there is nothing to fix.
    EXPECT_TRUE(Form->Destination().isEmpty());
    Form->naFix->trigger();
    EXPECT_EQ(Report(), "Analysis has been aborted by the user..");

    // Esc with nothing running changes nothing.
    Key(Qt::Key_Escape);
    EXPECT_TRUE(Form->MainBtn->isVisible());
}

TEST_F(MainWindow, EscDuringTheRepairEndsMkvmerge) {
    const QString Film = Video("film.mkv", {0, 10000});
    const QString Bin = Root.filePath("bin");
    Form->waFichiermkvmerge->SetValue(
        FakeMkvmerge(Bin, "printf 'Progress: 10%%\\r'; : > \"$out\"; exec sleep 60"));
    Form->waOpenFile->SetValue(Film);
    bool Creating = false;
    int GaugeAtEsc = -1;
    // Once mkvmerge has reported its progress, or after a while on a slow machine.
    QElapsedTimer Clock;
    Clock.start();
    QTimer Poll;
    Poll.setInterval(50);
    QObject::connect(&Poll, &QTimer::timeout, [&]() {
        if (Form->gauge->Progress() != 10 && Clock.elapsed() < 20000) return;
        Poll.stop();
        Creating = Report().startsWith("<br><br>Please wait during creation of the file<br><b>") &&
                   MainCaption() == "Esc";
        GaugeAtEsc = Form->gauge->isVisible() ? Form->gauge->Progress() : -1;
        // The button of the running state aborts too.
        QTest::mouseClick(Form->MainBtn, Qt::LeftButton);
    });
    Poll.start();
    Form->naFix->trigger();
    EXPECT_LT(Clock.elapsed(), 40000);
    EXPECT_TRUE(Creating);
    EXPECT_EQ(GaugeAtEsc, 10);
    EXPECT_EQ(Report(), "Fixing has been aborted by the user.");
    EXPECT_EQ(MainCaption(), "Fix");
    EXPECT_TRUE(Form->MainBtn->isVisible());
    QFile PidFile(Bin + "/pid");
    ASSERT_TRUE(PidFile.open(QIODevice::ReadOnly));
    const pid_t Pid = PidFile.readAll().trimmed().toInt();
    ASSERT_GT(Pid, 0);
    EXPECT_NE(::kill(Pid, 0), 0) << "mkvmerge still runs";
}

TEST_F(MainWindow, ClosingDuringAnAnalysisStopsIt) {
    const QString Film = Video("film.mkv", {0, 1000, 2000, 3000, 10000});
    // The window is closed from inside its own analysis. close() only hides it here, since Form
    // still owns the object, and the analysis must stop by itself before SetValue returns; the
    // report reads as it does after Esc.
    DuringAnalysis([&]() { Form->close(); });
    Form->waOpenFile->SetValue(Film);
    EXPECT_FALSE(Form->isVisible());
    EXPECT_FALSE(Form->Running());
    EXPECT_EQ(Report(), "Analysis has been aborted by the user..");
}

TEST_F(MainWindow, ASecondFileWaitsForTheRunningAnalysis) {
    const QString First = Video("first.mkv", {0, 1000, 2000, 3000, 10000});
    const QString Second = Video("second.mkv", {0, 1000});
    TAnalyseFichierMKV* Running = nullptr;
    DuringAnalysis([&]() {
        Running = Form->Mkv();
        // Opening a file during an analysis must not replace the analyser, as its code is still
        // running further up the call stack. The name is only remembered in PendingFile().
        Form->waOpenFile->SetValue(Second);
        // The analyser in use stays.
        EXPECT_EQ(Form->Mkv(), Running);
        EXPECT_EQ(Form->PendingFile(), Second);
    });
    Form->waOpenFile->SetValue(First);
    // By the time the first SetValue returns, the waiting file has been opened and analysed too.
    // Its two Clusters tell its report from that of the first file, which has five.
    EXPECT_EQ(Form->StaticText1->Caption(), Second);
    EXPECT_EQ(Form->Mkv()->FileName, Second);
    EXPECT_TRUE(Form->PendingFile().isEmpty());
    EXPECT_TRUE(Report().startsWith("2 clusters have been analysed."));
}

TEST_F(MainWindow, DropsOpenTheFirstMkvFile) {
    const QString Upper = Video("B.MKV", {0, 1000});
    const QString Lower = Video("c.mkv", {0, 1000, 2000});
    ASSERT_TRUE(WriteText(Videos() + "/a.txt", "text"));
    // Sends the two events a real drag would cause, straight to the window. The enter event is
    // ignored first, so that its accepted state can only come from the window.
    const auto Drop = [&](const QStringList& Files) {
        QMimeData Data;
        QList<QUrl> Urls;
        for (const QString& File : Files) Urls << QUrl::fromLocalFile(File);
        Data.setUrls(Urls);
        const QPoint Where = Form->leComment->geometry().center();
        QDragEnterEvent Enter(Where, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        Enter.ignore();
        QApplication::sendEvent(Form.get(), &Enter);
        // Holds for the two calls below: the single file is a text file and must be refused, while
        // the longer list contains files that can be opened.
        EXPECT_EQ(Enter.isAccepted(), Files.size() > 1);
        QDropEvent DropEvent(Where, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Form.get(), &DropEvent);
        QCoreApplication::processEvents();
    };
    Drop({Videos() + "/a.txt"});
    EXPECT_TRUE(Report().startsWith("<Size 10>Open a"));
    // The text file is skipped and the first match wins. Its extension in capitals shows that
    // letter case does not matter, and two Clusters against three show which file was opened.
    Drop({Videos() + "/a.txt", Upper, Lower});
    EXPECT_EQ(Form->StaticText1->Caption(), Upper);
    EXPECT_TRUE(Report().startsWith("2 clusters have been analysed."));
}

TEST_F(MainWindow, PasteOpensACopiedMkvFile) {
    const QString Film = Video("film.mkv", {0, 1000, 2000});
    // The handler is called by hand because the tests cannot rely on a real change of application.
    // It brings the paste and parent folder actions, with their hints, up to date.
    Form->applicationActivate(nullptr);
    EXPECT_FALSE(Form->naPasteFile->isEnabled());
    EXPECT_EQ(Form->naPasteFile->Hint(), "There is no .mkv file in the clipboard");
    EXPECT_EQ(Form->waOpenParentFolder->Hint(), "No .mkv file has been opened.");

    // Allocated without a parent and never deleted here, because the clipboard takes ownership of
    // the data it is given.
    auto* Data = new QMimeData;
    Data->setUrls({QUrl::fromLocalFile(Videos() + "/notes.txt"), QUrl::fromLocalFile(Film)});
    QGuiApplication::clipboard()->setMimeData(Data);
    Form->applicationActivate(nullptr);
    EXPECT_TRUE(Form->naPasteFile->isEnabled());
    EXPECT_EQ(Form->naPasteFile->Hint(), "Paste the file  " + Film + " from the clipboard");
    QString Hint;
    Form->leComment->OnCustomLinkHint("paste", Hint);
    EXPECT_EQ(Hint, "You may also click here to paste a file" + Film + " from the clipboard.");

    Form->leComment->setFocus();
    // The report is a text widget and could take Ctrl+V for itself; with the focus in it, the key
    // must still reach the paste action.
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Form->StaticText1->Caption(), Film);
    EXPECT_TRUE(Report().startsWith("3 clusters have been analysed."));
    Form->applicationActivate(nullptr);
    EXPECT_TRUE(Form->waOpenParentFolder->isEnabled());
    EXPECT_EQ(Form->waOpenParentFolder->Hint(), "Open the parent folder of the .mkv file");
}

// What the window says follows what it describes as soon as that changes:
// the mkvmerge set, the clipboard filled, the file opened.
TEST_F(MainWindow, TextsAndButtonsFollowWhatTheyDescribe) {
    const QString Film = Video("film.mkv", {0, 10000});
    Form->waFichiermkvmerge->SetValue("");
    Form->applicationActivate(nullptr);
    EXPECT_EQ(Form->waOpenParentFolder->Hint(), "No .mkv file has been opened.");
    Form->waOpenFile->SetValue(Film);
    EXPECT_EQ(Form->waOpenParentFolder->Hint(), "Open the parent folder of the .mkv file");
    EXPECT_TRUE(Report().contains("was not found by")) << Report().toStdString();
    EXPECT_FALSE(Form->MainBtn->isEnabled());
    // The heading says which analysis made the report.
    EXPECT_TRUE(Form->labMode->isVisible());
    EXPECT_EQ(Form->labMode->text(), "Analysed by Cluster (precise mode off)");

    Form->waFichiermkvmerge->SetValue(FakeMkvmerge(Root.filePath("bin"), WritesTheFile));
    EXPECT_TRUE(Form->MainBtn->isEnabled());
    QCoreApplication::processEvents();
    EXPECT_TRUE(Report().endsWith("<br><br>Click on " + Link("fix", "Fix") + " to fix it."))
        << Report().toStdString();
    Form->waFichiermkvmerge->SetValue("");
    QCoreApplication::processEvents();
    EXPECT_TRUE(Report().contains("was not found by")) << Report().toStdString();

    // No activation in between: the copy alone enables Paste.
    EXPECT_FALSE(Form->naPasteFile->isEnabled());
    auto* Data = new QMimeData;
    Data->setUrls({QUrl::fromLocalFile(Film)});
    QGuiApplication::clipboard()->setMimeData(Data);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Form->naPasteFile->isEnabled());
    EXPECT_EQ(Form->naPasteFile->Hint(), "Paste the file  " + Film + " from the clipboard");
    QGuiApplication::clipboard()->clear();
    QCoreApplication::processEvents();
    EXPECT_FALSE(Form->naPasteFile->isEnabled());

    Form->baPrecise->SetValue(true);
    Form->waOpenFile->SetValue(Film);
    EXPECT_EQ(Form->labMode->text(), "Analysed frame by frame (precise mode)");
    Form->waOpenFile->SetValue(Videos() + "/missing.mkv");
    EXPECT_FALSE(Form->labMode->isVisible());
}

// An aborted analysis offers to analyse again, an error to open another file,
// a repair to show the new file or to play it; each is a command of its own.
TEST_F(MainWindow, EachResultOffersItsNextStep) {
    const struct {
        TNopeAction* Action;
        const char* ScriptName;
        const char* Switch;
        QKeySequence Key;
    } Commands[] = {
        {Form->naAnalyseAgain, "AnalyseAgain", "again", QKeySequence(Qt::Key_F5)},
        {Form->naOpenAnother, "OpenAnother", "another", QKeySequence("Ctrl+Shift+O")},
        {Form->naShowInFolder, "ShowInFolder", "showfixed", QKeySequence(Qt::Key_F6)},
        {Form->naOpenNewFile, "OpenNewFile", "playfixed", QKeySequence(Qt::Key_F7)},
    };
    for (const auto& Command : Commands) {
        EXPECT_EQ(Command.Action->ScriptName, Command.ScriptName);
        EXPECT_EQ(Command.Action->Switch, Command.Switch);
        EXPECT_EQ(Command.Action->shortcut(), Command.Key) << Command.ScriptName;
        EXPECT_TRUE(Form->al->Actions().contains(Command.Action)) << Command.ScriptName;
    }

    Form->waOpenFile->SetValue(Videos() + "/missing.mkv");
    EXPECT_EQ(Form->MainAction(), Form->naOpenAnother);
    EXPECT_FALSE(Form->SecondBtn->isVisible());

    const QString Film = Video("film.mkv", {0, 1000, 2000, 10000});
    DuringAnalysis([&]() { Key(Qt::Key_Escape); });
    Form->waOpenFile->SetValue(Film);
    EXPECT_EQ(Report(), "Analysis has been aborted by the user..");
    EXPECT_EQ(MainCaption(), "Analyse again");
    Key(Qt::Key_F5);
    EXPECT_TRUE(Report().startsWith("4 clusters have been analysed.")) << Report().toStdString();

    Form->waFichiermkvmerge->SetValue(FakeMkvmerge(Root.filePath("bin"), WritesTheFile));
    // Fix from the keyboard: the button keeps the focus for the next step.
    Form->MainBtn->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form->MainBtn, Qt::Key_Space);
    const QString Fixed = Videos() + "/film_fixed.mkv";
    ASSERT_EQ(Form->Destination(), Fixed);
    EXPECT_EQ(MainCaption(), "Show in folder");
    EXPECT_TRUE(Form->MainBtn->hasFocus());
    EXPECT_TRUE(Form->SecondBtn->isVisible());
    EXPECT_EQ(Form->SecondBtn->text(), "Open");
    UrlOpener Opener;
    QDesktopServices::setUrlHandler("file", &Opener, "Open");
    QTest::mouseClick(Form->SecondBtn, Qt::LeftButton);
    EXPECT_EQ(Opener.Opened, QList<QUrl>{QUrl::fromLocalFile(Fixed)});
    QDesktopServices::unsetUrlHandler("file");

    // Nothing on this desktop shows a folder: the report says so.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    const QString Created = Report();
    Form->leComment->OnCustomLinkClick("dest");
    for (int Turn = 0; Turn < 250 && Report() == Created; ++Turn) QTest::qWait(20);
    EXPECT_TRUE(Report().startsWith(Created)) << Report().toStdString();
    EXPECT_TRUE(Report().contains("The desktop could not show " + Fixed)) << Report().toStdString();
    EXPECT_EQ(MainCaption(), "Show in folder");
    EXPECT_TRUE(Form->SecondBtn->isVisible());

    // A file opened next starts over: nothing made to show.
    Form->waOpenFile->SetValue(Film);
    EXPECT_FALSE(Form->naShowInFolder->isEnabled());
    EXPECT_FALSE(Form->SecondBtn->isVisible());
}

// WebM, sound alone and stereoscopic video are taken as .mkv is, in any
// letter case: the open dialog offers them, a drop and a paste open them; the
// repair beside the file keeps its extension, but for a Matroska file named
// .webm: WebM could not hold its codecs.
TEST_F(MainWindow, TheMatroskaFamilyIsTakenEverywhere) {
    Form->waFichiermkvmerge->SetValue(FakeMkvmerge(Root.filePath("bin"), WritesTheFile));
    const QString Filter = Form->OpenDialog()->nameFilters().value(0);
    // Both letter cases are looked for, since a file dialog may match its patterns exactly as they
    // are written.
    for (const char* Pattern : {"*.mkv", "*.webm", "*.mka", "*.mk3d", "*.MKV", "*.WEBM"})
        EXPECT_TRUE(Filter.contains(Pattern)) << Filter.toStdString();
    EXPECT_EQ(Form->OpenDialog()->selectedNameFilter(), Filter);

    struct Case {
        const char* Name;
        const char* DocType;
        const char* Fixed;
    };
    // The second field is the type written into the file, the first only its name. In the last row
    // they disagree, and the type inside decides: the result becomes .mkv.
    const Case Cases[] = {{"call.webm", "webm", "call_fixed.webm"},
                          {"TAKE.MKA", "matroska", "TAKE_fixed.MKA"},
                          {"film.Mk3d", "matroska", "film_fixed.Mk3d"},
                          {"clip.MKV", "matroska", "clip_fixed.MKV"},
                          {"renamed.WEBM", "matroska", "renamed_fixed.mkv"}};
    const auto Opened = [this](const QString& File) {
        return Form->StaticText1->Caption() == File &&
               Report().startsWith("2 clusters have been analysed.");
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        const QString File = WriteFile(Videos(), C.Name, VideoFile({0, 10000}, C.DocType));
        // A file with three Clusters is opened before the drop and again before the paste. A
        // report of two Clusters can then only come from the file under test, not from a state
        // left over.
        const QString Other = Video("other.mkv", {0, 1000, 2000});

        Form->waOpenFile->SetValue(Other);
        Form->DropFiles({Videos() + "/notes.txt", File});
        EXPECT_TRUE(Opened(File)) << "a drop";

        Form->waOpenFile->SetValue(Other);
        auto* Data = new QMimeData;
        Data->setUrls({QUrl::fromLocalFile(Videos() + "/notes.txt"), QUrl::fromLocalFile(File)});
        QGuiApplication::clipboard()->setMimeData(Data);
        Form->applicationActivate(nullptr);
        EXPECT_TRUE(Form->naPasteFile->isEnabled());
        Form->naPasteFile->trigger();
        EXPECT_TRUE(Opened(File)) << "a paste";

        Form->naFix->trigger();
        EXPECT_EQ(Form->Destination(), Videos() + "/" + C.Fixed);
        EXPECT_TRUE(QFileInfo::exists(Videos() + "/" + C.Fixed));
    }
}

// The report's picture: where the gap is it paints maroon, its tool tip gives
// the gap's times, and the report's text still fits without scrolling.
TEST_F(MainWindow, TheReportShowsItsTimeline) {
    EXPECT_FALSE(Form->Timeline->isVisible());
    Form->waOpenFile->SetValue(Video("gap.mkv", {0, 1000, 9000}));
    ASSERT_TRUE(Report().startsWith("3 clusters have been analysed."));
    ASSERT_TRUE(Form->Timeline->isVisible());
    QCoreApplication::processEvents();
    const TTimelineModel& Model = Form->Timeline->Model();
    ASSERT_EQ(Model.Marks.size(), 1u);
    EXPECT_EQ(Model.Marks[0].Kind, TMarkKind::Gap);
    const TTimelineDrawing& Drawing = Form->Timeline->Drawing();
    const auto Gap = std::find_if(Drawing.Boxes.begin(), Drawing.Boxes.end(), [](const auto& Box) {
        return Box.Colour == TimelineColour::Gap;
    });
    ASSERT_NE(Gap, Drawing.Boxes.end());
    const QPoint Middle(Gap->X + Gap->Width / 2, Gap->Y + Gap->Height / 2);
    const QImage Painted = Form->Timeline->grab().toImage();
    const qreal Scale = Painted.devicePixelRatio();
    EXPECT_EQ(Painted.pixelColor(Middle * Scale), QColor(0x80, 0, 0));
    EXPECT_EQ(Painted.pixelColor(QPoint(Gap->X - 3, Middle.y()) * Scale),
              QColor::fromRgb(TimelineColour::Video));
    EXPECT_EQ(TimelineTipAt(Model, Drawing, Middle.x(), Middle.y()),
              "Gap " + Form->Work()->Report().gaps[0].start + "-" +
                  Form->Work()->Report().gaps[0].end + " (8.000 s): the repair cuts it out");
    // Its lanes have room, and a legend under them names the colours.
    for (const TPictureBox& Box : Drawing.Boxes) {
        if (Box.Part == TBoxPart::Ground) {
            EXPECT_GE(Box.Height, MinLaneHeight);
        }
    }
    EXPECT_TRUE(std::any_of(Drawing.Texts.begin(), Drawing.Texts.end(),
                            [](const TPictureText& Text) { return Text.Text == "gap"; }));
    // Above the report, which still shows whole.
    EXPECT_LT(Form->Timeline->geometry().bottom(), Form->leComment->geometry().top());
    EXPECT_EQ(Form->leComment->verticalScrollBar()->maximum(), 0);

    Form->waOpenFile->SetValue(Videos() + "/missing.mkv");
    EXPECT_FALSE(Form->Timeline->isVisible());
}

// A long report comes part by part, the window answering between them, and
// reads in the end as a whole; the state that follows at once (Move on)
// drops the parts still to come.
TEST_F(MainWindow, ALongReportComesInPartsAndReadsWhole) {
    std::vector<uint64_t> Starts;
    // 1001 Clusters, 10 seconds apart, leave 1000 gaps between them.
    for (uint64_t I = 0; I <= 1000; ++I) Starts.push_back(I * 10000);
    const QString Film = Video("long.mkv", Starts);
    // Processes events until the last part has been added, for at most 10 seconds, so that a
    // filling that never ends shows up as a failed check.
    const auto ShowTheRest = [this]() {
        QElapsedTimer Clock;
        Clock.start();
        while (Form->leComment->Filling() && Clock.elapsed() < 10000)
            QCoreApplication::processEvents();
    };
    // Matches a time followed by a dash and the start of another, so each range counts once
    // although it holds two times.
    const QRegularExpression Gap("\\d\\d:\\d\\d:\\d\\d\\.\\d{3}-\\d\\d:");
    Form->waOpenFile->SetValue(Film);
    ASSERT_EQ(Form->Mkv()->GapCount, 1000);
    EXPECT_TRUE(Form->leComment->Filling());
    EXPECT_LT(Form->leComment->toPlainText().count(Gap), 1000);
    // RichText() gives the complete report at once, even while the text on screen is still short
    // of its last parts.
    EXPECT_TRUE(Report().endsWith("Click on " + Link("fix", "Repair") + " to fix it."));
    ShowTheRest();
    const QString Shown = Form->leComment->toPlainText();
    EXPECT_EQ(Shown.count(Gap), 1000);
    EXPECT_TRUE(Shown.contains("00:00:00.000-00:00:10.000    00:00:10.000-00:00:20.000"));
    EXPECT_TRUE(Shown.endsWith("Click on Repair to fix it."));
    EXPECT_EQ(Form->leComment->FindLink(int(Shown.lastIndexOf("Repair"))).Target, "fix");

    // The states of the repair are short: the report's parts never reach them.
    bool PartsInAnotherState = false;
    QTimer Watch;
    Watch.setInterval(1);
    QObject::connect(&Watch, &QTimer::timeout, [&]() {
        if (!Report().contains("clusters have been analysed") &&
            Form->leComment->document()->characterCount() > 2000)
            PartsInAnotherState = true;
    });
    Watch.start();
    Form->waFichiermkvmerge->SetValue(
        FakeMkvmerge(Root.filePath("bin"), "sleep 0.2; " + WritesTheFile));
    Form->baEnchainer->SetValue(true);
    Form->waOpenFile->SetValue(Film);
    Form->baEnchainer->SetValue(false);
    ShowTheRest();
    // A little more time after the filling has ended, in which a part that was not dropped could
    // still arrive and spoil the final text.
    QTest::qWait(50);
    EXPECT_TRUE(Report().contains("has been created")) << Report().left(200).toStdString();
    EXPECT_FALSE(PartsInAnotherState);
    EXPECT_EQ(Form->leComment->toPlainText().count(Gap), 0);
}

TEST_F(MainWindow, LinkHints) {
    // The names are matched exactly, letter case included: "Fix" is not "fix" and gets no hint.
    const std::pair<const char*, const char*> Cases[] = {
        {"open", "You may also click here to open a file"},
        {"paste", "There is no . mkv file in the clipboard"},
        {"esc", "You may also abort the analysis by clicking here."},
        {"fix", "You may also launch the repair process by clicking here."},
        {"dest",
         "Click here to open the parent folder of the .mkv file that is going to be created."},
        {"precise", "Turn the precise mode on and analyse the file again."},
        {"Fix", ""},
        {"other", ""},
    };
    for (const auto& [Name, Expected] : Cases) {
        // Starts with a text in it, so that an unknown name has to clear the hint and not merely
        // leave it alone.
        QString Hint = "left over";
        Form->leComment->OnCustomLinkHint(Name, Hint);
        EXPECT_EQ(Hint, Expected) << Name;
    }
}

TEST_F(MainWindow, TheParentFolderOpensWhereNoFileManagerAnswers) {
    // No file manager answers without a session bus.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    UrlOpener Opener;
    QDesktopServices::setUrlHandler("file", &Opener, "Open");
    const QString Film = Video("film.mkv", {0, 1000});
    Form->waOpenFile->SetValue(Film);
    // F8 asks for the folder of the opened file. The answer may take a moment, so the loop below
    // allows it the same 5 seconds as the test of the repair's link.
    Key(Qt::Key_F8);
    for (int Turn = 0; Turn < 250 && Opener.Opened.isEmpty(); ++Turn) QTest::qWait(20);
    EXPECT_EQ(Opener.Opened, QList<QUrl>{QUrl::fromLocalFile(Videos())});
    QDesktopServices::unsetUrlHandler("file");
}

TEST_F(MainWindow, TheScriptEngineLearnsRectanglesAndTheActions) {
    // Declared before the window that is given it, so the engine outlives the window.
    TVxScript Engine;
    TForm1 WithEngine(nullptr, &Engine);
    WithEngine.gp->SetPrefsNoneChosen(true);
    // Compiles only if the window has registered both the TRect type with its fields and the
    // action Tolerance. Running the script then has to change the setting of this window, from 500
    // to 800.
    EXPECT_TRUE(Engine.Engine().Compile(
        "var R: TRect; begin R.Left := 1; R.Bottom := R.Left + 2; Tolerance(800); end."))
        << Engine.Engine().MessageTexts().join('\n').toStdString();
    ASSERT_TRUE(Engine.Engine().Run()) << Engine.Engine().RunError().toStdString();
    EXPECT_EQ(WithEngine.iaTolerance->Value, 800);
}

// Each cause of a failed analysis says itself under the error's text.
TEST_F(MainWindow, AnalysisErrorsSayTheirReason) {
    const QByteArray Whole = VideoFile({0, 1000, 2000, 3000});
    struct TCase {
        const char* Name;
        std::function<QString()> Make;
        const char* Reason;
    };
    const TCase Cases[] = {
        {"not a Matroska file",
         [this] {
             EXPECT_TRUE(WriteText(Videos() + "/text.mkv", "plain text, no Matroska at all\n"));
             return Videos() + "/text.mkv";
         },
         "This is not a Matroska file."},
        {"cut off before its first Cluster",
         [this, &Whole] {
             return WriteFile(Videos(), "cut.mkv",
                              Whole.left(Whole.indexOf("\x1F\x43\xB6\x75") - 2));
         },
         "The file is cut off at byte "},
        {"sound alone",
         [this] {
             return WriteFile(Videos(), "sound.mkv",
                              File({Info(1000000, 2000), mkv::Tracks({Track(1, Audio, 20000000)}),
                                    VideoCluster(0, 1, 20, 980)}));
         },
         "The file has no video track"},
        {"temporary folder gone",
         [this] {
             Form->waTempFolder->SetValue(Root.filePath("gone") + "/");
             return Video("good.mkv", {0, 1000});
         },
         "The timestamp files could not be written in the folder "},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Form->waTempFolder->SetValue(Temp() + "/");
        Form->waOpenFile->SetValue(Case.Make());
        EXPECT_TRUE(Report().contains("Maybe this file does not comply")) << Report().toStdString();
        EXPECT_TRUE(Report().contains(Case.Reason)) << Report().toStdString();
        for (const TCase& Other : Cases)
            if (&Other != &Case) {
                EXPECT_FALSE(Report().contains(Other.Reason)) << Report().toStdString();
            }
    }
    EXPECT_TRUE(Report().contains(Root.filePath("gone"))) << Report().toStdString();
}

TEST_F(MainWindow, AFailedRepairShowsWhatMkvmergeSaid) {
    // The bare echo ends the progress line, which has only a carriage return, so that the error
    // starts on a line of its own. The report must quote that error and leave the progress out.
    Form->waFichiermkvmerge->SetValue(FakeMkvmerge(
        Root.filePath("bin"),
        "printf 'Progress: 10%%\\r'; echo; "
        "echo 'Error: The file could not be opened for writing: No space left.'; exit 2"));
    Form->waOpenFile->SetValue(Video("gap.mkv", {0, 10000}));
    Form->naFix->trigger();
    EXPECT_TRUE(Report().contains("Check if you have a correct and recent version"))
        << Report().toStdString();
    EXPECT_TRUE(
        Report().contains("Error: The file could not be opened for writing: No space left."))
        << Report().toStdString();
    EXPECT_FALSE(Report().contains("Progress")) << Report().toStdString();
}

TEST_F(MainWindow, TheOpenDialogStartsWhereTheLastFileCameFrom) {
    const QString Film = Video("film.mkv", {0, 1000});
    Form->waOpenFile->SetValue(Film);
    QString Shown;
    // trigger() does not return while the dialog is open. The timer is set beforehand and fires
    // inside the dialog's own event loop, where it reads the folder and closes the dialog.
    QTimer::singleShot(0, [&] {
        Shown = Form->OpenDialog()->directory().absolutePath();
        Form->OpenDialog()->reject();
    });
    Form->waOpenFile->trigger();
    EXPECT_EQ(Shown, QDir(Videos()).absolutePath());
}

// A name typed into the open dialog, its completion shown, then Enter: the
// dialog goes and leaves nothing on screen but the window; its tool tips and
// the window's still come.
TEST_F(MainWindow, TheOpenDialogLeavesNoPopupBehind) {
    const QString Film = Video("film.mkv", {0, 1000, 2000});
    // A second name that the first begins, so that the completion has a list.
    Video("film.mkv.old.mkv", {0, 1000});
    Form->waOpenFile->SetValue(Film);
    bool PopupShown = false;
    QTimer::singleShot(0, [&] {
        QFileDialog* Dialog = Form->OpenDialog();
        auto* Name = Dialog->findChild<QLineEdit*>("fileNameEdit");
        if (!Name) return Dialog->reject();
        // The completion's list comes once the folder is read.
        for (int Turn = 0; Turn < 100 && !PopupShown; ++Turn) {
            Name->clear();
            QTest::keyClicks(Name, Videos() + "/film.mkv");
            QTest::qWait(20);
            if (QCompleter* Completer = Name->completer())
                PopupShown = Completer->popup() && Completer->popup()->isVisible();
        }
        QTest::keyClick(Name, Qt::Key_Return);
        if (Dialog->isVisible()) QTest::keyClick(Dialog, Qt::Key_Return);
        // Never left open, whatever went wrong.
        QTimer::singleShot(3000, Dialog, [Dialog] {
            if (Dialog->isVisible()) Dialog->reject();
        });
    });
    Form->waOpenFile->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(PopupShown) << "the completion never came: nothing was tested";
    EXPECT_TRUE(Report().startsWith("3 clusters have been analysed.")) << Report().toStdString();
    QStringList Shown;
    for (QWidget* Window : QApplication::topLevelWidgets())
        if (Window->isVisible() && Window != Form.get())
            Shown << QString::fromLatin1(Window->metaObject()->className());
    EXPECT_EQ(Shown, QStringList());

    // The mouse rests on the Open button: its tool tip comes.
    QTest::mouseMove(Form->tbOpen, QPoint(4, 4));
    QTest::mouseMove(Form->tbOpen, QPoint(6, 6));
    for (int Turn = 0; Turn < 100 && !QToolTip::isVisible(); ++Turn) QTest::qWait(20);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), Form->waOpenFile->toolTip());
    QToolTip::hideText();
}

// The report's text keeps one size, also right after the welcome.
TEST_F(MainWindow, TheFirstReportHasTheSizeOfTheLaterOnes) {
    const QString Film = Video("film.mkv", {0, 10000});
    const auto SizeAt = [this](const QString& Words) {
        const QString Text = Form->leComment->toPlainText();
        QTextCursor At(Form->leComment->document());
        // A cursor's charFormat() describes the character before its position, so one step past
        // the start gives the format of the first character of Words.
        At.setPosition(int(Text.indexOf(Words)) + 1);
        return At.charFormat().font().pointSizeF();
    };
    Form->waOpenFile->SetValue(Film);
    // The welcome starts with a size tag of its own. This first report directly follows it, so a
    // size left over would make it differ from the second one.
    const qreal First = SizeAt("clusters have been analysed");
    EXPECT_EQ(First, SizeAt("to fix it."));
    Form->waOpenFile->SetValue(Film);
    EXPECT_EQ(SizeAt("clusters have been analysed"), First);
}

// A report longer than the window scrolls to its last line and its link.
TEST_F(MainWindow, ALongReportScrollsToItsLink) {
    std::vector<uint64_t> Starts;
    for (uint64_t I = 0; I < 29; ++I) Starts.push_back(I * 10000);
    // At its smallest size the window cannot hold the 28 gaps, so a scroll bar is certain to be
    // needed.
    Form->resize(Form->minimumSizeHint());
    Form->waOpenFile->SetValue(Video("many.mkv", Starts));
    ASSERT_EQ(Form->Mkv()->GapCount, 28);
    QScrollBar* Bar = Form->leComment->verticalScrollBar();
    EXPECT_GT(Bar->maximum(), 0);
    EXPECT_TRUE(Bar->isVisible());
    Bar->setValue(Bar->maximum());
    QApplication::processEvents();
    // The end of the text is in sight.
    const QRect End =
        Form->leComment->cursorRect(QTextCursor(Form->leComment->document()->lastBlock()));
    EXPECT_TRUE(Form->leComment->viewport()->rect().contains(End)) << End.y();
}

// Every entry of every tab of the Help window can be used in a script as it
// is shown: its name calls it, its declaration compiles.
TEST_F(MainWindow, EveryHelpEntryIsCallableAndItsDeclarationCompiles) {
    THelpForm* Help = Form->am->HelpForm();
    TVxScript* Program = Form->am->ScriptEngine();
    ASSERT_EQ(Help->pc->count(), 3);
    EXPECT_EQ(Help->pc->tabText(2), "language");
    Form->am->caHelp->SetChecked(true);
    // Returns an empty text on success and the compiler's messages otherwise, so a failed
    // comparison with "" prints the reason.
    const auto Compiles = [](TVxScript* Engine, const QString& Text) {
        Engine->Script = Text.split(u'\n');
        const bool Ok = Engine->CompileScript();
        return Ok ? QString() : Engine->Messages().join(u'\n');
    };
    // The declaration alone, in an engine that knows nothing else.
    const auto Declares = [](const QString& Declaration) {
        pascal::TEngine Bare;
        bool Accepted = false;
        // The declaration is registered from the hook that runs during Compile(). TRect comes
        // first, as a declaration may name it. Should the hook not run, Accepted stays false and
        // the check fails.
        Bare.SetCompileHook([&](pascal::TEngine& E) {
            E.RegisterType("TRect", "record Left, Top, Right, Bottom: Integer; end;");
            Accepted = E.RegisterFunction(Declaration, [](pascal::TCall&) { return true; });
        });
        const bool Compiled = Bare.Compile("begin end.");
        return Compiled && Accepted && Bare.Messages().empty();
    };
    for (int Tab = 0; Tab < Help->pc->count(); ++Tab) {
        Help->pc->setCurrentIndex(Tab);
        QListWidget* Box = Help->ListBoxOn(Tab);
        ASSERT_TRUE(Box);
        ASSERT_GT(Box->count(), 0);
        for (int Row = 0; Row < Box->count(); ++Row) {
            Box->setCurrentRow(Row);
            const QString Shown = Help->leSyntaxe->text();
            SCOPED_TRACE(Shown.toStdString());
            EXPECT_FALSE(Box->item(Row)->text().isEmpty());
            // Whole: every wrapped line within the box.
            long Lines = 0;
            // A long declaration wraps, so the displayed lines are counted for each line of the
            // text. Their number times the line height must not exceed the height of the box.
            for (long L = 0; L < Help->leSyntaxe->lines(); ++L)
                Lines += Help->leSyntaxe->SendScintilla(QsciScintilla::SCI_WRAPCOUNT, L);
            EXPECT_LE(Lines * Help->leSyntaxe->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0UL),
                      Help->leSyntaxe->height());
            if (TCustomAbstractAction* Action = THelpForm::ActionOf(Box->item(Row))) {
                EXPECT_TRUE(Declares(Shown));
                const QString& Name = Action->ScriptName;
                // Builds a call that fits the type of the action: an empty string, 0, False or the
                // rectangle R. A check action has a setter and a reader instead, so its form comes
                // last and replaces the whole text.
                QString Call = Name;
                if (qobject_cast<TWidestringAction*>(Action)) Call += "('')";
                if (qobject_cast<TIntegerAction*>(Action)) Call += "(0)";
                if (qobject_cast<TBooleanAction*>(Action)) Call += "(False)";
                if (qobject_cast<TRectAction*>(Action)) Call += "(R)";
                if (qobject_cast<TCheckAction*>(Action)) Call = "set" + Name + "(False); " + Name;
                // The call stands behind "if False", so it has to compile but would have no effect
                // even if the script were run.
                EXPECT_EQ(Compiles(Program, "var R: TRect;\nbegin if False then begin " + Call +
                                                "; end; end."),
                          "");
            } else {
                const TScriptHelpEntry* Entry = THelpForm::EntryOf(Box->item(Row));
                ASSERT_TRUE(Entry);
                EXPECT_EQ(Shown, Entry->Declaration);
                // A constant cannot be registered as a function, so it is compiled as part of a
                // small script. Clearing the handler first keeps the program's own names out of
                // that engine.
                if (Shown.startsWith("const ")) {
                    TVxScript Bare;
                    Bare.CompileHandler = nullptr;
                    EXPECT_EQ(Compiles(&Bare, Shown + "\nbegin end."), "");
                } else if (!Entry->Generic) {
                    EXPECT_TRUE(Declares(Shown));
                }
                // Declares one variable for each type the examples use: a new example that needs
                // another variable has to have it added here.
                EXPECT_EQ(Compiles(Program,
                                   "var S: string; I: Integer; B: Boolean; Styles: TFONTSTYLES;\n"
                                   "begin if False then begin " +
                                       Entry->Example + "; end; end."),
                          "");
            }
        }
    }
    // Nothing of the program's own is hinted at while it compiles.
    EXPECT_EQ(Compiles(Program, "begin end."), "");
    EXPECT_EQ(Program->Messages(), QStringList{"*** Compilation succeeded ***"});
}

TEST_F(MainWindow, TheHelpWindowComesBesideAndGoesWithEscOrF1) {
    THelpForm* Help = Form->am->HelpForm();
    // Room for both side by side on the tests' small screen.
    Form->move(0, 0);
    Help->resize(200, 300);
    QApplication::processEvents();
    Key(Qt::Key_F1);
    ASSERT_TRUE(Help->isVisible());
    EXPECT_FALSE(Help->frameGeometry().intersects(Form->frameGeometry()));
    EXPECT_TRUE(Form->screen()->availableGeometry().contains(Help->frameGeometry()));
    // Keys go to the active window, so the test waits until the Help window really is active
    // before it presses Esc.
    Help->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Help));
    QTest::keyClick(Help, Qt::Key_Escape);
    EXPECT_FALSE(Help->isVisible());
    EXPECT_FALSE(Form->am->caHelp->isChecked());

    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    Key(Qt::Key_F1);
    ASSERT_TRUE(Help->isVisible());
    // An offset that the automatic placement would not choose, so that finding the window there
    // again proves its position was kept.
    const QPoint Moved = Help->pos() + QPoint(7, 9);
    Help->move(Moved);
    Help->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Help));
    // Typed into the tabs and not the window itself: F1 has to close the window from wherever the
    // focus is inside it.
    QTest::keyClick(Help->pc, Qt::Key_F1);
    EXPECT_FALSE(Help->isVisible());
    // Shown again where the user left it.
    Form->am->caHelp->SetChecked(true);
    EXPECT_EQ(Help->pos(), Moved);

    // The Script page's Help button shows it too.
    Form->am->caHelp->SetChecked(false);
    Form->am->ScriptPage->HelpBtn->click();
    EXPECT_TRUE(Help->isVisible());
    EXPECT_TRUE(Form->am->caHelp->isChecked());
}

// The eight pictures of the tool bar differ, from the desktop's theme where it
// has them, from the program's drawings where it has none.
TEST_F(MainWindow, ToolBarPicturesAreDistinctFromTheThemeOrDrawn) {
    // Theme and search paths belong to the whole process; both are put back at the end so that
    // later tests see them unchanged.
    const QString Theme = QIcon::themeName();
    const QStringList Paths = QIcon::themeSearchPaths();
    // The tests' own data folders hide the system's themes.
    QIcon::setThemeSearchPaths(Paths + QStringList{"/usr/share/icons"});
    for (const QString& Name : {QStringLiteral("no such theme"), QStringLiteral("Adwaita")}) {
        SCOPED_TRACE(Name.toStdString());
        QIcon::setThemeName(Name);
        // A new window for each theme, since it is the theme set just before that its pictures
        // have to come from.
        TForm1 Window;
        const QList<QAction*> Actions = {
            Window.waOpenFile,   Window.naPasteFile, Window.waOpenParentFolder, Window.am->caHelp,
            Window.am->caScript, Window.am->caAbout, Window.am->caOptions,      Window.am->naQuit};
        QList<QImage> Pictures;
        for (QAction* Action : Actions) {
            Pictures << Action->icon().pixmap(24, 24).toImage();
            EXPECT_FALSE(Pictures.back().isNull()) << Action->objectName().toStdString();
            // A theme's picture keeps its name.
            if (Name == u"Adwaita" && QDir("/usr/share/icons/Adwaita").exists()) {
                EXPECT_FALSE(Action->icon().name().isEmpty()) << Action->objectName().toStdString();
            }
        }
        // Compares every pair once: eight pictures make 28 comparisons for each theme. The pixels
        // are compared, so two actions sharing one drawing fail whatever their names.
        for (qsizetype I = 0; I < Pictures.size(); ++I)
            for (qsizetype J = I + 1; J < Pictures.size(); ++J)
                EXPECT_NE(Pictures[I], Pictures[J]) << Actions[I]->objectName().toStdString() << " "
                                                    << Actions[J]->objectName().toStdString();
    }
    QIcon::setThemeName(Theme);
    QIcon::setThemeSearchPaths(Paths);
}

TEST(HelpWindowPlace, BesideTheMainWindowOnTheScreen) {
    const QRect Screen(0, 0, 1280, 1024);
    const QSize Help(600, 500);
    struct TCase {
        const char* Name;
        QRect Main;
        QPoint Expected;
    };
    // Right of the main window is tried first: 10 + 600 = 610, and 610 + 600 still fits in 1280.
    // Then the left: 650 - 600 = 50. With too little room on both sides the wider one wins and the
    // window is held to the screen's edge, 1280 - 600 = 680 or 0. Too low, it moves up to 1024 -
    // 500 = 524.
    const TCase Cases[] = {
        {"room on the right", QRect(10, 20, 600, 400), QPoint(610, 20)},
        {"room on the left only", QRect(650, 20, 600, 400), QPoint(50, 20)},
        {"room on neither side, more on the right", QRect(100, 20, 900, 400), QPoint(680, 20)},
        {"room on neither side, more on the left", QRect(400, 20, 850, 400), QPoint(0, 20)},
        {"low on the screen", QRect(10, 900, 600, 400), QPoint(610, 524)},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(HelpWindowPlace(Case.Main, Help, Screen), Case.Expected) << Case.Name;
}

// The help window keeps its size where the screen has room for it and its
// frame; on a small screen (1000 pixels at scale 2) it takes what there is.
TEST(HelpWindowSize, FitsTheScreenWithItsFrame) {
    const QSize Frame(2, 26);
    const struct {
        const char* Name;
        QSize Wanted;
        QRect Screen;
        QSize Expected;
    } Cases[] = {
        {"room enough", QSize(687, 487), QRect(0, 0, 1280, 1000), QSize(687, 487)},
        {"too low", QSize(687, 487), QRect(0, 0, 960, 500), QSize(687, 474)},
        {"too narrow and low", QSize(687, 487), QRect(0, 0, 640, 400), QSize(638, 374)},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(HelpWindowSize(Case.Wanted, Frame, Case.Screen), Case.Expected) << Case.Name;
}

// At the window's smallest size the About page lies whole inside it.
TEST_F(MainWindow, TheAboutPageFitsTheWindowAtItsSmallest) {
    Form->resize(Form->minimumSizeHint());
    QCoreApplication::processEvents();
    Form->am->caAbout->SetChecked(true);
    QCoreApplication::processEvents();
    TAboutFrame* About = Form->am->AboutPage();
    ASSERT_TRUE(About->isVisible());
    const QRect InWindow(About->mapTo(Form.get(), QPoint(0, 0)), About->size());
    EXPECT_TRUE(Form->centralWidget()->geometry().contains(InWindow))
        << InWindow.width() << "x" << InWindow.height() << " in " << Form->centralWidget()->width()
        << "x" << Form->centralWidget()->height();
    Form->am->caAbout->SetChecked(false);
}

// The program as a user's script starts it: open, repair and quit, with
// preferences kept in a home of its own.
TEST(MainWindowProgram, OpensRepairsAndQuitsFromTheCommandLine) {
    QTemporaryDir Home;
    const QString Program = QStringLiteral(VARNOCK_PROGRAM);
    ASSERT_TRUE(QDir().mkpath(Home.filePath(".config/Orvane")));
    // Preferences already kept for this program: no question at exit.
    ASSERT_TRUE(
        WriteText(Home.filePath(".config/Orvane/Varnock.conf"),
                  "[General]\nExeName=" + QFileInfo(Program).canonicalFilePath().toUtf8() + "\n"));
    // The space in the name checks that the path after /o= arrives whole, and that the result is
    // named after all of it.
    const QString Film = Home.filePath("my film.mkv");
    ASSERT_TRUE(QFile::copy(SourceDir() + "/samples/gap.mkv", Film));

    QProcess Varnock;
    Varnock.setProcessEnvironment(IsolatedEnvironment(Home.path()));
    // The program's output goes straight into the test's own, where it helps to explain a failure.
    Varnock.setProcessChannelMode(QProcess::ForwardedChannels);
    Varnock.start(Program, {"/o=" + Film, "/x", "/quit"});
    ASSERT_TRUE(Varnock.waitForFinished(120000));
    EXPECT_EQ(Varnock.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Varnock.exitCode(), 0);

    const QString Fixed = Home.filePath("my film_fixed.mkv");
    ASSERT_TRUE(QFileInfo(Fixed).isFile());
    TAnalyseFichierMKV Repaired(Fixed);
    EXPECT_TRUE(Repaired.Analyse({.TempFolder = Home.path() + "/", .GapTolerance = 500}));
    EXPECT_EQ(Repaired.GapCount, 0);
    // The settings were saved at exit.
    QFile Conf(Home.filePath(".config/Orvane/Varnock.conf"));
    ASSERT_TRUE(Conf.open(QIODevice::ReadOnly));
    // The default tolerance was never changed, yet it must be in the file, which at the start held
    // only the program's name.
    EXPECT_TRUE(Conf.readAll().contains("Tolerance=500"));
}

// Precise mode from the command line: a jump of a file as ffmpeg lays it out is
// closed, nothing cut.
TEST(MainWindowProgram, ClosesAJumpInPreciseMode) {
    QTemporaryDir Home;
    const QString Film = Home.filePath("jump.mkv");
    ASSERT_TRUE(MakeGapSample(Film, {"--layout", "ffmpeg", "--at", "20000", "--by", "10000"}));
    // Tracks are read only after Analyse() has filled them. The lambda returns the jumps and hands
    // back the end of the timeline through End, so the source and its repair are measured in the
    // same way.
    const auto Check = [&Home](const QString& File, int64_t& End) {
        TAnalyseFichierMKV Analyser(File);
        EXPECT_FALSE(Analyser.OpenFailed);
        EXPECT_TRUE(Analyser.Analyse({.TempFolder = Home.path() + "/", .GapTolerance = 500}));
        End = TimelineEnd(Analyser.Tracks);
        return CheckFrames(Analyser.Tracks, 500);
    };
    int64_t EndBefore = 0;
    // Asserted before the repair: a sample without its jump would make the check for no jumps
    // afterwards worthless.
    ASSERT_EQ(Check(Film, EndBefore).Jumps.size(), 1u);

    QProcess Varnock;
    Varnock.setProcessEnvironment(IsolatedEnvironment(Home.path()));
    Varnock.setProcessChannelMode(QProcess::ForwardedChannels);
    Varnock.start(QStringLiteral(VARNOCK_PROGRAM),
                  {"/pn", "+precise", "/o=" + Film, "/x", "/quit"});
    ASSERT_TRUE(Varnock.waitForFinished(120000));
    EXPECT_EQ(Varnock.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Varnock.exitCode(), 0);

    const QString Fixed = Home.filePath("jump_fixed.mkv");
    ASSERT_TRUE(QFileInfo(Fixed).isFile());
    int64_t EndAfter = 0;
    const TFrameCheck After = Check(Fixed, EndAfter);
    EXPECT_TRUE(After.Jumps.empty());
    // Shorter by the jump alone, within a frame.
    EXPECT_NEAR(double(EndBefore - EndAfter), 10000.0 * NsPerMs, 40.0 * NsPerMs);
    // Nothing kept: the preferences went nowhere.
    EXPECT_FALSE(QFileInfo::exists(Home.filePath(".config/Orvane/Varnock.conf")));
}

TEST(MainWindowProgram, APortableCopyWritesItsIniFileAtExit) {
    // A copy of the program with an ini file beside it keeps its settings there.
    QTemporaryDir Folder;
    const QString Program = Folder.filePath("varnock");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VARNOCK_PROGRAM), Program));
    // The copy has to be executable whatever permissions the copying gave it, or it could not be
    // started.
    QFile::setPermissions(Program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The file is empty: its presence beside the program is what makes the copy portable.
    ASSERT_TRUE(WriteText(Folder.filePath("Varnock.ini"), ""));

    QProcess Varnock;
    Varnock.setProcessEnvironment(IsolatedEnvironment(Folder.path()));
    Varnock.setProcessChannelMode(QProcess::ForwardedChannels);
    // 700 differs from the default of 500, so finding it in the file shows that the setting of
    // this run was saved.
    Varnock.start(Program, {"/tol=700", "/quit"});
    ASSERT_TRUE(Varnock.waitForFinished(60000));
    EXPECT_EQ(Varnock.exitCode(), 0);

    QFile Ini(Folder.filePath("Varnock.ini"));
    ASSERT_TRUE(Ini.open(QIODevice::ReadOnly));
    const QByteArray Bytes = Ini.readAll();
    // There must be more than the two-byte mark at the start, which the conversion below skips
    // before it reads the rest as UTF-16, two bytes to a unit.
    ASSERT_GT(Bytes.size(), 2);
    const QString Text = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(Bytes.constData() + 2), (Bytes.size() - 2) / 2);
    EXPECT_TRUE(Text.contains("[Form1]")) << Text.toStdString();
    EXPECT_TRUE(Text.contains("Tolerance=700")) << Text.toStdString();
}

}  // namespace
