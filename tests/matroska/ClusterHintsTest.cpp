// The Cluster positions read from a file's Cues, through its SeekHead: exactly
// where the Clusters are in a sound file, and nothing outside the Segment, or
// nothing at all, when the index is damaged.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "ClusterHints.h"
#include "EbmlWriter.h"
#include "TestPrograms.h"
#include "uMatroska.h"

namespace {

using namespace ebml;
using namespace ebml::mkv;

// A file whose SeekHead points at Target (given at Position, or at the Cues)
// and whose Cues list its three Clusters, plus the Extra positions.
struct IndexedFile {
    QByteArray bytes;
    qint64 segmentStart = 0;
    std::vector<qint64> clusters;  // in the file
};

IndexedFile MakeIndexedFile(uint32_t target = id::Cues, int64_t position = -1,
                            std::vector<uint64_t> extra = {}) {
    std::vector<QByteArray> children = {SeekHead(target, 0), Info(),
                                        Tracks({Track(1, Video, 40'000'000)})};
    std::vector<uint64_t> relative;
    qint64 offset = 0;
    for (const QByteArray& child : children) offset += child.size();
    for (int cluster = 0; cluster < 3; ++cluster) {
        relative.push_back(static_cast<uint64_t>(offset));
        children.push_back(VideoCluster(static_cast<uint64_t>(cluster) * 1000, 1, 40, 960));
        offset += children.back().size();
    }
    children[0] = SeekHead(
        target, position >= 0 ? static_cast<uint64_t>(position) : static_cast<uint64_t>(offset));
    relative.insert(relative.end(), extra.begin(), extra.end());
    children.push_back(Cues(relative));
    IndexedFile file;
    file.bytes = File(children);
    qint64 segmentSize = 0;
    for (const QByteArray& child : children) segmentSize += child.size();
    file.segmentStart = file.bytes.size() - segmentSize;
    for (size_t i = 0; i < 3; ++i)
        file.clusters.push_back(file.segmentStart + static_cast<qint64>(relative[i]));
    return file;
}

std::vector<qint64> Positions(const QString& folder, const QByteArray& bytes, qint64 segmentStart) {
    const QString path = WriteFile(folder, "indexed.mkv", bytes);
    BufferedFile file;
    EXPECT_TRUE(file.open(path));
    TElementReader reader(file);
    return CueClusterPositions(reader, segmentStart, bytes.size());
}

TEST(ClusterHints, TheCuesGiveWhereTheClustersAre) {
    QTemporaryDir dir;
    const IndexedFile file = MakeIndexedFile();
    EXPECT_EQ(Positions(dir.path(), file.bytes, file.segmentStart), file.clusters);
    // A file cut inside its Cues gives the positions before the cut.
    const auto cut =
        Positions(dir.path(), file.bytes.left(file.bytes.size() - 20), file.segmentStart);
    EXPECT_EQ(cut, std::vector<qint64>(file.clusters.begin(), file.clusters.end() - 1));
}

TEST(ClusterHints, ADamagedIndexGivesNothingOutsideTheSegment) {
    QTemporaryDir dir;
    const IndexedFile sound = MakeIndexedFile();
    struct Case {
        const char* name;
        IndexedFile file;
        std::vector<qint64> expected;
    };
    const Case cases[] = {
        {"the SeekHead points past the end", MakeIndexedFile(id::Cues, 1'000'000), {}},
        {"the SeekHead points inside itself", MakeIndexedFile(id::Cues, 3), {}},
        {"the SeekHead names no Cues", MakeIndexedFile(id::Tags), {}},
        {"a Cue points past the Segment", MakeIndexedFile(id::Cues, -1, {1u << 30}),
         sound.clusters},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Positions(dir.path(), c.file.bytes, c.file.segmentStart), c.expected) << c.name;
    // No SeekHead at all.
    EXPECT_TRUE(Positions(dir.path(), File({Info(), Cues({0})}), Header().size() + 5).empty());
}

TEST(ClusterHints, EveryPositionOfARealFileHoldsACluster) {
    QTemporaryDir dir;
    const QString path = dir.filePath("sample.mkv");
    ASSERT_TRUE(MakeGapSample(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The Segment's data starts after its ID and an 8-byte size, as mkvmerge writes it.
    const qint64 segmentStart = bytes.indexOf(QByteArray::fromHex("18538067")) + 4 + 8;
    BufferedFile opened;
    ASSERT_TRUE(opened.open(path));
    TElementReader reader(opened);
    const std::vector<qint64> positions = CueClusterPositions(reader, segmentStart, bytes.size());
    ASSERT_FALSE(positions.empty());
    for (qint64 position : positions)
        EXPECT_EQ(bytes.mid(position, 4), Id(id::Cluster)) << position;
}

}  // namespace
