// The window always answers and always stops: a running script stops by each
// of the user's ways, Quit ends the program whatever else is open, and a
// termination signal ends it as Quit does.
#include <Qsci/qsciscintilla.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "EbmlWriter.h"
#include "IsolatedHome.h"
#include "OpenedWindow.h"
#include "TestPrograms.h"
#include "uHelpForm.h"
#include "uMain.h"
#include "uPreferences.h"
#include "uScriptFrame.h"
#include "uVxAppliMan.h"
#include "uVxScript.h"

namespace {

using namespace ebml;
using namespace ebml::mkv;

const QString AbortLine = QStringLiteral("*** Execution Aborted by user ***");
const QString SuccessLine = QStringLiteral("*** Succesfully Executed ***");

// Video every 40 ms in one-second Clusters, Count of them.
QByteArray LongVideo(int Count) {
    std::vector<QByteArray> Children{Info(1000000, double(Count) * 1000),
                                     mkv::Tracks({Track(1, Video, 40000000)})};
    for (int I = 0; I < Count; ++I)
        Children.push_back(VideoCluster(uint64_t(I) * 1000, 1, 40, 960));
    return File(Children);
}

class Stopping : public testing::Test {
protected:
    void SetUp() override {
        IsolatedHome::WipeConfiguration();
        ASSERT_TRUE(Root.isValid());
        OpenWindow();
    }
    void TearDown() override { Form.reset(); }

    void OpenWindow() {
        Form = OpenedWindow();
        // No question about the preferences when the window goes.
        Form->gp->SetPrefsNoneChosen(true);
        Form->waTempFolder->SetValue(Root.path() + "/");
    }

    QTemporaryDir Root;
    std::unique_ptr<TForm1> Form;
};

struct TStopWay {
    const char* Name;
    // The window goes and the event loop ends with it.
    bool Closes;
    std::function<void(TForm1&)> Stop;
};

struct TRunningScript {
    const char* Name;
    QString Text;
};

// Each way, fired 200 ms into each script, from the window's event loop as
// the user's key or click comes.
TEST_F(Stopping, EveryWayStopsARunningScriptAtOnce) {
    const QString Big = WriteFile(Root.path(), "big.mkv", LongVideo(3000));
    const TRunningScript Scripts[] = {
        {"OpenFileLoop", "begin while True do OpenFile('" + Big + "'); end."},
        {"EmptyLoop", "begin while True do ; end."},
        {"LongSleep", "begin Sleep(60000); end."},
    };
    const TStopWay Ways[] = {
        {"EscKey", false,
         [](TForm1& F) {
             QWidget* Focus = QApplication::focusWidget();
             QTest::keyClick(Focus ? Focus : &F, Qt::Key_Escape);
         }},
        {"EscButton", false, [](TForm1& F) { QTest::mouseClick(F.MainBtn, Qt::LeftButton); }},
        {"StopButton", false,
         [](TForm1& F) { QTest::mouseClick(F.am->ScriptPage->StopBtn, Qt::LeftButton); }},
        {"Close", true, [](TForm1& F) { F.close(); }},
        {"Quit", true, [](TForm1& F) { F.am->naQuit->trigger(); }},
    };
    for (const TRunningScript& Script : Scripts) {
        for (const TStopWay& Way : Ways) {
            SCOPED_TRACE(std::string(Script.Name) + "/" + Way.Name);
            if (!Form->isVisible()) OpenWindow();
            Form->am->caScript->SetChecked(true);
            TScriptFrame* Page = Form->am->ScriptPage;
            // Set, not typed: the stop is under test, not the question about edits.
            Page->SetLines({Script.Text});

            QElapsedTimer Clock;
            qint64 FiredAt = -1;
            qint64 EndedAt = -1;
            bool StopShownWhileRunning = false;
            bool MainButtonStopsWhileRunning = false;
            bool QuitByTest = false;
            QTimer::singleShot(0, Form.get(), [&]() {
                Clock.start();
                Page->ExecuteBtn->click();
                EndedAt = Clock.elapsed();
                // The loop ends with the window; the other ways leave it open.
                // exit, not quit: quit would close the window first.
                if (Form->isVisible()) {
                    QuitByTest = true;
                    QCoreApplication::exit(0);
                }
            });
            QTimer::singleShot(200, Form.get(), [&]() {
                StopShownWhileRunning = Page->StopBtn->isEnabled();
                MainButtonStopsWhileRunning = Form->MainAction() == Form->naAbort;
                FiredAt = Clock.elapsed();
                Way.Stop(*Form);
            });
            // Should nothing stop it, the test does, so that it fails instead of hanging.
            QTimer Guard;
            Guard.setSingleShot(true);
            QObject::connect(&Guard, &QTimer::timeout,
                             [&]() { Form->am->ScriptEngine()->Engine().Abort(); });
            Guard.start(10000);
            QApplication::exec();
            Guard.stop();

            EXPECT_TRUE(StopShownWhileRunning);
            EXPECT_TRUE(MainButtonStopsWhileRunning);
            ASSERT_GE(FiredAt, 0);
            EXPECT_LT(EndedAt - FiredAt, 1000);
            const QStringList Lines = Page->Memo->toPlainText().split('\n');
            EXPECT_EQ(Lines.last(), AbortLine) << Page->Memo->toPlainText().toStdString();
            EXPECT_FALSE(Lines.contains(SuccessLine));
            EXPECT_FALSE(Page->StopBtn->isEnabled());
            EXPECT_EQ(QuitByTest, !Way.Closes);
            EXPECT_EQ(Form->isVisible(), !Way.Closes);
            if (!Way.Closes) Form->am->caScript->SetChecked(false);
        }
    }
}

// Esc from the event loop while the analysis reads a file that the system
// has to fetch from the disk: taken during the analysis.
TEST_F(Stopping, EscQueuedDuringTheAnalysisAbortsIt) {
    const QString Big = WriteFile(Root.path(), "big.mkv", LongVideo(20000));
    Form->baEnchainer->SetValue(true);
    QFile File(Big);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    ::posix_fadvise(File.handle(), 0, 0, POSIX_FADV_DONTNEED);
    // A timer's event: the event loop delivers it, not a callback of the analysis.
    bool Pressed = false;
    QTimer::singleShot(0, Form.get(), [&]() {
        Pressed = Form->Running();
        QWidget* Focus = QApplication::focusWidget();
        QTest::keyClick(Focus ? Focus : Form.get(), Qt::Key_Escape);
    });
    Form->waOpenFile->SetValue(Big);
    EXPECT_TRUE(Pressed);
    EXPECT_EQ(Form->leComment->RichText(), "Analysis has been aborted by the user..");
    EXPECT_FALSE(Form->Running());
    EXPECT_TRUE(Form->Destination().isEmpty());
}

// Quit ends the program also with the Help window open.
TEST_F(Stopping, QuitWithHelpShownEndsTheEventLoop) {
    Form->am->caHelp->SetChecked(true);
    ASSERT_TRUE(Form->am->HelpForm()->isVisible());
    bool Ended = false;
    QTimer::singleShot(0, Form.get(), [&]() { Form->am->naQuit->trigger(); });
    QTimer Guard;
    Guard.setSingleShot(true);
    QObject::connect(&Guard, &QTimer::timeout, []() { QCoreApplication::exit(0); });
    Guard.start(5000);
    QApplication::exec();
    Ended = Guard.isActive();
    Guard.stop();
    EXPECT_TRUE(Ended) << "the event loop went on with the Help window";
    EXPECT_FALSE(Form->am->HelpForm()->isVisible());
}

// The program as run from a desktop: started, then ended from outside.
class ProgramRun {
public:
    explicit ProgramRun(const QString& Home) {
        Process.setProcessEnvironment(IsolatedEnvironment(Home));
        Process.setProcessChannelMode(QProcess::ForwardedChannels);
    }
    ~ProgramRun() {
        if (Process.state() != QProcess::NotRunning) {
            Process.kill();
            Process.waitForFinished(5000);
        }
    }
    QProcess Process;
};

TEST(StoppingProgram, QuitFromTheCommandLineWithHelpShownEnds) {
    QTemporaryDir Home;
    ProgramRun Varnock(Home.path());
    Varnock.Process.start(QStringLiteral(VARNOCK_PROGRAM), {"/pn", "+h", "/quit"});
    ASSERT_TRUE(Varnock.Process.waitForFinished(30000)) << "the program did not end";
    EXPECT_EQ(Varnock.Process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Varnock.Process.exitCode(), 0);
}

// A stand-in for mkvmerge that writes part of its output, then waits.
QString SlowMkvmerge(const QString& Folder) {
    const QString Path = QDir(Folder).filePath("mkvmerge");
    EXPECT_TRUE(WriteText(
        Path,
        "#!/bin/sh\n"
        "if [ \"$1\" = --version ]; then echo \"mkvmerge v74.0.0 ('Fake') 64-bit\"; exit 0; fi\n" +
            ExpandMkvmergeOptionFiles +
            "echo $$ > \"$(dirname \"$0\")/pid\"\n"
            "out=\"\"; prev=\"\"\n"
            "for a in \"$@\"; do [ \"$prev\" = --output ] && out=$a; prev=$a; done\n"
            "echo \"$out\" > \"$(dirname \"$0\")/out\"\n"
            "printf 'Progress: 10%%\\r'; echo partial > \"$out\"; exec sleep 60\n"));
    QFile::setPermissions(Path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return Path;
}

// SIGTERM, SIGINT and SIGHUP during a repair end the program as Quit does:
// mkvmerge killed, neither its unfinished file nor the timestamp files left.
TEST(StoppingProgram, ATerminationSignalDuringARepairEndsItCleanly) {
    for (const int Signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(Signal);
        QTemporaryDir Home;
        const QString Bin = Home.filePath("bin");
        const QString Temp = Home.filePath("temp");
        ASSERT_TRUE(QDir().mkpath(Bin));
        ASSERT_TRUE(QDir().mkpath(Temp));
        const QString Mkvmerge = SlowMkvmerge(Bin);
        const QString Film = Home.filePath("film.mkv");
        ASSERT_TRUE(QFile::copy(SourceDir() + "/samples/gap.mkv", Film));

        ProgramRun Varnock(Home.path());
        Varnock.Process.start(
            QStringLiteral(VARNOCK_PROGRAM),
            {"/pn", "-precise", "/k=" + Mkvmerge, "/tf=" + Temp + "/", "/o=" + Film, "/x"});
        // mkvmerge has started and written part of its file.
        QElapsedTimer Clock;
        Clock.start();
        while (!QFile::exists(Bin + "/pid") && Clock.elapsed() < 60000) QTest::qWait(50);
        ASSERT_TRUE(QFile::exists(Bin + "/pid"));
        QTest::qWait(300);
        // mkvmerge writes into a private folder beside the destination.
        const auto Unfinished = [&Home]() {
            return QDir(Home.path()).entryList({".varnock-*"}, QDir::AllEntries | QDir::Hidden);
        };
        ASSERT_FALSE(Unfinished().isEmpty());
        QFile PidFile(Bin + "/pid");
        ASSERT_TRUE(PidFile.open(QIODevice::ReadOnly));
        const pid_t MkvmergePid = PidFile.readAll().trimmed().toInt();
        ASSERT_GT(MkvmergePid, 0);

        ::kill(pid_t(Varnock.Process.processId()), Signal);
        ASSERT_TRUE(Varnock.Process.waitForFinished(10000)) << "the program did not end";
        EXPECT_EQ(Varnock.Process.exitStatus(), QProcess::NormalExit);
        EXPECT_NE(::kill(MkvmergePid, 0), 0) << "mkvmerge still runs";
        EXPECT_TRUE(Unfinished().isEmpty()) << Unfinished().join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(Home.filePath("film_fixed.mkv")));
        EXPECT_TRUE(QDir(Temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
            << QDir(Temp).entryList(QDir::Files).join(' ').toStdString();
    }
}

}  // namespace
