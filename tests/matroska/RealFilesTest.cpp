// Files written by other people's tools, and files made here with ffmpeg and
// mkvmerge: the outcome of the analysis, and timestamp files that agree with
// what mkvextract reads from the same file.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TestPrograms.h"
#include "uMatroska.h"

namespace {

QString ExternalDir() { return QStringLiteral(VARNOCK_EXTERNAL_TESTDATA); }

std::vector<double> TimestampValues(const QString& path) {
    QFile file(path);
    std::vector<double> values;
    if (!file.open(QIODevice::ReadOnly)) return values;
    file.readLine();  // header
    while (!file.atEnd()) values.push_back(file.readLine().trimmed().toDouble());
    return values;
}

struct Analysis {
    bool ok = false;
    int clusters = 0;
    std::vector<std::pair<int64_t, int64_t>> gaps;
    std::vector<float> progress;
    std::unique_ptr<TAnalyseFichierMKV> analyser;
};

Analysis Analyse(const QString& path, const QString& tempFolder) {
    Analysis result;
    result.analyser = std::make_unique<TAnalyseFichierMKV>(path);
    EXPECT_FALSE(result.analyser->OpenFailed) << path.toStdString();
    TAnalysisRun run({.TempFolder = tempFolder, .GapTolerance = 500});
    run.Observer.OnGapFound = [&result](int64_t start, int64_t end) {
        result.gaps.emplace_back(start, end);
    };
    run.Observer.OnAnalyseProgress = [&result](float percent) {
        result.progress.push_back(percent);
    };
    result.ok = result.analyser->Analyse(run);
    result.clusters = result.analyser->ClusterCount;
    return result;
}

// Our timestamp file against mkvextract's: mkvextract adds one last line, the end
// of the last frame, and spreads a laced block's frames up to the next block, where
// we space them by the track's default duration; those may differ by under a frame.
void ExpectSameTimestampsAsMkvextract(const QString& file, const TAnalyseFichierMKV& analyser,
                                      const QString& folder) {
    for (size_t i = 0; i < analyser.Tracks.size(); ++i) {
        const TTrack& track = *analyser.Tracks[i];
        const QString theirs = QStringLiteral("%1/mkvextract_track%2.txt").arg(folder).arg(i);
        ASSERT_TRUE(RunProgram("mkvextract", {"-q", file, "timestamps_v2",
                                              QStringLiteral("%1:%2").arg(i).arg(theirs)}));
        std::vector<double> expected = TimestampValues(theirs);
        const std::vector<double> actual = TimestampValues(track.TimecodeFile);
        ASSERT_FALSE(expected.empty());
        expected.pop_back();
        ASSERT_EQ(actual.size(), expected.size()) << file.toStdString() << " track " << i;
        const double frameMs = track.DefaultDuration / 1e6;
        for (size_t line = 0; line < actual.size(); ++line) {
            if (actual[line] == std::floor(actual[line])) {
                EXPECT_EQ(actual[line], expected[line]) << "track " << i << " line " << line;
            } else {
                EXPECT_NEAR(actual[line], expected[line], frameMs)
                    << "track " << i << " line " << line;
            }
        }
    }
}

class RealFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
};

TEST_F(RealFiles, ExternalFilesGiveTheOutcomeOfTheRules) {
    if (ExternalDir().isEmpty() || !QDir(ExternalDir()).exists())
        GTEST_SKIP() << "no external sample files; configure with -DVARNOCK_EXTERNAL_TESTDATA=DIR";
    struct Case {
        const char* file;
        bool ok;
        int clusters;
    };
    const Case cases[] = {
        {"cellar/reference.mkv", true, 2},
        {"cellar/timecode_side_data.mkv", true, 1},
        // A value element whose size runs past its parent ends at the parent's
        // end, and the rest reads as usual.
        {"cellar/unknown_sized_non_master_element.mkv", true, 2},
        // A Void between the EBML header and the Segment.
        {"cellar/level_0_void.mkv", false, 0},
        // mkclean left out the TimecodeScale: Matroska's default of 1 ms holds.
        {"cellar/crc_element_is_not_first.mkv", true, 2},
        {"fq/avc.mkv", true, 1},
        {"fq/hevc.mkv", true, 1},
        {"fq/mpeg2.mkv", true, 1},
        {"fq/vp9.mkv", true, 1},
        // Audio only: no video track to measure the Clusters against.
        {"fq/aac.mkv", false, 1},
        {"fq/vorbis.mkv", false, 1},
        {"fq/sweep-with-DC.mkvmerge13.mka", false, 1},
        {"fq/unknown_size.mkv", false, 1},
    };
    for (const Case& c : cases) {
        const QString path = ExternalDir() + "/" + c.file;
        ASSERT_TRUE(QFile::exists(path)) << c.file;
        const Analysis result = Analyse(path, dir.path());
        EXPECT_EQ(result.ok, c.ok) << c.file;
        EXPECT_EQ(result.clusters, c.clusters) << c.file;
        EXPECT_TRUE(result.gaps.empty()) << c.file;
        if (c.ok) ExpectSameTimestampsAsMkvextract(path, *result.analyser, dir.path());
    }
}

// Each made once for the whole suite: ffmpeg and mkvmerge take a few seconds.
class MadeFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new QTemporaryDir;
        const auto make = [](const QString& name, const QStringList& options) {
            ASSERT_TRUE(MakeGapSample(folder->filePath(name), options)) << name.toStdString();
        };
        make("jump.mkv", {"--at", "20000", "--by", "10000"});
        // mkvmerge starts a Cluster at each key frame (every 2 s here) and after 5 s
        // at most: a jump of 1.5 s just after a key frame stays inside its Cluster.
        make("jump_in_cluster.mkv", {"--at", "21000", "--by", "1500"});
        make("jump_ffmpeg_layout.mkv", {"--layout", "ffmpeg"});
        make("ffmpeg_layout.mkv", {"--layout", "ffmpeg", "--by", "0"});
        make("jump_live.mkv", {"--live", "--at", "20000", "--by", "10000"});
    }
    static void TearDownTestSuite() { delete folder; }
    QString File(const char* name) const { return folder->filePath(name); }

    static QTemporaryDir* folder;
    QTemporaryDir out;
};
QTemporaryDir* MadeFiles::folder = nullptr;

TEST_F(MadeFiles, JumpAtAClusterStartIsTheGap) {
    const Analysis result = Analyse(File("jump.mkv"), out.path());
    ASSERT_TRUE(result.ok);
    ASSERT_EQ(result.gaps.size(), 1u);
    // From the last Cluster before the jump (a key frame every 2 s) to the first after it.
    EXPECT_GE(result.gaps[0].first, 18000);
    EXPECT_LT(result.gaps[0].first, 20000);
    EXPECT_GE(result.gaps[0].second, 30000);
    EXPECT_LT(result.gaps[0].second, 30100);
    EXPECT_TRUE(result.analyser->Gaps[0]->Marked);
    ExpectSameTimestampsAsMkvextract(File("jump.mkv"), *result.analyser, out.path());
}

TEST_F(MadeFiles, WhatTheClusterComparisonCannotSee) {
    // A jump inside a Cluster: the next Cluster follows the frames before it.
    const Analysis inside = Analyse(File("jump_in_cluster.mkv"), out.path());
    ASSERT_TRUE(inside.ok);
    EXPECT_TRUE(inside.gaps.empty());
    // ffmpeg opens each Cluster with audio timed before the video's last frame
    // ends: every Cluster after the first overlaps, and the jump goes unseen.
    const Analysis plain = Analyse(File("ffmpeg_layout.mkv"), out.path());
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(plain.analyser->OverlapCount, plain.clusters);
    const Analysis jump = Analyse(File("jump_ffmpeg_layout.mkv"), out.path());
    ASSERT_TRUE(jump.ok);
    EXPECT_TRUE(jump.gaps.empty());
    ExpectSameTimestampsAsMkvextract(File("jump_ffmpeg_layout.mkv"), *jump.analyser, out.path());
}

TEST_F(MadeFiles, LiveRecordingWithoutDurationIsAnalysed) {
    const Analysis result = Analyse(File("jump_live.mkv"), out.path());
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.analyser->Duration, 0.0f);
    ASSERT_FALSE(result.progress.empty());
    EXPECT_TRUE(std::is_sorted(result.progress.begin(), result.progress.end()));
    EXPECT_GT(result.progress.front(), 0);
    EXPECT_LE(result.progress.back(), 100);
    ExpectSameTimestampsAsMkvextract(File("jump_live.mkv"), *result.analyser, out.path());
}

}  // namespace
