// The Cluster scan on small files built byte by byte: gap decisions, block
// timestamps, failures, abort, unknown sizes and the timestamp files.

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>

#include "EbmlWriter.h"
#include "Jumps.h"
#include "uMatroska.h"

namespace {

using namespace ebml;
using namespace ebml::mkv;

// DefaultDuration is in nanoseconds while block times here are in milliseconds. A run of blocks 40
// apart therefore has no holes, and one whose last block is at 4960 ends at 5000.
constexpr uint64_t Frame40ms = 40'000'000;

// Each call of Analyse() replaces the analyser and the run, but gapEvents and progress keep
// growing for the life of one test. A test that analyses more than once and looks at the events
// has to clear them itself.
class Scan : public ::testing::Test {
protected:
    void SetUp() override {
        // The callbacks only record what they are given, in order. A test may replace one before
        // it calls Analyse(), as the abort test does with the progress.
        observer.OnGapFound = [this](int64_t start, int64_t end) {
            gapEvents.emplace_back(start, end);
        };
        observer.OnAnalyseProgress = [this](float percent) { progress.push_back(percent); };
    }
    // Writes the bytes as a real file, since the analyser takes a path, then scans it. The
    // analyser stays in its member afterwards, so tests can look at its counts, tracks and
    // failure. A second call with the same name analyses the new bytes under the same path.
    bool Analyse(const QByteArray& bytes, int tolerance = 500,
                 const QString& name = QStringLiteral("clip.mkv")) {
        const QString path = WriteFile(dir.path(), name, bytes);
        // The analyser of an earlier call is destroyed here, so references into its Tracks or Gaps
        // do not outlive the next Analyse().
        analyser = std::make_unique<TAnalyseFichierMKV>(path);
        // The run is a member and is set before the scan starts, because an observer callback may
        // reach back into it while the scan is under way.
        run = std::make_unique<TAnalysisRun>(
            TAnalysisOptions{.TempFolder = dir.path(), .GapTolerance = tolerance}, observer);
        return analyser->Analyse(*run);
    }
    // A file that cannot be opened reads as empty, so comparing with a non-empty text also proves
    // that the file exists.
    QByteArray FileText(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    std::vector<QByteArray> Lines(int track) const {
        std::vector<QByteArray> lines;
        const TTimecodeList& list = analyser->Tracks[track]->Timecodes;
        for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Line(i));
        return lines;
    }

    // Members are destroyed in reverse order, so the folder declared first goes last, after the
    // analyser that worked in it.
    QTemporaryDir dir;
    std::unique_ptr<TAnalyseFichierMKV> analyser;
    // Declared before run, which is built with it, so that the observer outlives the run.
    TAnalysisObserver observer;
    std::unique_ptr<TAnalysisRun> run;
    std::vector<std::pair<int64_t, int64_t>> gapEvents;
    std::vector<float> progress;
};

QByteArray VideoTracks() { return Tracks({Track(1, Video, Frame40ms)}); }

// Each Cluster holds blocks from 0 to 4960 in steps of 40 and so lasts 5000 ms. The third ends at
// 15000 and the fourth starts at 20000, a jump of 5000 against a tolerance of 500.
TEST_F(Scan, FiveSecondJumpIsOneMarkedGap) {
    ASSERT_TRUE(Analyse(File({Info(1000000, 25000), VideoTracks(), VideoCluster(0, 1, 40, 4960),
                              VideoCluster(5000, 1, 40, 4960), VideoCluster(10000, 1, 40, 4960),
                              VideoCluster(20000, 1, 40, 4960)})));
    EXPECT_EQ(analyser->ClusterCount, 4);
    EXPECT_EQ(analyser->GapCount, 1);
    ASSERT_EQ(gapEvents.size(), 1u);
    // The gap starts at the start of the Cluster before the jump, 10000, not at 15000 where its
    // last frame ends.
    EXPECT_EQ(gapEvents[0], std::make_pair(int64_t{10000}, int64_t{20000}));
    ASSERT_EQ(analyser->Gaps.size(), 1u);
    EXPECT_EQ(analyser->Gaps[0]->StartText, "00:00:10.000");
    EXPECT_EQ(analyser->Gaps[0]->EndText, "00:00:20.000");
    EXPECT_EQ(analyser->Gaps[0]->Description(), "<color Maroon>00:00:10.000-00:00:20.000</color>");
    // One call for each Cluster, with its start as a percentage of the Duration: 0, 5000, 10000
    // and 20000 of 25000.
    EXPECT_EQ(progress, (std::vector<float>{0, 20, 40, 80}));
    // The split list names the ranges to keep. The "+" joins the second to the first, so what lies
    // between 10 and 20 seconds is left out.
    EXPECT_EQ(SplitList(analyser->Gaps), "-00:00:10.000,+00:00:20.000-");
}

TEST_F(Scan, DeltaAtTheToleranceIsAGapOneBelowIsNot) {
    // Last frame at 4960 ends at 5000: a Cluster at 5000 + d has Delta d.
    struct Case {
        // The start of the second Cluster. With the end at 5000, a start of 5499 gives a Delta of
        // 499, below the tolerance of 500, while 5500 reaches it.
        uint64_t next;
        int tolerance;
        bool gap;
        bool marked;
    };
    // The last case shows that a tolerance of 0 makes a gap even of Clusters that follow each
    // other exactly, as a Delta of 0 is not below 0.
    for (const Case& c : {Case{5500, 500, true, false}, Case{5499, 500, false, false},
                          Case{5501, 500, true, true}, Case{5000, 0, true, false}}) {
        gapEvents.clear();
        ASSERT_TRUE(Analyse(File({Info(1000000, 10000), VideoTracks(), VideoCluster(0, 1, 40, 4960),
                                  VideoCluster(c.next, 1, 40, 0)}),
                            c.tolerance));
        // This has to stop the test on a mismatch, because the next check indexes Gaps[0].
        ASSERT_EQ(analyser->GapCount, c.gap ? 1 : 0) << c.next;
        if (c.gap) {
            // Marked only when longer than the tolerance: 5500 - 0 always is.
            EXPECT_TRUE(analyser->Gaps[0]->Marked);
        }
    }
}

TEST_F(Scan, FirstClusterLateIsAGapFromZero) {
    ASSERT_TRUE(
        Analyse(File({Info(1000000, 10000), VideoTracks(), VideoCluster(5000, 1, 40, 80)})));
    // No frame comes before the first Cluster, so its start is measured from 0: 5000 ms is over
    // the default tolerance of 500.
    ASSERT_EQ(gapEvents.size(), 1u);
    EXPECT_EQ(gapEvents[0], std::make_pair(int64_t{0}, int64_t{5000}));
    // mkvmerge refuses an empty first range: the list starts at the gap's end.
    EXPECT_EQ(SplitList(analyser->Gaps), "00:00:05.000-");
}

TEST_F(Scan, OverlappingClusterKeepsTheGapStart) {
    // Cluster 3 starts 20 ms before the end of cluster 2's last frame.
    ASSERT_TRUE(Analyse(File({Info(1000000, 30000), VideoTracks(), VideoCluster(0, 1, 40, 960),
                              VideoCluster(1000, 1, 40, 960), VideoCluster(1980, 1, 40, 960),
                              VideoCluster(9000, 1, 40, 0)})));
    EXPECT_EQ(analyser->OverlapCount, 1);  // reset by the gap
    ASSERT_EQ(gapEvents.size(), 1u);
    // Cluster 2 runs from 1000 to 2000 and Cluster 3 starts at 1980, inside it. The gap before
    // 9000 still starts at 1000, so an overlapping Cluster does not move the start forward to its
    // own 1980.
    EXPECT_EQ(gapEvents[0].first, 1000);
    EXPECT_EQ(gapEvents[0].second, 9000);
}

// Times past a thousand hours are real recordings and taken as they are; a
// time beyond what the analysis holds fails it as damage at its element.
TEST_F(Scan, ClusterTimestampsAreTakenUpToWhatTheAnalysisHolds) {
    // The limit is taken from the analysis itself, so the cases on either side of it follow when
    // it changes.
    const int64_t holds = MaxTimestampMs;
    const struct {
        // The timestamp as stored, in units of the scale. It is read as signed: UINT64_MAX becomes
        // -1 and is taken, while 2^63 becomes the lowest 64-bit value and is refused.
        uint64_t raw;
        // Nanoseconds per unit. 1'000'000 makes a unit one millisecond and 1'000'000'000 one
        // second, so the last case has a small raw value that passes the limit only once it is
        // scaled.
        int64_t scale;
        bool taken;
        // The expected time in milliseconds after scaling; it is not looked at when the value is
        // refused.
        int64_t ms;
    } cases[] = {
        {3'600'000'001, 1'000'000, true, 3'600'000'001},
        {36'000'000'000, 1'000'000, true, 36'000'000'000},
        {UINT64_MAX, 1'000'000, true, -1},  // an unsigned value read as signed
        {static_cast<uint64_t>(holds), 1'000'000, true, holds},
        {static_cast<uint64_t>(holds) + 1, 1'000'000, false, 0},
        {uint64_t{1} << 63, 1'000'000, false, 0},
        {static_cast<uint64_t>(holds) / 1000 + 1, 1'000'000'000, false, 0},  // in seconds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        const QByteArray cluster = VideoCluster(c.raw, 1, 40, 0);
        const QByteArray file =
            File({Info(static_cast<uint64_t>(c.scale), 4e9), VideoTracks(), cluster});
        const bool analysed = Analyse(file);
        EXPECT_EQ(analysed, c.taken);
        if (c.taken) {
            // ClusterTimecode holds scaled milliseconds. The Cluster's only block is at relative
            // time 0, so the first frame must print the same number.
            EXPECT_EQ(analyser->ClusterTimecode, c.ms);
            EXPECT_EQ(Lines(0).at(1), QByteArray::number(qlonglong(c.ms)));
        } else {
            EXPECT_EQ(analyser->Failure, TAnalyseFailure::Damaged);
            // The failure is placed at the first byte of the Timecode element, its ID, not at the
            // Cluster around it and not at the value.
            EXPECT_EQ(analyser->FailurePosition,
                      file.indexOf(cluster) + cluster.indexOf(Unsigned(id::Timecode, c.raw)));
        }
    }
}

// Laced frames spaced by an absurd DefaultDuration would run past what the
// analysis holds: damage, not times wrapped round.
TEST_F(Scan, LacedFramesBeyondWhatTheAnalysisHoldsAreDamage) {
    // The lace argument 3 is the number of frames after the first, so this block has four. With
    // 2^62 ns between them the third would lie at 2^63 ns, one more than a signed 64-bit number
    // holds.
    const QByteArray cluster = Master(
        id::Cluster, {Unsigned(id::Timecode, 0), SimpleBlock(1, 0, KeyFrame | XiphLacing, 3, 8)});
    const QByteArray file =
        File({Info(1000000, 100), Tracks({Track(1, Video, uint64_t{1} << 62)}), cluster});
    EXPECT_FALSE(Analyse(file));
    EXPECT_EQ(analyser->Failure, TAnalyseFailure::Damaged);
    // The whole block is named as the damaged element, since the laced times come from it together
    // with the track's DefaultDuration.
    EXPECT_EQ(
        analyser->FailurePosition,
        file.indexOf(cluster) + cluster.indexOf(SimpleBlock(1, 0, KeyFrame | XiphLacing, 3, 8)));
}

// A recording that has run past a thousand hours: its jump is found where it
// is, with its times, and the timestamp files hold the real times.
TEST_F(Scan, ARecordingPastAThousandHoursKeepsItsTimes) {
    // 3,603,600,000 ms, which is more than a signed 32-bit number holds.
    constexpr uint64_t start = 1001 * uint64_t{3'600'000};
    ASSERT_TRUE(Analyse(
        File({Info(1000000, double(start + 13000)), VideoTracks(), VideoCluster(start, 1, 40, 960),
              VideoCluster(start + 1000, 1, 40, 960), VideoCluster(start + 12000, 1, 40, 960)})));
    // The first Cluster comes late, as any file's that starts after 0.
    const auto ms = [](uint64_t value) { return static_cast<int64_t>(value); };
    // The second Cluster ends at start + 2000 and the third begins at start + 12000. The gap is
    // reported from start + 1000, where the second Cluster begins.
    EXPECT_EQ(gapEvents, (std::vector<std::pair<int64_t, int64_t>>{
                             {0, ms(start)}, {ms(start + 1000), ms(start + 12000)}}));
    ASSERT_EQ(analyser->Gaps.size(), 2u);
    EXPECT_EQ(analyser->Gaps[1]->StartText, "1001:00:01.000");
    EXPECT_EQ(analyser->Gaps[1]->EndText, "1001:00:12.000");
    // The list opens at the end of the first gap, keeps the one second before the second gap, then
    // joins on everything after it.
    EXPECT_EQ(SplitList(analyser->Gaps), "1001:00:00.000-1001:00:01.000,+1001:00:12.000-");
    // Splitting CR LF text at the LF leaves the CR on each line, and an empty piece after the last
    // one. That makes 1 heading, 3 * 25 frames and 1 empty piece.
    const QList<QByteArray> lines = FileText(analyser->Tracks[0]->TimecodeFile).split('\n');
    ASSERT_EQ(lines.size(), 1 + 3 * 25 + 1);
    EXPECT_EQ(lines[1], "3603600000\r");
    EXPECT_EQ(lines[26], "3603601000\r");
    EXPECT_EQ(lines[75], "3603612960\r");
}

// Recordings joined end to end (cat a.mkv b.mkv) are counted by their
// Segments; only the first is analysed, and what follows it fails nothing.
TEST_F(Scan, RecordingsJoinedEndToEndAreCounted) {
    const QByteArray first = File({Info(1000000, 2000), VideoTracks(), VideoCluster(0, 1, 40, 960),
                                   VideoCluster(1000, 1, 40, 960)});
    // It has one Cluster where the first recording has two, so a scan that ran on into it would
    // change ClusterCount.
    const QByteArray second =
        File({Info(1000000, 1000), VideoTracks(), VideoCluster(0, 1, 40, 960)});
    std::vector<QByteArray> liveChildren{Info(1000000, 0, false), VideoTracks(),
                                         VideoCluster(0, 1, 40, 960),
                                         VideoCluster(1000, 1, 40, 960)};
    // A Segment of unknown size has no stated end. The count of 2 in its case needs the scan to
    // notice that the second recording's header ends it.
    QByteArray live = Header() + Id(id::Segment) + UnknownSize(8);
    for (const QByteArray& child : liveChildren) live += child;
    const struct {
        const char* name;
        QByteArray bytes;
        int segments;
    } cases[] = {
        {"one recording", first, 1},
        {"two", first + second, 2},
        {"three", first + second + second, 3},
        {"a live recording first, its size unknown", live + second, 2},
        {"a Void after the first", first + Element(id::Void, QByteArray(16, 0)) + second, 2},
        {"junk after the end", first + QByteArray("\x42\x86\x81", 3), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Analyse(c.bytes));
        EXPECT_EQ(analyser->SegmentCount, c.segments);
        // Each case begins with a recording of two Clusters, so this stays 2 however many Segments
        // follow.
        EXPECT_EQ(analyser->ClusterCount, 2);
    }
}

TEST_F(Scan, BlockTimestampsAndLacing) {
    // Block times are relative to the Cluster's 1000 and may be negative: -2 gives 998. The block
    // inside the BlockGroup counts like a SimpleBlock, with its 40 giving 1040.
    const QByteArray cluster =
        Master(id::Cluster, {Unsigned(id::Timecode, 1000), SimpleBlock(1, -2),
                             SimpleBlock(2, 0, KeyFrame | EbmlLacing, 3, 8),
                             Master(id::BlockGroup, {Element(id::Block, BlockData(1, 40)),
                                                     Unsigned(id::BlockDuration, 40)}),
                             SimpleBlock(1, 80)});
    ASSERT_TRUE(Analyse(
        File({Info(1000000, 5000),
              Tracks({Track(1, Video, Frame40ms), Track(2, Audio, 21'333'333)}), cluster})));
    EXPECT_EQ(Lines(0), (std::vector<QByteArray>{"# timecode format v2", "998", "1040", "1080"}));
    // The lace argument 3 gives four frames. The first has the block's own time in whole
    // milliseconds and the others add multiples of 21,333,333 ns, so the last is 1000 + 63.999999.
    EXPECT_EQ(Lines(1), (std::vector<QByteArray>{"# timecode format v2", "1000", "1021.333333",
                                                 "1042.666666", "1063.999999"}));
    EXPECT_EQ(analyser->Tracks[0]->MaxTimecode, 1080);
    // MaxTimecode follows block timestamps only: it stays at 1000 although the block's last laced
    // frame is at 1063.999999.
    EXPECT_EQ(analyser->Tracks[1]->MaxTimecode, 1000);
}

TEST_F(Scan, TimestampFilesAreSortedWithCrLf) {
    // The video blocks are stored as 80, 40, 0, so the order in the written file has to come from
    // sorting. No block names track 2.
    const QByteArray cluster =
        Master(id::Cluster, {Unsigned(id::Timecode, 0), SimpleBlock(1, 80), SimpleBlock(1, 40),
                             SimpleBlock(3, 1000, KeyFrame | XiphLacing, 1, 4), SimpleBlock(1, 0)});
    ASSERT_TRUE(Analyse(
        File({Info(1000000, 5000),
              Tracks({Track(1, Video, Frame40ms), Track(2, Audio), Track(3, Audio, 21'333'333)}),
              cluster}),
        500, QStringLiteral("clip.final.mkv")));
    const auto& tracks = analyser->Tracks;
    // In the analysis' own folder inside the temporary one.
    EXPECT_EQ(tracks[0]->TimecodeFile, analyser->TimecodeFolder + "clip.final_track0.txt");
    // TimecodeFolder ends in a slash. cleanPath() removes it, as path() would otherwise give the
    // folder itself instead of its parent.
    EXPECT_EQ(QFileInfo(QDir::cleanPath(analyser->TimecodeFolder)).path(), dir.path());
    EXPECT_EQ(FileText(tracks[0]->TimecodeFile), "# timecode format v2\r\n0\r\n40\r\n80\r\n");
    EXPECT_TRUE(tracks[1]->TimecodeFile.isEmpty());  // no block: no file, index kept
    EXPECT_FALSE(QFile::exists(analyser->TimecodeFolder + "clip.final_track1.txt"));
    // Track number 3 is at index 2. The track without blocks before it does not shift the
    // numbering.
    EXPECT_EQ(FileText(tracks[2]->TimecodeFile), "# timecode format v2\r\n1000\r\n1021.333333\r\n");
}

TEST_F(Scan, TimestampFolderMissingFailsTheAnalysis) {
    const QString path =
        WriteFile(dir.path(), QStringLiteral("clip.mkv"),
                  File({Info(1000000, 5000), VideoTracks(), VideoCluster(0, 1, 40, 0)}));
    TAnalyseFichierMKV file(path);
    // The missing folder is the only thing wrong here, as the recording itself is whole.
    TAnalysisRun missing({.TempFolder = dir.path() + "/missing", .GapTolerance = 500});
    EXPECT_FALSE(file.Analyse(missing));
    // The flag stays unset, so a caller can tell this failure from an analysis that was aborted.
    EXPECT_FALSE(missing.AbortAnalysis);
}

// A folder on a small file system of its own while this lives: writing more
// than its size fails as on a full disk. Mounting takes root.
class SmallFileSystem {
public:
    SmallFileSystem(const QString& Folder, const char* Size) : FFolder(QFile::encodeName(Folder)) {
        const QByteArray options = QByteArray("size=") + Size;
        FMounted = mount("tmpfs", FFolder.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                         options.constData()) == 0;
        // errno is read directly after the failed mount, before another call can overwrite it.
        if (!FMounted) FError = std::strerror(errno);
    }
    // MNT_DETACH takes the mount out of the tree even when something in it is still open. In a
    // test this object is a local and so goes before the fixture's folder, which could not be
    // removed with a mount still on it.
    ~SmallFileSystem() {
        if (FMounted) umount2(FFolder.constData(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time when it is destroyed.
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool Mounted() const { return FMounted; }
    const char* Error() const { return FError; }

private:
    QByteArray FFolder;
    bool FMounted = false;
    const char* FError = "";
};

// A temporary folder that fills up: the files written so far go with the cut
// one, and the analysis fails as it did.
TEST_F(Scan, AFullTemporaryFolderLeavesNoTimestampFile) {
    const QString full = dir.filePath("full");
    ASSERT_TRUE(QDir().mkpath(full));
    // This has to be mounted before the analysis writes to the folder and stay until the last
    // check, as the files on it vanish with it.
    const SmallFileSystem disk(full, "64k");
    if (!disk.Mounted())
        GTEST_SKIP() << "a small file system to fill needs root to mount it: " << disk.Error();
    // The picture's file fits; the sound's, a frame a millisecond for a minute, does not.
    std::vector<QByteArray> children{
        Info(1000000, 60000), Tracks({Track(1, Video, Frame40ms), Track(2, Audio, 1'000'000)})};
    // Sixty Clusters of one second give 1,500 video lines of at most 7 bytes, about 10 KB, and
    // 60,000 sound lines, about 400 KB. Only the second amount is beyond 64 KB.
    for (uint64_t second = 0; second < 60; ++second)
        children.push_back(RunsCluster(second * 1000, {{1, 40, 0, 960}, {2, 1, 0, 999}}));
    // The recording is written beside the small file system, not on it, so that only the timestamp
    // files can fill it.
    const QString path = WriteFile(dir.path(), QStringLiteral("long.mkv"), File(children));
    TAnalyseFichierMKV file(path);
    TAnalysisRun run({.TempFolder = full, .GapTolerance = 500});
    EXPECT_FALSE(file.Analyse(run));
    EXPECT_EQ(file.Failure, TAnalyseFailure::TimestampFiles);
    // The first track's file had been written whole, but its name is cleared as well: a failed
    // analysis offers no file for any track.
    EXPECT_TRUE(file.Tracks[0]->TimecodeFile.isEmpty());
    EXPECT_TRUE(file.Tracks[1]->TimecodeFile.isEmpty());
    // Hidden entries and folders are listed too, so the analysis' own folder must also be gone.
    EXPECT_EQ(QDir(full).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

// A link where a timestamp file goes, the analysis' or the closed one: it is
// refused, and what it points to keeps its bytes.
TEST_F(Scan, ATimestampFileIsNeverWrittenThroughALink) {
    ASSERT_TRUE(Analyse(File({Info(1000000, 11000), VideoTracks(), VideoCluster(0, 1, 40, 960),
                              VideoCluster(10000, 1, 40, 960)})));
    // The target has known text, so a write that followed the link would show when it is read
    // back.
    const QString mine = WriteFile(dir.path(), QStringLiteral("mine.txt"), "the user's own");
    const QString file = analyser->Tracks[0]->TimecodeFile;
    const TTimecodeList& list = analyser->Tracks[0]->Timecodes;
    // The name has to be free first, because QFile::link() does not replace an existing file.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::link(mine, file));
    EXPECT_FALSE(WriteTimecodeFile(list, file));
    EXPECT_FALSE(WriteClosedTimecodeFiles(*analyser, {{1000, 10000}}));
    // Both calls have returned false by now. Reading the text back shows that they refused before
    // the target was opened for writing, which could have emptied it.
    EXPECT_EQ(FileText(mine), "the user's own");
}

// TrackEntries without children, then one video track: count entries in all.
QByteArray ManyTracks(size_t count) {
    // The count must be at least 1: the subtraction is unsigned, and 0 would wrap round to a huge
    // number.
    std::vector<QByteArray> entries(count - 1, Master(id::TrackEntry, {}));
    entries.push_back(Track(1, Video, Frame40ms));
    return Master(id::Tracks, entries);
}

TEST_F(Scan, FailuresOfTheWholeAnalysis) {
    struct Case {
        const char* what;
        QByteArray bytes;
        // Clusters counted by the time the analysis fails, including the one in which it fails.
        // "audio only" has 1, as a missing video track is reported only after a Cluster was met.
        int clusters;
        TAnalyseFailure why;
        // -1 means that the case does not check the position, as a real one is never negative.
        qint64 at = -1;  // where the failure is reported, when the case checks it
    };
    const QByteArray good = VideoCluster(0, 1, 40, 0);
    // Only track 1 exists, so a block of track 7 belongs to nothing. It is the last element of the
    // file, which is why its position is the file's size less its own.
    const QByteArray unknownTrack =
        File({Info(1000000, 100), VideoTracks(), good,
              Master(id::Cluster, {Unsigned(id::Timecode, 40), SimpleBlock(7, 0)})});
    // It stops before a Cluster was read, so there is nothing to analyse. Once a Cluster has been
    // read, the same kind of cut is no failure.
    const QByteArray cutInTracks = File({Info(1000000, 100), VideoTracks(), good}).left(60);
    // An EBML size tells its length by the first set bit of its first byte, and 0x00 has none. The
    // failure is placed at the block's ID, 6 bytes before the end: ID, size byte and the four of
    // "more".
    const QByteArray zeroSizeByte =
        File({Info(1000000, 100), VideoTracks(),
              Master(id::Cluster, {Unsigned(id::Timecode, 0),
                                   Id(id::SimpleBlock) + QByteArray(1, '\0') + "more"})});
    const Case cases[] = {
        {"not EBML", Segment({Info(), VideoTracks(), good}), 0, TAnalyseFailure::NotMatroska},
        {"void between header and segment",
         Header() + Element(id::Void, "xx") + Segment({Info(), VideoTracks(), good}), 0,
         TAnalyseFailure::NotMatroska},
        {"no Info", File({VideoTracks(), good}), 0, TAnalyseFailure::NoInfo},
        {"no Tracks", File({Info(1000000, 100), good}), 0, TAnalyseFailure::NoTracks},
        {"audio only", File({Info(1000000, 100), Tracks({Track(1, Audio)}), good}), 1,
         TAnalyseFailure::NoVideoTrack},
        {"scale zero", File({Info(0, 100), VideoTracks(), good}), 1, TAnalyseFailure::Damaged},
        {"unknown track in second cluster", unknownTrack, 2, TAnalyseFailure::Damaged,
         unknownTrack.size() - SimpleBlock(7, 0).size()},
        {"cut before any Cluster", cutInTracks, 0, TAnalyseFailure::CutOff, cutInTracks.size()},
        {"lace count beyond the data",
         File({Info(1000000, 100), VideoTracks(),
               Master(id::Cluster,
                      {Unsigned(id::Timecode, 0), SimpleBlock(1, 0, XiphLacing, 255, 3)})}),
         1, TAnalyseFailure::Damaged},
        {"size byte 0x00", zeroSizeByte, 1, TAnalyseFailure::Damaged, zeroSizeByte.size() - 6},
        {"more tracks than any real file",
         File({Info(1000000, 100), ManyTracks(MaxTrackCount + 1), good}), 0,
         TAnalyseFailure::TooManyTracks},
    };
    for (const Case& c : cases) {
        QFile::remove(dir.path() + "/clip_track0.txt");
        EXPECT_FALSE(Analyse(c.bytes)) << c.what;
        EXPECT_EQ(analyser->ClusterCount, c.clusters) << c.what;
        EXPECT_EQ(analyser->Failure, c.why) << c.what;
        if (c.at >= 0) {
            EXPECT_EQ(analyser->FailurePosition, c.at) << c.what;
        }
        EXPECT_FALSE(QFile::exists(dir.path() + "/clip_track0.txt")) << c.what;
    }
}

// A file that stops inside its Segment, once a Cluster was read, is analysed
// up to its last whole frame: a block the file stops inside is no frame.
TEST_F(Scan, CutOffFilesAreAnalysedUpToWhereTheyStop) {
    // Two blocks in each Cluster give four frames in the whole file. A cut inside the last block
    // leaves three, and a cut before or within the second Cluster's header leaves two.
    const QByteArray good = VideoCluster(0, 1, 40, 40);
    const QByteArray next = VideoCluster(1000, 1, 40, 40);
    const QByteArray whole = File({Info(1000000, 100), VideoTracks(), good, next});
    const QByteArray live = LiveFile({Info(1000000, 0, false), VideoTracks(), good, next});
    const struct {
        const char* what;
        QByteArray bytes;
        int clusters;
        int64_t frames;
    } cases[] = {
        {"inside a block header", whole.chopped(6), 2, 3},
        {"inside a block's frame", whole.chopped(2), 2, 3},
        {"between two Clusters", whole.chopped(next.size()), 1, 2},
        {"inside a Cluster's header", whole.chopped(next.size() - 3), 1, 2},
        {"a live recording, inside a block", live.chopped(2), 2, 3},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Analyse(c.bytes)) << c.what;
        // CutOffAt is the length of the file, not the start of the element that was cut. It is set
        // even when the cut falls exactly between two Clusters.
        EXPECT_EQ(analyser->CutOffAt, c.bytes.size()) << c.what;
        EXPECT_EQ(analyser->ClusterCount, c.clusters) << c.what;
        ASSERT_EQ(analyser->Tracks.size(), 1u);
        // One is taken off for the heading line.
        EXPECT_EQ(analyser->Tracks[0]->Timecodes.Count() - 1, c.frames) << c.what;
    }
    EXPECT_TRUE(Analyse(whole));
    EXPECT_EQ(analyser->CutOffAt, 0);
}

TEST_F(Scan, ChildrenEndAtTheirParentsEnd) {
    // A TrackNumber whose size runs 7 bytes into the next TrackEntry: only the
    // byte inside its own entry is its value.
    const QByteArray overlongNumber = Master(
        id::TrackEntry, {Unsigned(id::TrackType, Video), Unsigned(id::DefaultDuration, Frame40ms)});
    // mid(2) drops the entry's one-byte ID and one-byte size and leaves its children. The
    // TrackNumber added after them claims 8 bytes, but only one follows.
    QByteArray entry = overlongNumber.mid(2) + Id(id::TrackNumber) + Size(8) + '\x01';
    // The entry is wrapped again with its true size, so the number runs past its parent's end
    // while the parent itself is in order.
    entry = Id(id::TrackEntry) + Size(static_cast<uint64_t>(entry.size())) + entry;
    const QByteArray tracks = Master(id::Tracks, {entry, Track(2, Audio)});
    // A last Cluster whose size runs past the Segment's end into bytes that are not EBML.
    const QByteArray last = Master(id::Cluster, {Unsigned(id::Timecode, 40), SimpleBlock(1, 0)});
    const QByteArray overlongCluster =
        Id(id::Cluster) + Size(static_cast<uint64_t>(last.size()) + 2, 8) + last.mid(2 + 1);
    struct Case {
        const char* what;
        QByteArray bytes;
        int clusters;
    };
    const Case cases[] = {
        {"value longer than its entry",
         File({Info(1000000, 100), tracks, VideoCluster(0, 1, 40, 80)}), 1},
        {"Cluster longer than its Segment",
         File({Info(1000000, 100), VideoTracks(), VideoCluster(0, 1, 40, 0), overlongCluster}) +
             QByteArray(2, '\0'),
         2},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Analyse(c.bytes)) << c.what;
        EXPECT_EQ(analyser->ClusterCount, c.clusters) << c.what;
        EXPECT_EQ(analyser->Tracks[0]->TrackNumber, 1) << c.what;
    }
}

TEST_F(Scan, WithoutTimecodeScaleOneMillisecondHolds) {
    // Info has a Duration but no TimecodeScale, so Matroska's default of 1,000,000 ns applies and
    // the times below are plain milliseconds.
    ASSERT_TRUE(Analyse(File({Master(id::Info, {Float(id::Duration, 25000)}), VideoTracks(),
                              VideoCluster(0, 1, 40, 4960), VideoCluster(10000, 1, 40, 0)})));
    EXPECT_EQ(analyser->TimecodeScale, 1'000'000);
    EXPECT_EQ(gapEvents, (std::vector<std::pair<int64_t, int64_t>>{{0, 10000}}));
}

TEST_F(Scan, ALargeTrackTableWithinTheLimit) {
    // Blocks find their track by number; the first entry of a number wins.
    const QByteArray cluster = Master(id::Cluster, {Unsigned(id::Timecode, 0), SimpleBlock(1, 0),
                                                    SimpleBlock(1, 40), SimpleBlock(9, 0)});
    // The three entries added below bring the table to exactly MaxTrackCount, the largest that is
    // still accepted.
    std::vector<QByteArray> entries(MaxTrackCount - 3, Master(id::TrackEntry, {}));
    entries.push_back(Track(9, Audio));
    entries.push_back(Track(1, Video, Frame40ms));
    entries.push_back(Track(9, Video));
    ASSERT_TRUE(Analyse(File({Info(1000000, 100), Master(id::Tracks, entries), cluster})));
    ASSERT_EQ(analyser->Tracks.size(), MaxTrackCount);
    // The heading and one block: number 9 went to this entry. The later entry with the same number
    // holds its heading alone.
    EXPECT_EQ(analyser->Tracks[MaxTrackCount - 3]->Timecodes.Count(), 2);
    EXPECT_EQ(analyser->Tracks[MaxTrackCount - 2]->Timecodes.Count(), 3);
    EXPECT_EQ(analyser->Tracks[MaxTrackCount - 1]->Timecodes.Count(), 1);
    // Only the two tracks that got blocks have a file, however many entries the table has.
    EXPECT_EQ(QDir(analyser->TimecodeFolder).entryList({"clip_track*.txt"}).size(), 2);
}

TEST_F(Scan, ATinyDurationKeepsTheProgressFinite) {
    // The second Cluster would be at 40 / 1e-40 * 100 = 4e43 percent. That is beyond the largest
    // float, about 3.4e38, so the progress has to stop at that value instead of becoming infinite.
    ASSERT_TRUE(Analyse(File({Info(1000000, 1e-40), VideoTracks(), VideoCluster(0, 1, 40, 0),
                              VideoCluster(40, 1, 40, 0)})));
    EXPECT_EQ(progress, (std::vector<float>{0, std::numeric_limits<float>::max()}));
}

TEST_F(Scan, AFourGigabyteTimecodeScaleIsReadWhole) {
    // A sparse file: the TimecodeScale's 2^32 + 8 bytes are zeros but for the
    // last 8, which hold 100,000 (units of 0.1 ms).
    constexpr uint64_t valueSize = (uint64_t{1} << 32) + 8;
    const QByteArray duration = Float(id::Duration, 60000);
    const QByteArray scaleHeader = Id(id::TimecodeScale) + Size(valueSize, 8);
    // The Info size has to cover the huge value and the Duration after it, or the Duration would
    // fall outside its parent.
    const QByteArray head = Header() + Id(id::Segment) + UnknownSize(8) + Id(id::Info) +
                            Size(scaleHeader.size() + valueSize + duration.size(), 8) + scaleHeader;
    // The first 8 bytes finish the TimecodeScale's value; 0x186A0 is 100,000. The Duration and the
    // rest of the Segment follow directly.
    const QByteArray tail = QByteArray::fromHex("00000000000186A0") + duration + VideoTracks() +
                            Master(id::Cluster, {Unsigned(id::Timecode, 0), SimpleBlock(1, 400)}) +
                            Master(id::Cluster, {Unsigned(id::Timecode, 50000), SimpleBlock(1, 0)});
    const QString path = dir.filePath(QStringLiteral("clip.mkv"));
    {
        // The inner scope closes the file, so that its bytes are written out before the analyser
        // opens it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(head);
        // Writing past the end leaves a hole that reads as zeros, so the 4 GB need neither memory
        // nor disk space.
        ASSERT_TRUE(file.seek(head.size() + static_cast<qint64>(valueSize) - 8));
        file.write(tail);
    }
    // The analyser is set up here and not by the fixture's Analyse(), which needs the whole file
    // as one array of bytes.
    analyser = std::make_unique<TAnalyseFichierMKV>(path);
    ASSERT_TRUE(analyser->Analyse({.TempFolder = dir.path(), .GapTolerance = 500}));
    EXPECT_EQ(analyser->TimecodeScale, 100'000);
    // 400 units of 0.1 ms are 40 ms and 50000 units are 5000 ms. A wrong scale would show in both.
    EXPECT_EQ(Lines(0), (std::vector<QByteArray>{"# timecode format v2", "40", "5000"}));
}

TEST_F(Scan, AbortStopsAtTheNextElementAndWritesNothing) {
    // The flag is set from inside the scan, at the first report of progress. The run already
    // exists then, because the fixture creates it before it starts the analysis.
    observer.OnAnalyseProgress = [this](float) { run->AbortAnalysis = true; };
    EXPECT_FALSE(Analyse(File({Info(1000000, 5000), VideoTracks(), VideoCluster(0, 1, 40, 400),
                               VideoCluster(440, 1, 40, 400)})));
    EXPECT_TRUE(run->AbortAnalysis);
    // The second Cluster is in the file but is not counted, so the flag took effect before the
    // scan got to it.
    EXPECT_EQ(analyser->ClusterCount, 1);
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.txt"}).isEmpty());
}

TEST_F(Scan, UnknownSizedSegmentAndClusters) {
    // As written by a live recorder: sizes unknown, no Duration, Cues after the Clusters.
    const auto openCluster = [](uint64_t timecode, int lastRelative) {
        QByteArray children = Unsigned(id::Timecode, timecode);
        for (int relative = 0; relative <= lastRelative; relative += 40)
            children += SimpleBlock(1, static_cast<int16_t>(relative));
        // Without a size only the next element that cannot be inside a Cluster shows where this
        // one ends: here the following Cluster, or the Cues after the last.
        return Id(id::Cluster) + UnknownSize(8) + children;
    };
    const QByteArray bytes = Header() + Id(id::Segment) + UnknownSize(8) + Info(1000000, 0, false) +
                             VideoTracks() + openCluster(0, 960) + openCluster(1000, 960) +
                             openCluster(9000, 960) + Master(id::Cues, {Unsigned(id::CuePoint, 0)});
    ASSERT_TRUE(Analyse(bytes));
    EXPECT_EQ(analyser->ClusterCount, 3);
    EXPECT_EQ(gapEvents, (std::vector<std::pair<int64_t, int64_t>>{{1000, 9000}}));
    // The heading and 25 blocks, 0 to 960 in steps of 40, from each of the three Clusters.
    EXPECT_EQ(analyser->Tracks[0]->Timecodes.Count(), 1 + 3 * 25);
    // Without a Duration the progress follows the place in the file.
    ASSERT_EQ(progress.size(), 3u);
    // Even the first Cluster lies some way into the file, after the header and the Tracks, so the
    // progress starts above 0.
    EXPECT_GT(progress[0], 0);
    EXPECT_LT(progress[2], 100);
    EXPECT_LT(progress[0], progress[1]);
}

TEST_F(Scan, AnOpenClusterEndsAtEachElementOfTheSegmentInTheTable) {
    // A block after the element is the open Cluster's only when the element
    // did not end it; at Segment level it is skipped.
    const auto openCluster = [](uint64_t timecode) {
        QByteArray children = Unsigned(id::Timecode, timecode);
        for (int relative = 0; relative <= 960; relative += 40)
            children += SimpleBlock(1, static_cast<int16_t>(relative));
        return Id(id::Cluster) + UnknownSize(8) + children;
    };
    const QByteArray head =
        Header() + Id(id::Segment) + UnknownSize(8) + Info(1000000, 0, false) + VideoTracks();
    // A Void may stand anywhere, also inside a Cluster, so it must not end one.
    std::vector<std::pair<TElementId, bool>> followers = {{IdVoid, false}};
    // The elements are taken from the parser's own table, so one added there under Segment is
    // tested without a change here.
    for (const TElementSpec& spec : ElementTable) {
        if (spec.Place == TPlace::Under && spec.Parent == IdSegment)
            followers.emplace_back(spec.Id, true);
    }
    for (const auto& [follower, ends] : followers) {
        SCOPED_TRACE(follower.Text().toStdString());
        // The block at 990 comes directly after the empty follower, and whether it is counted
        // tells if the Cluster was still open.
        const QByteArray bytes =
            head + openCluster(0) + Master(follower.Value, {}) + SimpleBlock(1, 990);
        ASSERT_TRUE(Analyse(bytes));
        // The heading and the 25 blocks of the open Cluster, and a 26th only when the follower
        // left it open.
        EXPECT_EQ(analyser->Tracks[0]->Timecodes.Count(), 1 + 25 + (ends ? 0 : 1));
    }
}

TEST_F(Scan, TimecodeScaleOtherThanOneMillisecond) {
    // Units of 0.1 ms: Cluster at 50000 units is 5000 ms; block times round
    // half away from zero; the frame length stays 40 ms.
    const QByteArray first = Master(id::Cluster, {Unsigned(id::Timecode, 0), SimpleBlock(1, 5),
                                                  SimpleBlock(1, -5), SimpleBlock(1, 400)});
    // 50000 units and 4 more make 5000.4 ms, which rounds down to 5000.
    const QByteArray late = Master(id::Cluster, {Unsigned(id::Timecode, 50000), SimpleBlock(1, 4)});
    ASSERT_TRUE(Analyse(File({Info(100000, 60000), VideoTracks(), first, late})));
    EXPECT_EQ(Lines(0), (std::vector<QByteArray>{"# timecode format v2", "-1", "1", "40", "5000"}));
    EXPECT_EQ(gapEvents, (std::vector<std::pair<int64_t, int64_t>>{{0, 5000}}));
    // The Duration is in the same units: 60000 of them are 6000 ms, so the late Cluster is at 5000
    // / 6000, or 83.3 percent.
    EXPECT_EQ(progress, (std::vector<float>{0, 500.0f / 6}));
}

TEST_F(Scan, MangledFilesNeverCrash) {
    // The original has a SimpleBlock, a laced block and a BlockGroup, so the damage can fall on
    // each kind of block that the scan reads.
    const QByteArray original = File(
        {Info(1000000, 5000), Tracks({Track(1, Video, Frame40ms), Track(2, Audio, 21'333'333)}),
         VideoCluster(0, 1, 40, 200),
         Master(id::Cluster, {Unsigned(id::Timecode, 240), SimpleBlock(2, 0, XiphLacing, 2, 9),
                              Master(id::BlockGroup, {Element(id::Block, BlockData(1, 0))})})});
    // Each copy is read whole, its timestamp files written, or fails for a
    // reason its bytes give, at a place in it: where the file stops for one
    // cut off, else where an element starts.
    std::map<TAnalyseFailure, int> outcomes;
    for (const QByteArray& bytes : MangledCopies(original, 400, 12345)) {
        const bool analysed = Analyse(bytes);
        const TAnalyseFailure failure = analyser->Failure;
        const qint64 at = analyser->FailurePosition;
        ++outcomes[failure];
        // The whole copy is printed in hex when a check fails, so the file that caused it can be
        // built again.
        SCOPED_TRACE(bytes.toHex().toStdString());
        // The returned value and Failure have to agree for each copy: true goes with None, and
        // false with a reason.
        ASSERT_EQ(analysed, failure == TAnalyseFailure::None);
        if (analysed) {
            EXPECT_EQ(at, 0);
            for (const auto& track : analyser->Tracks) {
                // More than the heading line. A track without frames must have no file name.
                const bool hasFrames = track->Timecodes.Count() > 1;
                EXPECT_EQ(!track->TimecodeFile.isEmpty(), hasFrames);
                if (hasFrames) {
                    // Every line of the list, the heading included, ends in CR LF, so the pairs in
                    // the file equal Count().
                    EXPECT_EQ(FileText(track->TimecodeFile).count("\r\n"),
                              track->Timecodes.Count());
                }
            }
            continue;
        }
        switch (failure) {
            case TAnalyseFailure::CutOff:
                // Only a file that was cut off is reported at its very end. The other reasons must
                // point at a byte that exists.
                EXPECT_EQ(at, bytes.size());
                break;
            case TAnalyseFailure::NotMatroska:
            case TAnalyseFailure::NoInfo:
            case TAnalyseFailure::NoTracks:
            case TAnalyseFailure::TooManyTracks:
            case TAnalyseFailure::NoVideoTrack:
            case TAnalyseFailure::Damaged:
                EXPECT_GE(at, 0);
                EXPECT_LT(at, bytes.size());
                break;
            // A failure to write the timestamp files, for one, would end up here: no change to the
            // input can be its cause.
            default:
                ADD_FAILURE() << "not a failure of the file's bytes: " << static_cast<int>(failure);
        }
    }
    // The copies are damaged enough to meet failures at all, and not so much
    // that none is read whole.
    EXPECT_GT(outcomes[TAnalyseFailure::None], 0);
    EXPECT_LT(outcomes[TAnalyseFailure::None], 400);
}

}  // namespace

namespace {

// AddBlock() takes whole milliseconds and prints them plainly. AddLacedFrame() adds nanoseconds to
// a millisecond time and prints six decimals, even when they are zero.
TEST(TimecodeList, PrintsExactlyAndSortsNumerically) {
    TTimecodeList list;
    list.AddBlock(80);
    list.AddBlock(40);
    list.AddLacedFrame(1000, 21'333'333);
    list.AddBlock(0);
    // The nanoseconds may have the other sign: 0 ms and -500,000 ns print as -0.500000, and -2 ms
    // with +500,000 ns as -1.500000.
    list.AddLacedFrame(0, -500'000);
    list.AddLacedFrame(-2, 500'000);
    list.AddLacedFrame(40, 0);
    list.Sort();
    std::vector<QByteArray> lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Line(i));
    // Sorted as text, 1021.333333 would come before 40. The two equal times 40 and 40.000000 are
    // expected in the order in which they were added.
    EXPECT_EQ(lines, (std::vector<QByteArray>{"# timecode format v2", "-1.500000", "-0.500000", "0",
                                              "40", "40.000000", "80", "1021.333333"}));
    EXPECT_EQ(CompareTimecodes(list, 0, 0), 0);
    // The indexes are those of the lines, heading included. The heading at 0 compares as smaller
    // even than a negative time.
    EXPECT_EQ(CompareTimecodes(list, 0, 1), -1);
    EXPECT_EQ(CompareTimecodes(list, 1, 0), 1);
    EXPECT_EQ(CompareTimecodes(list, 4, 5), 0);  // 40 and 40.000000
    EXPECT_EQ(CompareTimecodes(list, 7, 6), 1);
}

TEST(TimecodeList, PrintsEveryMagnitudeAsPrintfDoes) {
    // An independent reference: printf of the exact value in nanoseconds.
    const auto printed = [](int64_t ms, int64_t subNs, bool laced) {
        char text[64];
        if (!laced) {
            std::snprintf(text, sizeof text, "%lld", static_cast<long long>(ms));
            return QByteArray(text);
        }
        // The most negative millisecond value times 1,000,000 does not fit in 64 bits.
        const __int128 ns = static_cast<__int128>(ms) * 1'000'000 + subNs;
        // The value is made unsigned before it is negated, so the magnitude is right without a
        // signed overflow.
        const unsigned __int128 magnitude = ns < 0 ? -static_cast<unsigned __int128>(ns) : ns;
        // The sign is printed apart from the number, because the whole part may be 0: -1 ms + 1 ns
        // is -999,999 ns and must print as -0.999999.
        std::snprintf(text, sizeof text, "%s%llu.%06u", ns < 0 ? "-" : "",
                      static_cast<unsigned long long>(magnitude / 1'000'000),
                      static_cast<unsigned>(magnitude % 1'000'000));
        return QByteArray(text);
    };
    struct Case {
        const char* name;
        int64_t ms;
    };
    const Case cases[] = {
        {"zero", 0},
        {"one digit", 7},
        {"two digits", 42},
        {"three digits", 100},
        {"an hour", 3'600'000},
        {"every digit", 1'234'567'890'123},
        {"powers of ten", 10'000'000'000},
        {"the largest", std::numeric_limits<int64_t>::max() - 1},
        {"minus one", -1},
        {"a negative hour", -3'600'000},
        {"the most negative", std::numeric_limits<int64_t>::min()},
    };
    for (const Case& c : cases) {
        // 1 and 99 need leading zeros in the decimals, and 999'999 is the most that can be added
        // before the next millisecond.
        for (int64_t subNs : {0, 1, 99, 500'000, 999'999}) {
            TTimecodeList list;
            list.AddBlock(c.ms);
            list.AddLacedFrame(c.ms, subNs);
            EXPECT_EQ(list.Line(1), printed(c.ms, 0, false)) << c.name;
            EXPECT_EQ(list.Line(2), printed(c.ms, subNs, true))
                << c.name << " + " << subNs << " ns";
        }
    }
}

TEST(TimecodeList, ListsFarFromOrderSortToo) {
    TTimecodeList list;
    // 7 and 5001 have no common factor, so this gives each value from 1 to 5000 once, in long
    // falling runs: 4994, 4987, 4980 and so on.
    for (int i = 5000; i > 0; --i) list.AddBlock(i * 7 % 5001);
    list.Sort();
    for (int i = 2; i < list.Count(); ++i) ASSERT_LE(list.Value(i - 1), list.Value(i));
}

}  // namespace
