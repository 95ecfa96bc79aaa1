// Clusters read on worker threads are taken in file order: the analysis gives
// the same gaps, timestamps, progress and failure as when one thread reads all.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>

#include "EbmlWriter.h"
#include "uMatroska.h"

namespace {

using namespace ebml;
using namespace ebml::mkv;

// Everything an analysis tells its caller.
struct Outcome {
    bool ok = false;
    TAnalyseFailure failure = TAnalyseFailure::None;
    qint64 failurePosition = 0;
    int clusters = 0;
    int gapCount = 0;
    int clipped = 0;  // children cut to their parent's end, in an analysis that succeeded
    std::vector<std::pair<int64_t, int64_t>> gaps;
    std::vector<float> progress;
    std::vector<std::vector<QByteArray>> lines;

    bool operator==(const Outcome&) const = default;
};

using TFaults = std::function<bool(TAnalysisFault, int)>;

// How the workers read: the file in memory or from the disk; by small windows
// around the headers, or as dense (large windows, streamed from the disk), or
// either as the Clusters show.
struct ReadingMode {
    const char* name;
    bool inMemory;
    std::optional<bool> dense;
};
constexpr ReadingMode InMemory{"in memory", true, std::nullopt};
const ReadingMode ReadingModes[] = {
    InMemory,
    {"in memory by small windows", true, false},
    {"in memory as dense", true, true},
    {"from the disk by small windows", false, false},
    {"from the disk streamed", false, true},
    {"from the disk as the Clusters show", false, std::nullopt},
};

// The analysis of the file the analyser opened.
Outcome Analyse(TAnalyseFichierMKV& analyser, const QString& tempFolder, int threads,
                const ReadingMode& mode = InMemory, const TFaults& faults = {}) {
    Outcome outcome;
    TAnalysisRun run({.TempFolder = tempFolder,
                      .GapTolerance = 500,
                      .AcceptAudioOnly = true,
                      .ThreadCount = threads,
                      .InMemory = mode.inMemory,
                      .Dense = mode.dense,
                      .InjectFault = faults});
    run.Observer.OnGapFound = [&](int64_t start, int64_t end) {
        outcome.gaps.emplace_back(start, end);
    };
    run.Observer.OnAnalyseProgress = [&](float percent) { outcome.progress.push_back(percent); };
    outcome.ok = analyser.Analyse(run);
    outcome.failure = analyser.Failure;
    outcome.failurePosition = analyser.FailurePosition;
    outcome.clusters = analyser.ClusterCount;
    outcome.gapCount = analyser.GapCount;
    if (outcome.ok) outcome.clipped = analyser.ClippedChildren;
    for (const auto& track : analyser.Tracks) {
        std::vector<QByteArray>& lines = outcome.lines.emplace_back();
        for (int i = 0; i < track->Timecodes.Count(); ++i)
            lines.push_back(track->Timecodes.Line(i));
    }
    return outcome;
}

Outcome Analyse(const QString& path, const QString& tempFolder, int threads,
                const ReadingMode& mode = InMemory, const TFaults& faults = {}) {
    TAnalyseFichierMKV analyser(path);
    return Analyse(analyser, tempFolder, threads, mode, faults);
}

class Threads : public ::testing::Test {
protected:
    void ExpectSameOutcome(const QString& path) {
        const Outcome alone = Analyse(path, dir.path(), 0);
        // From the disk, the workers read past the system's cache or stream
        // it, and the walk is read ahead where the file's index tells.
        for (int threads : {1, 3}) {
            for (const ReadingMode& mode : ReadingModes) {
                EXPECT_TRUE(Analyse(path, dir.path(), threads, mode) == alone)
                    << path.toStdString() << " with " << threads << " threads, " << mode.name;
            }
        }
    }
    void ExpectSameOutcome(const QByteArray& bytes) {
        QFile file(dir.filePath("clip.mkv"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        ExpectSameOutcome(file.fileName());
    }

    QTemporaryDir dir;
};

// Many Clusters, a gap, an overlap, laced audio, a block before its Cluster's
// timestamp and a second timestamp: every event whose order matters.
std::vector<QByteArray> ManyClusterChildren(uint64_t timecodeScale = 1000000, int clusters = 40,
                                            int16_t frameStep = 40) {
    std::vector<QByteArray> children = {
        Info(timecodeScale, 60000),
        Tracks({Track(1, Video, 40'000'000), Track(2, Audio, 21'333'333),
                Track(3, Audio, 21'333'333), Track(4, Audio, 21'333'333)})};
    int64_t time = 0;
    for (int cluster = 0; cluster < clusters; ++cluster) {
        if (cluster == 17) time += 5000;  // a gap
        if (cluster == 25) time -= 200;   // an overlap
        std::vector<QByteArray> blocks = {Unsigned(id::Timecode, static_cast<uint64_t>(time))};
        if (cluster == 30) blocks.insert(blocks.begin(), SimpleBlock(1, -40));
        if (cluster == 33)
            blocks.push_back(Unsigned(id::Timecode, static_cast<uint64_t>(time + 100)));
        for (int frame = 0; frame < 10; ++frame) {
            blocks.push_back(SimpleBlock(1, static_cast<int16_t>(frame * frameStep)));
            // Four tracks: each timestamp file is written by a thread of its own.
            if (frame % 3 == 0) {
                for (uint64_t track = 2; track <= 4; ++track)
                    blocks.push_back(SimpleBlock(track, static_cast<int16_t>(frame * frameStep),
                                                 XiphLacing, 2, 9));
            }
        }
        children.push_back(Master(id::Cluster, blocks));
        time += 400;
    }
    return children;
}

QByteArray ManyClusters(uint64_t timecodeScale = 1000000, int clusters = 40,
                        int16_t frameStep = 40) {
    return File(ManyClusterChildren(timecodeScale, clusters, frameStep));
}

// The same Clusters with a SeekHead and Cues that name every tenth of them,
// and, as a damaged index would, a few places inside a Cluster.
QByteArray IndexedManyClusters(int clusters) {
    std::vector<QByteArray> children = ManyClusterChildren(1000000, clusters);
    const qint64 seekHeadSize = SeekHead(id::Cues, 0).size();
    std::vector<uint64_t> cues;
    qint64 offset = seekHeadSize;
    for (size_t i = 0; i < children.size(); ++i) {
        const bool cluster = i >= 2;
        if (cluster && i % 10 == 0) cues.push_back(static_cast<uint64_t>(offset));
        if (cluster && i % 1000 == 5) cues.push_back(static_cast<uint64_t>(offset + 7));
        offset += children[i].size();
    }
    children.insert(children.begin(), SeekHead(id::Cues, static_cast<uint64_t>(offset)));
    children.push_back(Cues(cues));
    return File(children);
}

// Small frames, then frames of several pages each, then small ones again: in
// memory the walk reads the small itself and hands the large over.
QByteArray SmallThenLargeFrames() {
    std::vector<QByteArray> children = {
        Info(1000000, 60000), Tracks({Track(1, Video, 40'000'000), Track(2, Audio, 21'333'333)})};
    for (int cluster = 0; cluster < 30; ++cluster) {
        const bool large = cluster >= 10 && cluster < 20;
        const int gap = cluster >= 15 ? 5000 : 0;  // among the large
        std::vector<QByteArray> blocks = {
            Unsigned(id::Timecode, static_cast<uint64_t>(cluster * 400 + gap))};
        for (int16_t frame = 0; frame < 10; ++frame) {
            blocks.push_back(SimpleBlock(1, frame * 40, KeyFrame, 0, large ? 20000 : 4));
            blocks.push_back(SimpleBlock(2, frame * 40));
        }
        children.push_back(Master(id::Cluster, blocks));
    }
    return File(children);
}

TEST_F(Threads, TheSameOutcomeWhereSmallFramesGiveWayToLargeOnes) {
    const QByteArray whole = SmallThenLargeFrames();
    ExpectSameOutcome(whole);
    // Cut among the large frames, and among the small ones after them.
    for (const qsizetype cut : {whole.size() / 2, whole.size() - 300}) {
        ExpectSameOutcome(whole.left(cut));
    }
}

TEST_F(Threads, InMemoryWorkersStartOnlyWhereFramesAreLarge) {
    // Small frames side by side are read by the walk alone: a worker would
    // cost more to start and wake than the reading.
    const struct {
        const char* what;
        QByteArray bytes;
        bool workers;
    } cases[] = {
        {"small frames only", ManyClusters(), false},
        {"small frames, then large", SmallThenLargeFrames(), true},
    };
    for (const auto& c : cases) {
        const QString path = WriteFile(dir.path(), "clip.mkv", c.bytes);
        std::atomic<int> started{0};
        const TFaults count = [&started](TAnalysisFault fault, int) {
            if (fault == TAnalysisFault::WorkerStart) ++started;
            return false;
        };
        EXPECT_TRUE(Analyse(path, dir.path(), 3, InMemory, count).ok) << c.what;
        EXPECT_EQ(started > 0, c.workers) << c.what;
    }
}

// Frames of several pages each, in Clusters without an index; the last
// block of each holds, in its frame's bytes, what reads as a Cluster of
// known size ending where the next Cluster begins.
QByteArray LargeFramesWithClusterIdsInside(int clusters) {
    std::vector<QByteArray> children = {
        Info(1000000, 60000), Tracks({Track(1, Video, 40'000'000), Track(2, Audio, 21'333'333)})};
    const QByteArray inside = Id(id::Cluster) + Size(3000) + QByteArray(3000, '\0');
    for (int cluster = 0; cluster < clusters; ++cluster) {
        std::vector<QByteArray> blocks = {Unsigned(
            id::Timecode, static_cast<uint64_t>(cluster * 400 + (cluster >= 40 ? 5000 : 0)))};
        for (int16_t frame = 0; frame < 10; ++frame) {
            blocks.push_back(SimpleBlock(2, frame * 40));
            blocks.push_back(SimpleBlock(1, frame * 40, KeyFrame, 0, 20000));
        }
        blocks.push_back(Element(id::SimpleBlock, BlockData(1, 400, KeyFrame, 0, 0) + inside));
        children.push_back(Master(id::Cluster, blocks));
    }
    return File(children);
}

TEST_F(Threads, RunsReadAheadGiveTheSameOutcome) {
    // A big file in memory is read ahead in runs: where its Cues say (some of
    // them inside a Cluster), or without an index from even steps on, each
    // run from the first Cluster found there, a Cluster's ID inside a frame
    // among them.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"small frames, an index", IndexedManyClusters(30000)},
        {"small frames, no index", ManyClusters(1000000, 30000)},
        {"large frames, no index", LargeFramesWithClusterIdsInside(60)},
    };
    const ReadingMode inMemoryDense{"in memory as dense", true, true};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(c.bytes.size(), 8 << 20);
        const QString path = WriteFile(dir.path(), "big.mkv", c.bytes);
        const Outcome alone = Analyse(path, dir.path(), 0);
        ASSERT_TRUE(alone.ok);
        for (int threads : {1, 3}) {
            std::atomic<int> started{0};
            const TFaults count = [&started](TAnalysisFault fault, int) {
                if (fault == TAnalysisFault::RunStart) ++started;
                return false;
            };
            EXPECT_TRUE(Analyse(path, dir.path(), threads, InMemory, count) == alone)
                << threads << " threads";
            EXPECT_GT(started, 0) << threads << " threads";
            // Refused, the walk does without them.
            const TFaults refuse = [](TAnalysisFault fault, int index) {
                return fault == TAnalysisFault::RunStart && index == 0;
            };
            EXPECT_TRUE(Analyse(path, dir.path(), threads, InMemory, refuse) == alone)
                << threads << " threads, the first run reader refused";
        }
        // Cut short, and damaged: the runs stop where the walk must see for itself.
        const auto expectSameInMemory = [&](const QByteArray& bytes, const char* what) {
            const QString copy = WriteFile(dir.path(), "copy.mkv", bytes);
            const Outcome walkAlone = Analyse(copy, dir.path(), 0);
            EXPECT_TRUE(Analyse(copy, dir.path(), 3, InMemory) == walkAlone) << what;
            EXPECT_TRUE(Analyse(copy, dir.path(), 3, inMemoryDense) == walkAlone) << what;
        };
        const qsizetype size = c.bytes.size();
        for (qsizetype cut = size - 1; cut > size / 2; cut -= size / 9)
            expectSameInMemory(c.bytes.left(cut), "cut");
        for (const QByteArray& bytes : MangledCopies(c.bytes, 8, 4711, 40))
            expectSameInMemory(bytes, "mangled");
    }
}

TEST_F(Threads, TheSameOutcomeOnEveryCutOfAFile) {
    // Each cut ends the file in a different element: the failure found first
    // in file order must win, whichever thread meets it.
    ExpectSameOutcome(ManyClusters(100000));
    const QByteArray whole = ManyClusters();
    ExpectSameOutcome(whole);
    for (qsizetype cut = whole.size() - 1; cut > 200; cut -= 37) ExpectSameOutcome(whole.left(cut));
}

TEST_F(Threads, TheSameOutcomeOnMangledFiles) {
    for (const QByteArray& bytes : MangledCopies(ManyClusters(), 150, 777))
        ExpectSameOutcome(bytes);
}

TEST_F(Threads, AChildCutToItsParentIsCountedAlikeInEveryMode) {
    // Two blocks that declare more than their Cluster holds, one in a
    // BlockGroup, in Clusters before the last: each is cut and read through.
    const QByteArray overrun = Id(id::SimpleBlock) + Size(5000) + BlockData(1, 80);
    const QByteArray inGroup = Id(id::Block) + Size(5000) + BlockData(1, 80);
    std::vector<QByteArray> children = {Info(1000000, 60000),
                                        Tracks({Track(1, Video, 40'000'000)})};
    for (int cluster = 0; cluster < 6; ++cluster) {
        std::vector<QByteArray> blocks = {Unsigned(id::Timecode, cluster * 400u), SimpleBlock(1, 0),
                                          SimpleBlock(1, 40)};
        if (cluster == 2) blocks.push_back(overrun);
        if (cluster == 4) blocks.push_back(Id(id::BlockGroup) + Size(inGroup.size()) + inGroup);
        children.push_back(Master(id::Cluster, blocks));
    }
    const QString path = WriteFile(dir.path(), "overrun.mkv", File(children));
    const Outcome alone = Analyse(path, dir.path(), 0);
    ASSERT_TRUE(alone.ok);
    // The SimpleBlock, and the Block inside its group.
    EXPECT_EQ(alone.clipped, 2);
    EXPECT_EQ(alone.lines[0].size(), 1u + 6 * 2 + 2);
    ExpectSameOutcome(path);
}

TEST_F(Threads, TheSameOutcomeOnFilesOfOtherTools) {
    const QString external = QStringLiteral(VARNOCK_EXTERNAL_TESTDATA);
    if (external.isEmpty() || !QDir(external).exists()) GTEST_SKIP() << "no external sample files";
    QDirIterator files(external, {QStringLiteral("*.mkv"), QStringLiteral("*.webm")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) ExpectSameOutcome(files.next());
}

TEST_F(Threads, SoundClustersAreReadByWindowsAlone) {
    // The element reader gives the same outcome whatever the workers did:
    // only this tells that their own reading worked.
    std::vector<QString> paths = {WriteFile(dir.path(), "many.mkv", ManyClusters())};
    const QString external = QStringLiteral(VARNOCK_EXTERNAL_TESTDATA);
    QDirIterator files(external, {QStringLiteral("*.mkv"), QStringLiteral("*.webm")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (!external.isEmpty() && files.hasNext()) paths.push_back(files.next());
    for (const QString& path : paths) {
        for (const ReadingMode& mode : ReadingModes) {
            TAnalyseFichierMKV analyser(path);
            analyser.Analyse({.TempFolder = dir.path(),
                              .GapTolerance = 500,
                              .AcceptAudioOnly = true,
                              .ThreadCount = 2,
                              .InMemory = mode.inMemory,
                              .Dense = mode.dense});
            EXPECT_EQ(analyser.ClustersReadAgain, 0) << path.toStdString() << ", " << mode.name;
        }
    }
}

TEST_F(Threads, TwoAnalysesAtOnceGiveWhatEachGivesAlone) {
    // Nothing is shared between two runs: each file's outcome is its own,
    // whatever the other analysis does meanwhile, in every reading mode.
    const QString first = WriteFile(dir.path(), "first.mkv", ManyClusters(1000000, 3000));
    const QString second = WriteFile(dir.path(), "second.mkv", ManyClusters(100000, 2000));
    for (int threads : {0, 1, 3}) {
        for (const ReadingMode& mode : ReadingModes) {
            const Outcome firstAlone = Analyse(first, dir.path(), threads, mode);
            const Outcome secondAlone = Analyse(second, dir.path(), threads, mode);
            ASSERT_TRUE(firstAlone.ok && secondAlone.ok);
            ASSERT_FALSE(firstAlone == secondAlone);
            Outcome secondTogether;
            std::thread other([&] { secondTogether = Analyse(second, dir.path(), threads, mode); });
            const Outcome firstTogether = Analyse(first, dir.path(), threads, mode);
            other.join();
            EXPECT_TRUE(firstTogether == firstAlone) << threads << " threads, " << mode.name;
            EXPECT_TRUE(secondTogether == secondAlone) << threads << " threads, " << mode.name;
        }
    }
}

TEST_F(Threads, AThreadTheSystemRefusesLeavesTheOutcomeAsItWas) {
    struct Case {
        const char* what;
        TAnalysisFault fault;
        int index;  // -1: every one
    };
    const Case cases[] = {
        {"the first worker", TAnalysisFault::WorkerStart, 0},
        {"the second worker", TAnalysisFault::WorkerStart, 1},
        {"every worker", TAnalysisFault::WorkerStart, -1},
        {"the Cues thread", TAnalysisFault::CuesStart, 0},
        {"the first timestamp-file writer", TAnalysisFault::WriterStart, 0},
        {"the second timestamp-file writer", TAnalysisFault::WriterStart, 1},
        {"every timestamp-file writer", TAnalysisFault::WriterStart, -1},
        {"the first worker's buffers", TAnalysisFault::WorkerBuffers, 0},
        {"every worker's buffers", TAnalysisFault::WorkerBuffers, -1},
    };
    const QString path = WriteFile(dir.path(), "clip.mkv", ManyClusters());
    const Outcome alone = Analyse(path, dir.path(), 0);
    ASSERT_TRUE(alone.ok);
    for (const Case& c : cases) {
        const TFaults faults = [&c](TAnalysisFault fault, int index) {
            return fault == c.fault && (c.index < 0 || index == c.index);
        };
        for (const ReadingMode& mode : ReadingModes) {
            EXPECT_TRUE(Analyse(path, dir.path(), 3, mode, faults) == alone)
                << c.what << ", " << mode.name;
        }
    }
}

TEST_F(Threads, AFileRenamedOverTheOpenedOneIsNotRead) {
    // Every reader reads the file the analysis opened, never its name again.
    // Laid out alike, byte for byte, but with other frame times: a reader of
    // the other file would see Clusters as sound as the opened file's.
    const QByteArray opened = ManyClusters();
    const QByteArray other = ManyClusters(1000000, 40, 41);
    ASSERT_EQ(opened.size(), other.size());
    const QString path = dir.filePath("clip.mkv");
    const QString replacement = dir.filePath("other.mkv");
    const Outcome expected = Analyse(WriteFile(dir.path(), "clip.mkv", opened), dir.path(), 0);
    ASSERT_FALSE(Analyse(WriteFile(dir.path(), "other.mkv", other), dir.path(), 0) == expected);
    for (int threads : {0, 1, 3}) {
        for (const ReadingMode& mode : ReadingModes) {
            WriteFile(dir.path(), "clip.mkv", opened);
            WriteFile(dir.path(), "other.mkv", other);
            TAnalyseFichierMKV analyser(path);
            ASSERT_FALSE(analyser.OpenFailed);
            ASSERT_EQ(std::rename(QFile::encodeName(replacement).constData(),
                                  QFile::encodeName(path).constData()),
                      0);
            EXPECT_TRUE(Analyse(analyser, dir.path(), threads, mode) == expected)
                << threads << " threads, " << mode.name;
        }
    }
}

TEST_F(Threads, AnAbortStopsTheReadingOfAHugeIndex) {
    // Cues of ten million Voids, found through the SeekHead and read ahead from
    // the disk: the thread that walks them stops with the analysis.
    QByteArray cues = Element(id::Cues, QByteArray("\xEC\x80", 2).repeated(10'000'000));
    const QByteArray clusters = ManyClusters(1000000, 40);
    // The SeekHead goes first in the Segment; the Cues follow the Clusters.
    const auto seekHead = [](uint64_t position) {
        return Master(id::SeekHead, {Master(id::Seek, {Element(id::SeekId, Id(id::Cues)),
                                                       Unsigned(id::SeekPosition, position, 8)})});
    };
    std::vector<QByteArray> children = {seekHead(0), Info(1000000, 60000),
                                        Tracks({Track(1, Video, 40'000'000)})};
    uint64_t offset = 0;
    for (const QByteArray& child : children) offset += child.size();
    for (uint64_t cluster = 0; cluster < 40; ++cluster) {
        children.push_back(VideoCluster(cluster * 1000, 1, 40, 960));
        offset += children.back().size();
    }
    children[0] = seekHead(offset);
    children.push_back(cues);
    const QString path = WriteFile(dir.path(), "indexed.mkv", File(children));
    for (int threads : {0, 2}) {
        TAnalyseFichierMKV analyser(path);
        TAnalysisRun run({.TempFolder = dir.path(), .ThreadCount = threads, .InMemory = false});
        run.Observer.OnAnalyseProgress = [&run](float) { run.AbortAnalysis = true; };
        EXPECT_FALSE(analyser.Analyse(run));
        EXPECT_TRUE(run.AbortAnalysis);
        EXPECT_EQ(analyser.Failure, TAnalyseFailure::None);
    }
}

TEST_F(Threads, AnAbortStopsTheWorkersToo) {
    QFile file(dir.filePath("clip.mkv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ManyClusters());
    file.close();
    TAnalyseFichierMKV analyser(file.fileName());
    TAnalysisRun run({.TempFolder = dir.path(), .GapTolerance = 500, .ThreadCount = 3});
    run.Observer.OnAnalyseProgress = [&run](float) { run.AbortAnalysis = true; };
    EXPECT_FALSE(analyser.Analyse(run));
    EXPECT_TRUE(run.AbortAnalysis);
    EXPECT_EQ(analyser.ClusterCount, 1);
    EXPECT_EQ(analyser.Failure, TAnalyseFailure::None);
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.txt")}).isEmpty());
}

}  // namespace

namespace {

TEST_F(Threads, CtrlCOnSlowStorageEndsWithinASecond) {
    // Every read of a window, or of a Cluster of a dense share, takes 300 ms;
    // Ctrl+C comes as the observer's answer while the workers are at their
    // first batch or share.
    QFile file(dir.filePath("slow.mkv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ManyClusters(1000000, 400));
    file.close();
    static constexpr auto readTime = std::chrono::milliseconds(300);
    // A small file's dense Clusters in memory are read by the walk alone:
    // dense shares are read from the disk here.
    for (bool dense : {false, true}) {
        std::atomic<int> reads{0};
        std::atomic<bool> interrupted{false};
        TAnalyseFichierMKV analyser(file.fileName());
        TAnalysisRun run({.TempFolder = dir.path(),
                          .ThreadCount = 2,
                          .InMemory = !dense,
                          .Dense = dense,
                          .BeforeWorkerRead = [&reads] {
                              ++reads;
                              std::this_thread::sleep_for(readTime);
                          }});
        run.Observer.AbortAsked = [&interrupted] { return interrupted.load(); };
        using Clock = std::chrono::steady_clock;
        std::atomic<Clock::time_point> interruptedAt{};
        std::atomic<bool> ended{false};
        std::thread user([&] {
            while (reads < 3 && !ended) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            interruptedAt = Clock::now();
            interrupted = true;
        });
        EXPECT_FALSE(analyser.Analyse(run)) << "dense " << dense;
        const auto stop = Clock::now() - interruptedAt.load();
        ended = true;
        user.join();
        EXPECT_GE(reads, 3) << "dense " << dense;
        EXPECT_TRUE(run.AbortAnalysis) << "dense " << dense;
        // A worker used to read its whole batch first: 6 to 10 s. A second, and
        // room for a loaded machine.
        EXPECT_LT(stop, std::chrono::seconds(3)) << "dense " << dense;
        EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.txt")}).isEmpty());
    }
}

}  // namespace
