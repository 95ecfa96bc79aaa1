// The program run unattended, as a script or a scheduler runs it: with /quit
// it never waits for a question, ends by itself, and its exit status says
// whether every command worked; what failed, and settings it cannot save, are
// said on standard error, and the file that held them is left as it was.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>
#include <memory>

#include "TestPrograms.h"
#include "Unwritable.h"

namespace {

// A home of its own, with an empty configuration folder, a temporary folder
// and a copy of the sample with a gap.
class Account {
public:
    Account() {
        EXPECT_TRUE(Home.isValid());
        EXPECT_TRUE(QDir().mkpath(Config()));
        EXPECT_TRUE(QDir().mkpath(Home.filePath("tmp")));
        EXPECT_TRUE(QDir().mkpath(Home.filePath("bin")));
        EXPECT_TRUE(QFile::copy(SourceDir() + "/samples/gap.mkv", Film()));
    }
    QString Config() const { return Home.filePath("config"); }
    QString Film() const { return Home.filePath("film.mkv"); }
    QString Fixed() const { return Home.filePath("film_fixed.mkv"); }
    QString Path(const QString& Name) const { return Home.filePath(Name); }
    // Files of the configuration folder, at any depth.
    QStringList ConfigFiles() const {
        QStringList Files;
        for (const QFileInfo& Entry :
             QDir(Config()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            Files << Entry.fileName();
        return Files;
    }

    struct TResult {
        bool Ended = false;
        int Status = -1;
        QString Errors;
    };
    // WhileRunning, when given, acts on the program once it has started.
    TResult Run(const QStringList& Arguments, const QString& Program = VARNOCK_PROGRAM,
                const std::function<void(QProcess&)>& WhileRunning = {}) const {
        QProcess Process;
        QProcessEnvironment Environment = IsolatedEnvironment(Home.path());
        Environment.insert("XDG_CONFIG_HOME", Config());
        Environment.insert("TMPDIR", Home.filePath("tmp"));
        Process.setProcessEnvironment(Environment);
        Process.setProcessChannelMode(QProcess::SeparateChannels);
        Process.setStandardOutputFile(QProcess::nullDevice());
        Process.start(Program, Arguments);
        if (WhileRunning && Process.waitForStarted(10000)) WhileRunning(Process);
        TResult Result;
        Result.Ended = Process.waitForFinished(60000);
        if (!Result.Ended) {
            Process.kill();
            Process.waitForFinished(5000);
        }
        Result.Status = Process.exitStatus() == QProcess::NormalExit ? Process.exitCode() : -1;
        Result.Errors = QString::fromLocal8Bit(Process.readAllStandardError());
        return Result;
    }

    QTemporaryDir Home;
};

struct TUnattendedRun {
    const char* Name;
    // Arguments; FILM stands for the file with a gap, HOME for the home folder.
    QStringList Arguments;
    // The body of a stand-in for mkvmerge given with /k, or none.
    QByteArray Mkvmerge;
    int Status;
    bool Repaired;
    // What standard error says of a failure; HOME and FILM stand as above.
    QString Said = {};
};

TEST(Unattended, EndsByItselfWithTheStatusOfItsCommands) {
    const TUnattendedRun Runs[] = {
        {"a repair on an account with no settings", {"/o=FILM", "/x", "/quit"}, {}, 0, true},
        {"quit alone", {"/quit"}, {}, 0, false},
        {"mkvmerge fails",
         {"-precise", "/o=FILM", "/x", "/quit"},
         "echo 'Error: no luck'; exit 2",
         2,
         false,
         "The repair of FILM failed: mkvmerge reported an error or could not run. Error: no luck"},
        {"mkvmerge ends well and writes nothing",
         {"-precise", "/o=FILM", "/x", "/quit"},
         "exit 0",
         2,
         false,
         "The repair of FILM failed: mkvmerge ended without writing the file."},
        {"mkvmerge is killed",
         {"-precise", "/o=FILM", "/x", "/quit"},
         "kill -9 $$",
         2,
         false,
         "The repair of FILM failed"},
        {"no mkvmerge to run the cut",
         {"-precise", "/k=HOME/nowhere/mkvmerge", "/o=FILM", "/x", "/quit"},
         {},
         2,
         false,
         "/x was not carried out: no mkvmerge program is set"},
        {"no mkvmerge: the closing needs none",
         {"/k=HOME/nowhere/mkvmerge", "/o=FILM", "/x", "/quit"},
         {},
         0,
         true,
         ""},
        {"a file that is not there",
         {"/o=HOME/missing.mkv", "/quit"},
         {},
         2,
         false,
         "HOME/missing.mkv cannot be opened: The file does not exist."},
        {"a file that is not Matroska",
         {"/o=HOME/text.mkv", "/quit"},
         {},
         2,
         false,
         "The analysis of HOME/text.mkv failed: This is not a Matroska file."},
        {"an analysis alone", {"/o=FILM", "/quit"}, {}, 0, false},
    };
    for (const TUnattendedRun& R : Runs) {
        SCOPED_TRACE(R.Name);
        Account A;
        ASSERT_TRUE(WriteText(A.Path("text.mkv"), "not a video\n"));
        QStringList Arguments;
        if (!R.Mkvmerge.isEmpty()) {
            ASSERT_TRUE(WriteFakeMkvmerge(A.Path("bin/mkvmerge"), R.Mkvmerge));
            Arguments << "/k=" + A.Path("bin/mkvmerge");
        }
        for (QString Argument : R.Arguments)
            Arguments << Argument.replace("FILM", A.Film()).replace("HOME", A.Home.path());
        const Account::TResult Result = A.Run(Arguments);
        ASSERT_TRUE(Result.Ended) << "it waited for something";
        EXPECT_EQ(Result.Status, R.Status) << Result.Errors.toStdString();
        const QString Said =
            QString(R.Said).replace("FILM", A.Film()).replace("HOME", A.Home.path());
        EXPECT_TRUE(Result.Errors.contains(Said)) << Result.Errors.toStdString();
        EXPECT_EQ(QFileInfo::exists(A.Fixed()), R.Repaired);
        // Nothing but the video and what the test put there: no unfinished output.
        QStringList Videos = QDir(A.Home.path()).entryList({"*.mkv"}, QDir::Files | QDir::Hidden);
        Videos.removeAll("text.mkv");
        EXPECT_EQ(Videos, R.Repaired ? QStringList({"film.mkv", "film_fixed.mkv"})
                                     : QStringList({"film.mkv"}));
        // No place was chosen: nothing is kept, and nobody was asked.
        EXPECT_TRUE(A.ConfigFiles().isEmpty()) << A.ConfigFiles().join(' ').toStdString();
    }
}

const QString SuccessLine = QStringLiteral("*** Succesfully Executed ***");
const QString AbortLine = QStringLiteral("*** Execution Aborted by user ***");

struct TScriptRun {
    const char* Name;
    // The script; FILM stands for the file with a gap, HOME for the home folder.
    QString Script;
    // The body of a stand-in for mkvmerge, or none for the real one.
    QByteArray Mkvmerge;
    int Status;
    // Texts on standard error, and texts that must not be there.
    QStringList Said;
    QStringList NotSaid;
};

// A script given with /run and /quit: a message it shows goes to standard
// error instead of waiting for a click, a command of it that fails says why
// there, and only a run in which everything worked is said to have succeeded.
TEST(UnattendedScript, ShowsItsMessagesAndSaysWhatFailed) {
    const QString Fix = QStringLiteral("begin OpenFile('FILM'); Fix; end.");
    // The Cluster comparison, whose cut mkvmerge writes.
    const QString Cut = QStringLiteral("begin Precise(False); OpenFile('FILM'); Fix; end.");
    const TScriptRun Runs[] = {
        {"showmessage goes on",
         "begin showmessage('Half way there'); Tolerance(300); showmessage('Done'); end.",
         {},
         0,
         {"Half way there\n", "Done\n", SuccessLine},
         {"###"}},
        {"a repair that works", Fix, {}, 0, {SuccessLine}, {"###"}},
        {"mkvmerge fails",
         Cut,
         "echo 'Error: no luck'; exit 2",
         2,
         {"The repair of FILM failed", "Error: no luck", "### Executed, but 1 command failed"},
         {SuccessLine}},
        {"mkvmerge writes nothing",
         Cut,
         "exit 0",
         2,
         {"The repair of FILM failed", "mkvmerge ended without writing the file"},
         {SuccessLine}},
        {"a file that is not there and one that is not Matroska",
         "begin OpenFile('HOME/missing.mkv'); OpenFile('HOME/text.mkv'); end.",
         {},
         2,
         {"HOME/missing.mkv cannot be opened: The file does not exist.",
          "The analysis of HOME/text.mkv failed: This is not a Matroska file.",
          "### Executed, but 2 commands failed"},
         {SuccessLine}},
        {"a script that does not compile",
         "begin Nope; end.",
         {},
         1,
         {"### Compilation Failed"},
         {SuccessLine}},
    };
    for (const TScriptRun& R : Runs) {
        SCOPED_TRACE(R.Name);
        Account A;
        ASSERT_TRUE(WriteText(A.Path("text.mkv"), "not a video\n"));
        const auto Placed = [&A](QString Text) {
            return Text.replace("FILM", A.Film()).replace("HOME", A.Home.path());
        };
        ASSERT_TRUE(WriteText(A.Path("script.pas"), Placed(R.Script).toUtf8()));
        QStringList Arguments{"/run=" + A.Path("script.pas"), "/quit"};
        if (!R.Mkvmerge.isEmpty()) {
            ASSERT_TRUE(WriteFakeMkvmerge(A.Path("bin/mkvmerge"), R.Mkvmerge));
            Arguments.prepend("/k=" + A.Path("bin/mkvmerge"));
        }
        const Account::TResult Result = A.Run(Arguments);
        ASSERT_TRUE(Result.Ended) << "it waited for something";
        EXPECT_EQ(Result.Status, R.Status) << Result.Errors.toStdString();
        for (const QString& Text : R.Said)
            EXPECT_TRUE(Result.Errors.contains(Placed(Text))) << Result.Errors.toStdString();
        for (const QString& Text : R.NotSaid)
            EXPECT_FALSE(Result.Errors.contains(Text)) << Result.Errors.toStdString();
    }
}

// A script stopped by a termination signal, whether the run was unattended
// or waited in a message box, did not do its work: the exit status says so.
TEST(UnattendedScript, AScriptStoppedByASignalFails) {
    struct TStop {
        const char* Name;
        int Signal;
        bool Quit;
        QString Script;
    };
    const QString Loop = QStringLiteral("begin forcedirectories('HOME/started'); while True do ");
    const TStop Stops[] = {
        {"SIGTERM in a loop", SIGTERM, true, Loop + "sleep(50); end."},
        {"SIGINT in a busy loop", SIGINT, true, Loop + "; end."},
        {"SIGHUP in a loop, not unattended", SIGHUP, false, Loop + "sleep(50); end."},
        {"SIGTERM at a message box", SIGTERM, false,
         "begin forcedirectories('HOME/started'); showmessage('Waiting'); end."},
    };
    for (const TStop& S : Stops) {
        SCOPED_TRACE(S.Name);
        Account A;
        ASSERT_TRUE(WriteText(A.Path("script.pas"),
                              QString(S.Script).replace("HOME", A.Home.path()).toUtf8()));
        QStringList Arguments{"/run=" + A.Path("script.pas")};
        if (S.Quit) Arguments << "/quit";
        bool Started = false;
        const Account::TResult Result = A.Run(Arguments, VARNOCK_PROGRAM, [&](QProcess& Process) {
            QElapsedTimer Clock;
            Clock.start();
            while (!QFileInfo::exists(A.Path("started")) && Clock.elapsed() < 30000)
                QThread::msleep(20);
            Started = QFileInfo::exists(A.Path("started"));
            // Under way in the loop or the box.
            QThread::msleep(200);
            ::kill(pid_t(Process.processId()), S.Signal);
        });
        EXPECT_TRUE(Started);
        ASSERT_TRUE(Result.Ended) << "the signal did not end it";
        EXPECT_EQ(Result.Status, 1) << Result.Errors.toStdString();
        EXPECT_TRUE(Result.Errors.contains(AbortLine)) << Result.Errors.toStdString();
        EXPECT_FALSE(Result.Errors.contains(SuccessLine)) << Result.Errors.toStdString();
    }
}

TEST(Unattended, KeepsTheSettingsWhereASwitchOfTheRunChose) {
    Account A;
    const Account::TResult Result = A.Run({"/pr", "/tol=700", "/quit"});
    ASSERT_TRUE(Result.Ended);
    EXPECT_EQ(Result.Status, 0) << Result.Errors.toStdString();
    QFile Saved(A.Config() + "/Orvane/Varnock.conf");
    ASSERT_TRUE(Saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Saved.readAll().contains("Tolerance=700"));

    // The next run finds them, and keeps them without a switch.
    const Account::TResult Next = A.Run({"/tol=800", "/quit"});
    EXPECT_EQ(Next.Status, 0) << Next.Errors.toStdString();
    Saved.close();
    ASSERT_TRUE(Saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Saved.readAll().contains("Tolerance=800"));
}

// The video frames of a file, as ffprobe counts them; -1 when it cannot.
int VideoFrames(const QString& Path) {
    QProcess Probe;
    Probe.start("ffprobe", {"-v", "error", "-select_streams", "v", "-count_packets",
                            "-show_entries", "stream=nb_read_packets", "-of", "csv=p=0", Path});
    if (!Probe.waitForFinished(60000) || Probe.exitCode() != 0) return -1;
    bool Ok = false;
    const int Frames = Probe.readAllStandardOutput().trimmed().toInt(&Ok);
    return Ok ? Frames : -1;
}

// What the analysis left in the temporary folder.
QStringList AnalysisFolders(const Account& A) {
    return QDir(A.Path("tmp")).entryList({"varnock*"}, QDir::AllEntries | QDir::NoDotAndDotDot);
}

// A tolerance of less than 1 ms counts every Cluster as a gap, and the repair
// cut the video away: such a switch is refused on standard error, nothing
// after it runs, nothing is written, and the value is never kept.
TEST(Unattended, ABadToleranceSwitchIsRefusedAndNothingIsWrittenOrKept) {
    for (const char* Value : {"abc", "-5", "0", "99999999999", "2147483648", ""}) {
        SCOPED_TRACE(Value);
        Account A;
        const QString Switch = QString("/tol=%1").arg(Value);
        // The second run chooses where the settings go: the value kept is the
        // one the tolerance had.
        for (const QStringList& Arguments : {QStringList{Switch, "/o=" + A.Film(), "/x", "/quit"},
                                             QStringList{"/pr", Switch, "/quit"}}) {
            const Account::TResult Result = A.Run(Arguments);
            ASSERT_TRUE(Result.Ended) << "it waited for something";
            EXPECT_EQ(Result.Status, 2) << Result.Errors.toStdString();
            EXPECT_EQ(
                Result.Errors.count(QString("\"%1\" is not a value for Tolerance").arg(Value)), 1)
                << Result.Errors.toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(A.Fixed()));
        EXPECT_EQ(QDir(A.Home.path()).entryList({"*.mkv"}, QDir::Files | QDir::Hidden),
                  QStringList({"film.mkv"}));
        EXPECT_TRUE(AnalysisFolders(A).isEmpty()) << AnalysisFolders(A).join(' ').toStdString();
        QFile Saved(A.Config() + "/Orvane/Varnock.conf");
        ASSERT_TRUE(Saved.open(QIODevice::ReadOnly));
        const QByteArray Kept = Saved.readAll();
        EXPECT_TRUE(Kept.contains("\nTolerance=500\n")) << Kept.constData();
    }
}

// A script that gives a bad tolerance fails at that statement: the run's
// status is the script's failure, and its repair never comes.
TEST(Unattended, AScriptGivingABadToleranceFailsBeforeItsRepair) {
    const struct {
        const char* Given;
        const char* Said;
    } Cases[] = {
        {"Tolerance(-100);", "Tolerance takes a whole number from 1 to 2147483647, not -100"},
        {"Tolerance(0);", "Tolerance takes a whole number from 1 to 2147483647, not 0"},
        // The engine stops a number beyond 32 bits itself.
        {"N := 4294967297; Tolerance(N);", "Range check error"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Given);
        Account A;
        const QString Script = A.Path("fix.pas");
        ASSERT_TRUE(WriteText(Script, QString("var N: Int64;\nbegin\n  %1\n  OpenFile('%2');\n  "
                                              "Fix;\nend.\n")
                                          .arg(Case.Given, A.Film())
                                          .toUtf8()));
        const Account::TResult Result = A.Run({"/run=" + Script, "/quit"});
        ASSERT_TRUE(Result.Ended) << "it waited for something";
        EXPECT_EQ(Result.Status, 1) << Result.Errors.toStdString();
        EXPECT_TRUE(Result.Errors.contains(Case.Said)) << Result.Errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(A.Fixed()));
        EXPECT_TRUE(AnalysisFolders(A).isEmpty());
        EXPECT_TRUE(A.ConfigFiles().isEmpty()) << A.ConfigFiles().join(' ').toStdString();
    }
}

// A bad tolerance already kept (by an older version, or written by hand)
// gives 500 with a word, once; the run goes on with 500, which is kept.
TEST(Unattended, AKeptBadToleranceIsReplacedByTheDefaultWithAWord) {
    for (const char* Kept : {"-1", "0", "abc", "99999999999"}) {
        SCOPED_TRACE(Kept);
        Account A;
        const QString Conf = A.Config() + "/Orvane/Varnock.conf";
        ASSERT_TRUE(QDir().mkpath(A.Config() + "/Orvane"));
        ASSERT_TRUE(WriteText(Conf, QString("[General]\nExeName=%1\n\n[Form1]\nTolerance=%2\n")
                                        .arg(VARNOCK_PROGRAM, Kept)
                                        .toUtf8()));
        const Account::TResult Result = A.Run({"/o=" + A.Film(), "/x", "/quit"});
        ASSERT_TRUE(Result.Ended) << "it waited for something";
        EXPECT_EQ(Result.Status, 0) << Result.Errors.toStdString();
        EXPECT_EQ(Result.Errors.count(QString("The Tolerance kept in the settings, \"%1\", is not "
                                              "a whole number from 1 to 2147483647: 500 is used "
                                              "instead.")
                                          .arg(Kept)),
                  1)
            << Result.Errors.toStdString();
        // Cut at 500 ms, the film keeps all but the frames of its gap.
        EXPECT_GT(VideoFrames(A.Fixed()), VideoFrames(A.Film()) * 9 / 10);
        QFile Saved(Conf);
        ASSERT_TRUE(Saved.open(QIODevice::ReadOnly));
        const QByteArray Written = Saved.readAll();
        EXPECT_TRUE(Written.contains("\nTolerance=500\n")) << Written.constData();
    }
}

// Settings that cannot be saved: said on standard error, exit status 2, and
// whatever was in the way left as it was.
TEST(Unattended, SettingsThatCannotBeSavedAreSaidAndFailTheRun) {
    struct Case {
        const char* Name;
        QString Switch;
        bool LockProgramFolder;
        bool FolderForTheConfiguration;
    };
    const Case Cases[] = {
        {"portable, the program's folder not writable", "/pi", true, false},
        {"normal, a folder in place of the configuration", "/pr", false, true},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Account A;
        // A program of its own, in a folder that can be locked.
        const QString Program = A.Path("program/varnock");
        ASSERT_TRUE(QDir().mkpath(A.Path("program")));
        ASSERT_TRUE(QFile::copy(VARNOCK_PROGRAM, Program));
        ASSERT_TRUE(QFile::setPermissions(Program, QFile::ReadOwner | QFile::ExeOwner));
        const QString InTheWay = A.Config() + "/Orvane/Varnock.conf";
        if (C.FolderForTheConfiguration) {
            ASSERT_TRUE(QDir().mkpath(InTheWay));
        }
        std::unique_ptr<TUnwritable> Lock;
        if (C.LockProgramFolder) {
            Lock = std::make_unique<TUnwritable>(A.Path("program"));
            if (!Lock->Holds()) {
                std::fprintf(stderr, "skipped, cannot be made here: %s\n", C.Name);
                continue;
            }
        }
        const Account::TResult Result = A.Run({C.Switch, "/quit"}, Program);
        Lock.reset();
        ASSERT_TRUE(Result.Ended) << "it waited for something";
        EXPECT_EQ(Result.Status, 2) << Result.Errors.toStdString();
        EXPECT_TRUE(Result.Errors.contains("preferences")) << Result.Errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(A.Path("program/Varnock.ini")));
        EXPECT_EQ(QFileInfo(InTheWay).isDir(), C.FolderForTheConfiguration);
    }
}

}  // namespace
