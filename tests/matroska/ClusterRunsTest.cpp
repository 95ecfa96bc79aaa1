// Runs read ahead of the walk: an element is given only where the walk
// arrives at it, whatever a run that started in the wrong place read.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "BufferedFile.h"
#include "ClusterRuns.h"
#include "EbmlWriter.h"

namespace {

using namespace ebml;
using namespace ebml::mkv;

TEST(ClusterRuns, AnElementIsGivenOnlyWhereTheWalkArrivesAtIt) {
    // A Void whose content holds, 10 bytes in, what reads as a Void running
    // into the Cluster after it, up to its first block: a run started there
    // reads the Cluster's blocks as elements of the Segment, out of step
    // with the walk.
    QByteArray voidContent(20, '\0');
    voidContent[10] = static_cast<char>(0xEC);
    voidContent[11] = static_cast<char>(0x91);  // 17 bytes: to the first block
    const QByteArray padding = Element(id::Void, voidContent);
    const QByteArray cluster =
        Master(id::Cluster, {Unsigned(id::Timecode, 1000), SimpleBlock(1, 0), SimpleBlock(1, 40)});
    const QByteArray bytes = padding + cluster + Element(id::Void, QByteArray(8, '\0'));
    QTemporaryDir dir;
    const QString path = WriteFile(dir.path(), "runs.bin", bytes);
    BufferedFile file;
    ASSERT_TRUE(file.open(path));
    TAnalysisRun run({.ThreadCount = 2});
    const qint64 inside = 2 + 10;
    TClusterRuns runs(file.handle(), {0, inside}, bytes.size(), run);
    ASSERT_TRUE(runs.Usable());

    const TRunElement* first = runs.At(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Header.Id, IdVoid);
    EXPECT_FALSE(first->Cluster);
    // The walk arrives at the Cluster, inside the second run's first element:
    // what that run read after it is out of step.
    EXPECT_EQ(runs.At(padding.size()), nullptr);
}

TEST(ClusterRuns, AClusterComesWithItsEventsAndTheLastIsLeftToTheWalk) {
    const QByteArray first =
        Master(id::Cluster, {Unsigned(id::Timecode, 1000), SimpleBlock(1, 0), SimpleBlock(1, 40)});
    const QByteArray second =
        Master(id::Cluster, {Unsigned(id::Timecode, 2000), SimpleBlock(1, 0)});
    const QByteArray bytes = first + second;
    QTemporaryDir dir;
    const QString path = WriteFile(dir.path(), "runs.bin", bytes);
    BufferedFile file;
    ASSERT_TRUE(file.open(path));
    TAnalysisRun run({.ThreadCount = 1});
    TClusterRuns runs(file.handle(), {0}, bytes.size(), run);
    ASSERT_TRUE(runs.Usable());
    const TRunElement* cluster = runs.At(0);
    ASSERT_NE(cluster, nullptr);
    EXPECT_TRUE(cluster->Cluster);
    EXPECT_TRUE(cluster->Content.Read);
    ASSERT_EQ(cluster->Content.Events.size(), 3u);
    EXPECT_EQ(cluster->Content.Events[0].Value, 1000u);
    // The file may stop inside its last element: the walk reads that itself.
    EXPECT_EQ(runs.At(first.size()), nullptr);
}

}  // namespace
