// The repair written in place when something goes wrong, on a recording made
// by ffmpeg: a folder that takes no file, a full disk, an abort, a source that
// changed; each a failure with its reason and nothing left in the folder. A
// name already taken, even by a link, is never replaced nor written through;
// what writers that are gone left behind is cleared.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <string>

#include "RealRecordings.h"
#include "TestPrograms.h"
#include "Trash.h"
#include "Unwritable.h"
#include "Workflow.h"

namespace {

// Each test gets its own root folder holding temp, videos and out, and a freshly analysed copy of
// one recording shared by the whole suite. A test arms the observer or the folders, calls Repair,
// then reads the outcome from work's report. Analyse has to come before each Repair that needs an
// untouched source.
class InPlaceRepair : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Made once for the suite, so no test may alter the recording itself: they work on the
        // copy in videos. An empty path means it could not be made, which SetUp turns into a
        // failure of each test.
        made = new QTemporaryDir;
        recording = MakeRecording(Recordings().front(), made->path());
    }
    static void TearDownTestSuite() { delete made; }

    void SetUp() override {
        ASSERT_FALSE(recording.isEmpty()) << "ffmpeg could not make the recording";
        oldDataHome = qgetenv("XDG_DATA_HOME");
        // The freedesktop home trash lives under this variable, so it is pointed inside root
        // before anything can be recycled; TearDown puts the saved value back.
        qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath("data")));
        for (const char* folder : {"temp", "videos", "out"})
            ASSERT_TRUE(QDir().mkpath(root.filePath(folder)));
        source = root.filePath("videos/rec.mkv");
        observer.Recycle = RecycleFile;
        Analyse();
    }
    // A fresh copy of the recording, analysed.
    void Analyse() {
        // QFile::copy refuses to overwrite, so a second Analyse in the same test would fail
        // without this removal.
        QFile::remove(source);
        ASSERT_TRUE(QFile::copy(recording, source));
        work = std::make_unique<TFileWorkflow>(
            source, TAnalysisOptions{.TempFolder = root.filePath("temp"), .Precise = true});
        ASSERT_TRUE(work->Open() && work->Analyse());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", oldDataHome); }

    QString Out() const { return root.filePath("out"); }
    bool Repair(const QString& Destination, const TRangeCopy& StreamedCopy = CopyRange) {
        // A new run for each call: an abort asked of an earlier one does not carry over. It is
        // kept in a member so that a progress callback can reach it while the repair is still
        // under way.
        run = std::make_unique<TRepairRun>(observer);
        run->StreamedCopy = StreamedCopy;
        return work->Repair(Destination, {}, *run);
    }
    // What a folder holds, hidden names included.
    static QStringList Listing(const QString& Folder) {
        // Hidden matters because the writers' work folders begin with a dot, and System because
        // broken links are listed only with it. Sorting by name lets the result be compared with a
        // literal list.
        return QDir(Folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    }
    // Before is what the folder must still hold, empty for a folder that started empty. These
    // checks do not stop the test, so a caller's clean-up after them is still reached.
    void ExpectFailure(TRepairFailure Why, const QString& Folder, const QStringList& Before) {
        EXPECT_EQ(work->Report().failure, FileReport::Failure::Repair);
        EXPECT_EQ(work->Report().repairFailure, Why);
        EXPECT_FALSE(work->Report().fixed);
        EXPECT_TRUE(work->Report().output.isEmpty());
        EXPECT_EQ(Listing(Folder), Before) << "nothing left behind";
    }

    static QTemporaryDir* made;
    static QString recording;
    // Declared before work and run, so it is destroyed after them and the folder goes only once
    // they are gone.
    QTemporaryDir root;
    QByteArray oldDataHome;
    QString source;
    std::unique_ptr<TFileWorkflow> work;
    TRepairObserver observer;
    std::unique_ptr<TRepairRun> run;
};
QTemporaryDir* InPlaceRepair::made = nullptr;
QString InPlaceRepair::recording;

TEST_F(InPlaceRepair, AFolderThatTakesNoFile) {
    const TUnwritable locked(Out());
    // Permission bits do not hold back root, so under root there would be nothing to test.
    if (!locked.Holds()) GTEST_SKIP() << "this process can write any folder";
    EXPECT_FALSE(Repair(Out() + "/fixed.mkv"));
    ExpectFailure(TRepairFailure::OutputFolder, Out(), {});
}

TEST_F(InPlaceRepair, AFullDisk) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    const QString full = root.filePath("full");
    ASSERT_TRUE(QDir().mkpath(full));
    // Smaller than the recording: the copy runs out of room.
    if (!RunProgram("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", full}))
        GTEST_SKIP() << "this machine lets no file system be mounted (a container?)";
    EXPECT_FALSE(Repair(full + "/fixed.mkv"));
    ExpectFailure(TRepairFailure::NotWritten, full, {});
    // A mounted folder cannot be removed, so this has to precede the destruction of root.
    EXPECT_TRUE(RunProgram("umount", {full}));
}

TEST_F(InPlaceRepair, AnAbortDuringTheCopy) {
    // The callback looks run up when it is called: at this point the member is still null, and
    // Repair fills it before copying.
    observer.OnProgress = [this](int) { run->Abort(); };
    EXPECT_FALSE(Repair(Out() + "/fixed.mkv"));
    ExpectFailure(TRepairFailure::Aborted, Out(), {});
}

TEST_F(InPlaceRepair, ASourceThatChanged) {
    const struct {
        const char* name;
        // Called between the analysis and the repair. The first case only arms a callback that
        // acts during the copy; the second acts at once.
        std::function<void()> change;
    } cases[] = {
        {"written to during the copy",
         [this] {
             observer.OnProgress = [this](int) {
                 QFile file(source);
                 ASSERT_TRUE(file.open(QIODevice::Append));
                 file.write("x");
             };
         }},
        {"another file under its name",
         [this] {
             // The new file has the same bytes and the same name, so comparing contents alone
             // would not tell it from the one analysed.
             ASSERT_TRUE(QFile::remove(source));
             ASSERT_TRUE(QFile::copy(recording, source));
         }},
    };
    for (const auto& c : cases) {
        Analyse();
        c.change();
        EXPECT_FALSE(Repair(Out() + "/fixed.mkv")) << c.name;
        ExpectFailure(TRepairFailure::SourceChanged, Out(), {});
        // Left armed, the append would also happen in the next case and hide whether the replaced
        // file is noticed by itself.
        observer.OnProgress = {};
    }
}

// A live recording is written anew rather than copied: it too fails whole,
// with its reason, and leaves nothing behind.
TEST_F(InPlaceRepair, AStreamedRepairFailsWholeOrNotAtAll) {
    const auto recipe = std::find_if(
        Recordings().begin(), Recordings().end(),
        [](const TRecording& r) { return r.docType == std::string("webm") && !r.crc32; });
    ASSERT_NE(recipe, Recordings().end());
    ASSERT_TRUE(QDir().mkpath(root.filePath("made")));
    const QString kept = MakeRecording(*recipe, root.filePath("made"));
    ASSERT_FALSE(kept.isEmpty());
    const auto analyse = [&] {
        QFile::remove(source);
        ASSERT_TRUE(QFile::copy(kept, source));
        work = std::make_unique<TFileWorkflow>(
            source, TAnalysisOptions{.TempFolder = root.filePath("temp"), .Precise = true});
        ASSERT_TRUE(work->Open() && work->Analyse());
        // Guards the premise: without an index missing, the repair might not take the streamed way
        // that is checked below.
        ASSERT_TRUE(work->Report().noIndex);
    };
    const struct {
        const char* name;
        TRepairFailure why;
        std::function<void()> during;
    } cases[] = {
        {"an abort", TRepairFailure::Aborted, [this] { run->Abort(); }},
        {"the source written to", TRepairFailure::SourceChanged,
         [this] {
             QFile file(source);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("x");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        analyse();
        // The callback refers to the loop's own case, so it must be cleared before the next turn.
        observer.OnProgress = [&c](int) { c.during(); };
        EXPECT_FALSE(Repair(Out() + "/fixed.webm"));
        EXPECT_EQ(work->Report().method, FileReport::Method::Streamed);
        ExpectFailure(c.why, Out(), {});
        observer.OnProgress = {};
    }
    // A copy that spoils 64 bytes in the middle of every run of Clusters it
    // copies, more than the headers between two frames: the frames do not
    // read back as the source's.
    analyse();
    EXPECT_FALSE(Repair(Out() + "/fixed.webm", [](int From, int64_t FromAt, int To, int64_t ToAt,
                                                  int64_t Length, const std::atomic<bool>& Abort,
                                                  const std::function<void(int64_t)>& Progress) {
        // The true copy comes first, then the damage over it. With Length 1000 and ToAt 4096,
        // bytes 4596 to 4659 are overwritten; copies under 1000 bytes stay intact. The method is
        // returned as if all went well, so only reading the frames back can reveal the damage. A
        // spoiling write that falls short returns None instead.
        const TCopyMethod method = CopyRange(From, FromAt, To, ToAt, Length, Abort, Progress);
        const QByteArray spoilt(64, '\x55');
        return method != TCopyMethod::None && Length >= 1000 &&
                       pwrite(To, spoilt.constData(), spoilt.size(), ToAt + Length / 2) !=
                           spoilt.size()
                   ? TCopyMethod::None
                   : method;
    }));
    ExpectFailure(TRepairFailure::FramesDiffer, Out(), {});
    // The checks above have already run by now; skipping here gives up only the full disk part.
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    const QString full = root.filePath("full");
    ASSERT_TRUE(QDir().mkpath(full));
    if (!RunProgram("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", full}))
        GTEST_SKIP() << "this machine lets no file system be mounted (a container?)";
    analyse();
    EXPECT_FALSE(Repair(full + "/fixed.webm"));
    ExpectFailure(TRepairFailure::NotWritten, full, {});
    EXPECT_TRUE(RunProgram("umount", {full}));
}

TEST_F(InPlaceRepair, ANameTakenOrALinkIsNeverReplacedNorFollowed) {
    ASSERT_TRUE(WriteText(Out() + "/fixed.mkv", "taken"));
    // The link's target lies outside the output folder, so a write through the link would show in
    // its text.
    ASSERT_TRUE(WriteText(root.filePath("elsewhere"), "reached through a link"));
    ASSERT_TRUE(QFile::link(root.filePath("elsewhere"), Out() + "/fixed_001.mkv"));
    // Differs from the 0644 a new file gets under the common umask 022, so equal permissions at
    // the end point to the source's having been carried over.
    ASSERT_EQ(chmod(QFile::encodeName(source).constData(), 0640), 0);
    ASSERT_TRUE(Repair(Out() + "/fixed.mkv"));
    // The plain name and _001 are both taken, so the first free number is 2.
    EXPECT_EQ(work->Report().output, Out() + "/fixed_002.mkv");
    EXPECT_EQ(Listing(Out()), (QStringList{"fixed.mkv", "fixed_001.mkv", "fixed_002.mkv"}));
    QFile taken(Out() + "/fixed.mkv"), elsewhere(root.filePath("elsewhere"));
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly) && elsewhere.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), "taken");
    EXPECT_EQ(elsewhere.readAll(), "reached through a link");
    EXPECT_EQ(QFileInfo(Out() + "/fixed_002.mkv").permissions(), QFileInfo(source).permissions())
        << "the source's permissions";
}

// A process that has ended: its number names nobody.
pid_t GonePid() {
    const pid_t child = fork();
    // _exit skips the exit handlers and the flushing of buffers inherited from the test process,
    // which would otherwise run twice.
    if (child == 0) _exit(0);
    // Until it is waited for, an ended child stays a zombie and its number still counts as in use.
    waitpid(child, nullptr, 0);
    return child;
}

TEST_F(InPlaceRepair, WhatGoneWritersLeftIsCleared) {
    // The number in the folder's name is its writer's process: for process 4321 this gives
    // .varnock-4321-abcdef.
    const QString gone = QStringLiteral(".varnock-%1-abcdef").arg(GonePid());
    // Process 1 lives as long as the machine: its folder is its own business.
    const QString living = QStringLiteral(".varnock-1-abcdef");
    for (const QString& folder : {gone, living}) {
        ASSERT_TRUE(QDir(Out()).mkdir(folder));
        // A file inside means that clearing has to remove a folder with content, not just an empty
        // one.
        ASSERT_TRUE(WriteText(Out() + "/" + folder + "/repair.mkv", "half written"));
    }
    ASSERT_TRUE(Repair(Out() + "/fixed.mkv"));
    // The repair's own work folder must be gone as well, since hidden names are listed too.
    EXPECT_EQ(Listing(Out()), (QStringList{living, "fixed.mkv"}));
}

}  // namespace
