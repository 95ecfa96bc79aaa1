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
         {"/o=FILM", "/x", "/quit"},
         "echo 'Error: no luck'; exit 2",
         2,
         false,
         "The repair of FILM failed: mkvmerge reported an error or could not run. Error: no luck"},
        {"mkvmerge ends well and writes nothing",
         {"/o=FILM", "/x", "/quit"},
         "exit 0",
         2,
         false,
         "The repair of FILM failed: mkvmerge ended without writing the file."},
        {"mkvmerge is killed",
         {"/o=FILM", "/x", "/quit"},
         "kill -9 $$",
         2,
         false,
         "The repair of FILM failed"},
        {"no mkvmerge to run the fix",
         {"/k=HOME/nowhere/mkvmerge", "/o=FILM", "/x", "/quit"},
         {},
         2,
         false,
         "/x was not carried out: no mkvmerge program is set"},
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
    const TScriptRun Runs[] = {
        {"showmessage goes on",
         "begin showmessage('Half way there'); Tolerance(300); showmessage('Done'); end.",
         {},
         0,
         {"Half way there\n", "Done\n", SuccessLine},
         {"###"}},
        {"a repair that works", Fix, {}, 0, {SuccessLine}, {"###"}},
        {"mkvmerge fails",
         Fix,
         "echo 'Error: no luck'; exit 2",
         2,
         {"The repair of FILM failed", "Error: no luck", "### Executed, but 1 command failed"},
         {SuccessLine}},
        {"mkvmerge writes nothing",
         Fix,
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
