// The frame-level check and the closing repair on files made with ffmpeg and
// mkvmerge, one case each: the jumps and drop-outs found, what the Cluster
// comparison reports on the same file, and for repairs, the real mkvmerge's
// result: every frame of every track kept, each where the closing puts it, no
// jump left, and a timeline shorter by the jumps.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Jumps.h"
#include "TestPrograms.h"
#include "uMatroska.h"
#include "uMatroskaRepair.h"

namespace {

struct Analysis {
    bool ok = false;
    int clusterGaps = 0;
    std::unique_ptr<TAnalyseFichierMKV> analyser;
};

Analysis Analyse(const QString& path, const QString& folder, int tolerance, bool acceptAudioOnly) {
    Analysis result;
    result.analyser = std::make_unique<TAnalyseFichierMKV>(path);
    TAnalysisRun run(
        {.TempFolder = folder, .GapTolerance = tolerance, .AcceptAudioOnly = acceptAudioOnly});
    run.Observer.OnGapFound = [&result](int64_t, int64_t) { ++result.clusterGaps; };
    result.ok = result.analyser->Analyse(run);
    return result;
}

// Made by ffmpeg, whose sound starts 21 ms before the picture in these files:
// the times given are those of the shifts, met within a frame or two.
constexpr int64_t Slack = 60 * NsPerMs;

struct Expected {
    int32_t track;  // drop-outs only
    int startMs;
    int endMs;
};

struct Case {
    const char* name;
    QStringList sample;  // options of make-gap-sample
    int tolerance;
    std::vector<Expected> jumps;
    std::vector<Expected> dropouts;
    int clusterGaps;  // what the Cluster comparison reports; -1: it refuses the file
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class MadeFile : public ::testing::TestWithParam<Case> {
protected:
    // The repair sends its timestamp files to the trash: a trash of the test's own.
    void SetUp() override {
        oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
        ASSERT_TRUE(QDir().mkpath(dir.filePath("data/Trash/files")));
        ASSERT_TRUE(QDir().mkpath(dir.filePath("data/Trash/info")));
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", oldDataHome); }

    QTemporaryDir dir;
    QByteArray oldDataHome;
};

void ExpectSpans(const char* what, const std::vector<TTimeSpan>& actual,
                 const std::vector<Expected>& expected) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].Start, expected[i].startMs * NsPerMs, Slack) << what << " " << i;
        EXPECT_NEAR(actual[i].End, expected[i].endMs * NsPerMs, Slack) << what << " " << i;
    }
}

// mkvmerge writes whole milliseconds; a frame may move by half of one each way,
// and the analysis rounds a file's own TimecodeScale to milliseconds again.
constexpr int64_t Rounding = 2 * NsPerMs;

TEST_P(MadeFile, JumpsDropoutsAndTheClosing) {
    const Case& c = GetParam();
    const QString file = dir.filePath("sample.mkv");
    ASSERT_TRUE(MakeGapSample(file, c.sample));

    const Analysis cluster = Analyse(file, dir.path(), c.tolerance, false);
    EXPECT_EQ(cluster.ok ? cluster.clusterGaps : -1, c.clusterGaps);

    const Analysis before = Analyse(file, dir.path(), c.tolerance, true);
    ASSERT_TRUE(before.ok);
    const TFrameCheck check = CheckFrames(before.analyser->Tracks, c.tolerance);
    ExpectSpans("jump", check.Jumps, c.jumps);
    std::vector<TTimeSpan> dropouts;
    for (size_t i = 0; i < check.Dropouts.size(); ++i) {
        dropouts.push_back(check.Dropouts[i].Span);
        if (i < c.dropouts.size()) {
            EXPECT_EQ(check.Dropouts[i].TrackNumber, c.dropouts[i].track);
        }
    }
    ExpectSpans("drop-out", dropouts, c.dropouts);
    if (check.Jumps.empty()) return;

    const QString fixed = dir.filePath("sample_fixed.mkv");
    TRepairRun run;
    ASSERT_TRUE(CloseJumps(*before.analyser, check.Jumps, fixed, DefaultMkvmergePath(), run));
    const Analysis after = Analyse(fixed, dir.path(), c.tolerance, true);
    ASSERT_TRUE(after.ok);
    const auto& tracksBefore = before.analyser->Tracks;
    const auto& tracksAfter = after.analyser->Tracks;
    ASSERT_EQ(tracksAfter.size(), tracksBefore.size());
    for (size_t t = 0; t < tracksBefore.size(); ++t) {
        const std::vector<int64_t> was = TrackTimestamps(*tracksBefore[t]);
        const std::vector<int64_t> is = TrackTimestamps(*tracksAfter[t]);
        ASSERT_EQ(is.size(), was.size()) << "frames of track " << t;
        for (size_t i = 0; i < was.size(); ++i) {
            ASSERT_NEAR(is[i], ClosedTimestamp(was[i], check.Jumps), Rounding)
                << "track " << t << ", frame " << i;
        }
    }
    EXPECT_TRUE(CheckFrames(tracksAfter, c.tolerance).Jumps.empty());
    EXPECT_NEAR(TimelineEnd(tracksAfter), TimelineEnd(tracksBefore) - check.JumpsLength(),
                Rounding);
}

// A key frame every 2 s; mkvmerge starts its Clusters there.
const Case cases[] = {
    {"JumpAtAClusterStart", {"--at", "20000", "--by", "10000"}, 500, {{0, 20000, 30000}}, {}, 1},
    // A 3 s jump one second after a key frame: the next Cluster follows its frames.
    {"JumpInsideACluster", {"--at", "21000", "--by", "3000"}, 500, {{0, 21000, 24000}}, {}, 0},
    // ffmpeg opens each Cluster with sound timed before the picture's end.
    {"JumpInFfmpegLayout",
     {"--layout", "ffmpeg", "--at", "20000", "--by", "10000"},
     500,
     {{0, 20000, 30000}},
     {},
     0},
    {"JumpInALiveRecording",
     {"--live", "--at", "20000", "--by", "10000"},
     500,
     {{0, 20000, 30000}},
     {},
     0},
    {"ThreeJumps",
     {"--seconds", "30", "--jump", "6000:600", "--jump", "14000:5000", "--jump", "22000:120000"},
     500,
     {{0, 6000, 6600}, {0, 14600, 19600}, {0, 27600, 147600}},
     {},
     3},
    {"LateFirstFrame", {"--seconds", "10", "--jump", "0:3000"}, 500, {{0, 0, 3000}}, {}, 1},
    {"Jump480AtTolerance500", {"--seconds", "16", "--at", "10000", "--by", "480"}, 500, {}, {}, 0},
    {"SoundJumpsAloneUnderRunningPicture",
     {"--seconds", "16", "--only", "audio", "--at", "10000", "--by", "3000"},
     500,
     {},
     {{2, 10000, 13000}},
     0},
    {"PictureMissingWhileTheSoundGoesOn",
     {"--seconds", "16", "--drop-video", "10000:13000", "--by", "0"},
     500,
     {},
     {{1, 10000, 13040}},
     1},
    // mkvmerge laces MP3, 8 frames of 24 ms to a block: the jump starts where
    // the last laced frame ends, not at its block's time.
    {"LacedSoundAcrossTheJump",
     {"--seconds", "16", "--audio", "mp3", "--at", "10000", "--by", "4000"},
     500,
     {{0, 10000, 14000}},
     {},
     1},
    {"SubtitlesMoveWithTheJump",
     {"--seconds", "16", "--subtitles", "--at", "11000", "--by", "5000"},
     500,
     {{0, 11000, 16000}},
     {},
     1},
    {"SoundOnly",
     {"--seconds", "16", "--no-video", "--at", "10000", "--by", "4000"},
     500,
     {{0, 10000, 14000}},
     {},
     -1},
};

// Files from other people's tools without a picture: refused by the Cluster
// comparison, read whole frame by frame.
TEST(ExternalSoundOnlyFiles, AreReadFrameByFrame) {
    const QString folder = QStringLiteral(VARNOCK_EXTERNAL_TESTDATA);
    if (folder.isEmpty() || !QDir(folder).exists()) GTEST_SKIP() << "no external sample files";
    QTemporaryDir dir;
    for (const char* name : {"fq/aac.mkv", "fq/vorbis.mkv", "fq/sweep-with-DC.mkvmerge13.mka"}) {
        const QString path = folder + "/" + name;
        EXPECT_FALSE(Analyse(path, dir.path(), 500, false).ok) << name;
        const Analysis frames = Analyse(path, dir.path(), 500, true);
        ASSERT_TRUE(frames.ok) << name;
        const TFrameCheck check = CheckFrames(frames.analyser->Tracks, 500);
        EXPECT_TRUE(check.Jumps.empty()) << name;
        EXPECT_TRUE(check.Dropouts.empty()) << name;
        EXPECT_GT(TimelineEnd(frames.analyser->Tracks), 0) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MadeFile, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
