// The road of one file as every front end takes it: open, analyse, check
// frame by frame, repair and verify, with the facts each stage leaves in the
// report. Real files made with ffmpeg and mkvmerge, the real mkvmerge, and a
// stand-in for it that fails.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "EbmlWriter.h"
#include "TestPrograms.h"
#include "Trash.h"
#include "Workflow.h"

namespace {

// Takes a TFileWorkflow through Open, Analyse, Repair and Verify and reads what each stage left in
// the FileReport that Report() gives. One sample is made for the whole suite, and the tests that
// need a real film work on copies of it under root, which also holds the analysis files and a
// private trash. Repairs run through a TRepairRun whose observer recycles files there. The stages
// build on each other: a failed Open skips Analyse, and Repair uses the timestamp files that the
// analysis left.
class Workflow : public ::testing::Test {
protected:
    // The tests only copy the sample, so making it once is enough. The pointer is set before the
    // assertion, so TearDownTestSuite has a valid object to delete even when the sample could not
    // be made. The times are in milliseconds: a jump of 10 s at 20 s.
    static void SetUpTestSuite() {
        made = new QTemporaryDir;
        ASSERT_TRUE(MakeGapSample(made->filePath("jump.mkv"), {"--at", "20000", "--by", "10000"}));
    }
    static void TearDownTestSuite() { delete made; }

    void SetUp() override {
        // The timestamp files go to a trash of the test's own.
        oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath("data")));
        ASSERT_TRUE(QDir().mkpath(Temp()));
    }
    // A variable that was unset comes back as an empty one, which the XDG rules treat the same
    // way.
    void TearDown() override { qputenv("XDG_DATA_HOME", oldDataHome); }

    QString Temp() const { return root.filePath("temp"); }
    // QFile::copy refuses to overwrite, so a name can be used again within a test only after the
    // earlier copy is removed.
    QString Copy(const char* name) const {
        const QString path = root.filePath(name);
        EXPECT_TRUE(QFile::copy(made->filePath("jump.mkv"), path));
        return path;
    }
    TAnalysisOptions Options(bool precise) const {
        return {.TempFolder = Temp(), .Precise = precise};
    }
    TRepairRun TrashingRun() const {
        TRepairObserver observer;
        observer.Recycle = RecycleFile;
        return TRepairRun(observer);
    }

    static QTemporaryDir* made;
    QTemporaryDir root;
    QByteArray oldDataHome;
};
QTemporaryDir* Workflow::made = nullptr;

TEST_F(Workflow, FailuresToOpenAndAnalyseAreFacts) {
    ASSERT_TRUE(WriteText(root.filePath("text.mkv"), "plain text, no Matroska at all\n"));
    const struct {
        const char* name;
        QString file;
        FileReport::Failure failure;
        TAnalyseFailure why;
    } cases[] = {
        {"missing", root.filePath("missing.mkv"), FileReport::Failure::Open, TAnalyseFailure::None},
        {"a folder", root.path(), FileReport::Failure::Open, TAnalyseFailure::None},
        {"not Matroska", root.filePath("text.mkv"), FileReport::Failure::Analysis,
         TAnalyseFailure::NotMatroska},
    };
    for (const auto& c : cases) {
        TFileWorkflow work(c.file, Options(false));
        // The && keeps Analyse from running when Open fails, which is why the first two cases
        // expect TAnalyseFailure::None beside Failure::Open.
        const bool analysed = work.Open() && work.Analyse();
        EXPECT_FALSE(analysed) << c.name;
        EXPECT_EQ(work.Report().failure, c.failure) << c.name;
        EXPECT_EQ(work.Report().analysisFailure, c.why) << c.name;
        EXPECT_FALSE(work.Report().analysed()) << c.name;
        EXPECT_EQ(work.FixableGapCount(), 0) << c.name;
    }
}

// Both modes on a real file with a jump of 10 s at 20 s: the gap cut out, or
// the jump closed, and in each the repaired file verified.
TEST_F(Workflow, ARealFileIsAnalysedRepairedAndVerifiedInBothModes) {
    for (const bool precise : {false, true}) {
        SCOPED_TRACE(precise ? "precise" : "gaps");
        const QString file = Copy(precise ? "precise.mkv" : "gaps.mkv");
        TFileWorkflow work(file, Options(precise));
        ASSERT_TRUE(work.Open());
        ASSERT_TRUE(work.Analyse());
        // Bound once and read again after Repair and Verify: the later checks count on this
        // reference showing the workflow's current report.
        const FileReport& report = work.Report();
        EXPECT_TRUE(report.ok());
        EXPECT_EQ(report.file, file);
        EXPECT_EQ(report.precise, precise);
        EXPECT_GT(report.clusters, 0);
        ASSERT_EQ(report.gaps.size(), 1u);
        EXPECT_TRUE(report.gaps[0].marked);
        // Accepts a start from 17.5 s to 22.5 s, as the gap need not begin exactly at the 20 s
        // asked for.
        EXPECT_NEAR(double(report.gaps[0].startNs), 20000.0 * NsPerMs, 2500.0 * NsPerMs);
        ASSERT_EQ(report.jumps.size(), 1u);
        EXPECT_TRUE(report.dropouts.empty());
        // Only the mode that cuts the gap out has a split; in precise mode it stays empty.
        EXPECT_EQ(report.split.isEmpty(), precise);
        EXPECT_EQ(report.timestampFiles.size(), 2);
        for (const QString& timestamps : report.timestampFiles)
            EXPECT_TRUE(QFileInfo::exists(timestamps)) << timestamps.toStdString();
        EXPECT_EQ(work.FixableGapCount(), 1);

        TRepairRun run = TrashingRun();
        const QString destination = root.filePath(precise ? "precise_fixed.mkv" : "gaps_fixed.mkv");
        ASSERT_TRUE(work.Repair(destination, DefaultMkvmergePath(), run));
        EXPECT_TRUE(report.fixed);
        EXPECT_EQ(report.output, destination);
        EXPECT_TRUE(report.timestampFiles.isEmpty()) << "in the trash now";
        ASSERT_TRUE(work.Verify());
        EXPECT_TRUE(report.verified);
        EXPECT_TRUE(report.left.empty());
        EXPECT_TRUE(report.ok());
    }
}

TEST_F(Workflow, AFailedRepairKeepsTheTimestampFilesAndSaysWhy) {
    const QString mkvmerge = root.filePath("mkvmerge");
    ASSERT_TRUE(WriteText(mkvmerge,
                          "#!/bin/sh\n[ \"$1\" = --version ] && echo 'mkvmerge v74.0.0' && exit 0\n"
                          "exit 0\n"));
    // Without the execute bit the system would refuse to start the script, and the case could not
    // reach NoOutput.
    QFile::setPermissions(mkvmerge, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const struct {
        const char* name;
        QString program;
        TRepairFailure why;
        bool missing;
    } cases[] = {
        {"mkvmerge writes nothing", mkvmerge, TRepairFailure::NoOutput, false},
        {"no mkvmerge there", root.filePath("nowhere/mkvmerge"), TRepairFailure::NotStarted, true},
    };
    for (const auto& c : cases) {
        TFileWorkflow work(Copy("film.mkv"), Options(false));
        ASSERT_TRUE(work.Open() && work.Analyse()) << c.name;
        // A copy taken before the repair, to compare with the list in the report afterwards.
        const QStringList timestamps = work.Report().timestampFiles;
        TRepairRun run = TrashingRun();
        EXPECT_FALSE(work.Repair(root.filePath("film_fixed.mkv"), c.program, run)) << c.name;
        const FileReport& report = work.Report();
        EXPECT_EQ(report.failure, FileReport::Failure::Repair) << c.name;
        EXPECT_EQ(report.repairFailure, c.why) << c.name;
        EXPECT_EQ(report.mkvmergeMissing, c.missing) << c.name;
        EXPECT_FALSE(report.fixed) << c.name;
        EXPECT_TRUE(report.analysed()) << c.name;
        EXPECT_EQ(report.timestampFiles, timestamps) << c.name;
        for (const QString& file : timestamps) EXPECT_TRUE(QFileInfo::exists(file)) << c.name;

        // Another try with the real mkvmerge starts from the analysis again.
        EXPECT_TRUE(work.Repair(root.filePath("film_fixed.mkv"), DefaultMkvmergePath(), run))
            << c.name;
        // The same report must lose every trace of the first failure once the second try succeeds.
        EXPECT_TRUE(report.ok()) << c.name;
        EXPECT_TRUE(report.fixed) << c.name;
        EXPECT_EQ(report.repairFailure, TRepairFailure::None) << c.name;
        EXPECT_FALSE(report.mkvmergeMissing) << c.name;
        // Both cases use the same two names, so the next Copy would fail if film.mkv were still
        // there.
        QFile::remove(root.filePath("film.mkv"));
        QFile::remove(root.filePath("film_fixed.mkv"));
    }
}

}  // namespace
