// The program run unattended, as a script or a scheduler runs it: with /quit
// it never waits for a question, ends by itself, and its exit status says
// whether every command worked; settings it cannot save are said on standard
// error, and the file that held them is left as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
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
    TResult Run(const QStringList& Arguments, const QString& Program = VARNOCK_PROGRAM) const {
        QProcess Process;
        QProcessEnvironment Environment = IsolatedEnvironment(Home.path());
        Environment.insert("XDG_CONFIG_HOME", Config());
        Environment.insert("TMPDIR", Home.filePath("tmp"));
        Process.setProcessEnvironment(Environment);
        Process.setProcessChannelMode(QProcess::SeparateChannels);
        Process.setStandardOutputFile(QProcess::nullDevice());
        Process.start(Program, Arguments);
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
};

TEST(Unattended, EndsByItselfWithTheStatusOfItsCommands) {
    const TUnattendedRun Runs[] = {
        {"a repair on an account with no settings", {"/o=FILM", "/x", "/quit"}, {}, 0, true},
        {"quit alone", {"/quit"}, {}, 0, false},
        {"mkvmerge fails",
         {"-precise", "/o=FILM", "/x", "/quit"},
         "echo 'Error: no luck'; exit 2",
         2,
         false},
        {"mkvmerge ends well and writes nothing",
         {"-precise", "/o=FILM", "/x", "/quit"},
         "exit 0",
         2,
         false},
        {"mkvmerge is killed", {"-precise", "/o=FILM", "/x", "/quit"}, "kill -9 $$", 2, false},
        {"no mkvmerge to run the cut",
         {"-precise", "/k=HOME/nowhere/mkvmerge", "/o=FILM", "/x", "/quit"},
         {},
         2,
         false},
        {"no mkvmerge: the closing needs none",
         {"/k=HOME/nowhere/mkvmerge", "/o=FILM", "/x", "/quit"},
         {},
         0,
         true},
        {"a file that is not there", {"/o=HOME/missing.mkv", "/quit"}, {}, 2, false},
        {"a file that is not Matroska", {"/o=HOME/text.mkv", "/quit"}, {}, 2, false},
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
