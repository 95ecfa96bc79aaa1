// The facts a player seeks by, as the analysis' walk of the Segment records
// them: an index, a length, sizes left unknown, a file that stops early.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "EbmlWriter.h"
#include "uMatroska.h"

namespace {

using namespace ebml;
using namespace ebml::mkv;

const QByteArray TwoTracks = Tracks({Track(1, Video, 40'000'000), Track(2, Audio, 21'333'333)});

QByteArray SomeClusters() {
    QByteArray clusters;
    for (uint64_t i = 0; i < 3; ++i) clusters += VideoCluster(i * 1000, 1, 40, 960);
    return clusters;
}

// Info, Tracks and Clusters after a SeekHead that names the Cues after them.
QByteArray IndexedFile() {
    const QByteArray info = Info(1000000, 3000);
    const qint64 seekHeadSize = SeekHead(id::Cues, 0).size();
    const QByteArray clusters = SomeClusters();
    const auto cuesAt =
        static_cast<uint64_t>(seekHeadSize + info.size() + TwoTracks.size() + clusters.size());
    return File({SeekHead(id::Cues, cuesAt), info, TwoTracks, clusters, Cues({0})});
}

// A Cluster whose size is left unknown, as a live writer leaves it.
QByteArray UnknownSizeCluster(uint64_t Timecode) {
    return Id(id::Cluster) + UnknownSize(8) + Unsigned(id::Timecode, Timecode) + SimpleBlock(1, 0) +
           SimpleBlock(1, 40);
}

TEST(SeekingFacts, TheWalkRecordsWhatAPlayerSeeksBy) {
    const QByteArray indexed = IndexedFile();
    const struct {
        const char* what;
        QByteArray bytes;
        TSeekingFacts facts;
    } cases[] = {
        {"an index the SeekHead names, a Duration",
         indexed,
         {.Cues = true, .Duration = true, .Readable = true}},
        {"Cues alone, no Duration",
         File({Info(1000000, 0, false), TwoTracks, SomeClusters(), Cues({0})}),
         {.Cues = true, .Readable = true}},
        {"a live recording",
         LiveFile({Info(1000000, 0, false), TwoTracks, SomeClusters()}),
         {.UnknownSizes = true, .Readable = true}},
        // Beyond a Cluster of unknown size nothing is stepped over: Cues there
        // are not found by the headers.
        {"Cues after a Cluster of unknown size",
         LiveFile({Info(1000000, 3000), TwoTracks, UnknownSizeCluster(0), Cues({0})}),
         {.Duration = true, .UnknownSizes = true, .Readable = true}},
        {"a file that stops inside its last Cluster",
         File({Info(1000000, 3000), TwoTracks, SomeClusters()}).chopped(5),
         {.Duration = true, .Readable = true, .CutOff = true}},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TAnalyseFichierMKV analyser(WriteFile(dir.path(), "clip.mkv", c.bytes));
        ASSERT_TRUE(analyser.Analyse(
            TAnalysisOptions{.TempFolder = dir.path(), .GapTolerance = 500, .ThreadCount = 0}));
        const TSeekingFacts& facts = analyser.Seeking();
        EXPECT_EQ(facts.Cues, c.facts.Cues);
        EXPECT_EQ(facts.Duration, c.facts.Duration);
        EXPECT_EQ(facts.UnknownSizes, c.facts.UnknownSizes);
        EXPECT_EQ(facts.CutOff, c.facts.CutOff);
        EXPECT_TRUE(facts.Readable);
    }
}

}  // namespace
