// A Cluster read window by window records what the element reader records,
// whatever the windows' size; what it cannot read the same, it leaves to the
// element reader.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ClusterScan.h"
#include "EbmlWriter.h"

namespace {

using namespace ebml;
using namespace ebml::mkv;

// Bytes before the Cluster content: its positions are not the window's.
constexpr qint64 ContentStart = 7;

// A Cluster's children: frames too big for a window, laced sound, a block
// before the timestamp and a second timestamp, block groups with other
// children, and elements the reader skips.
QByteArray ClusterContent() {
    QByteArray content = SimpleBlock(1, -40, KeyFrame, 0, 100);
    content += Unsigned(id::Timecode, 123456);
    for (int frame = 0; frame < 6; ++frame) {
        content += SimpleBlock(1, static_cast<int16_t>(frame * 40), KeyFrame, 0, 300 + frame * 50);
        content += SimpleBlock(2, static_cast<int16_t>(frame * 40), XiphLacing, 3, 9);
        content += SimpleBlock(3, static_cast<int16_t>(frame * 40 + 1), EbmlLacing, 2, 5);
    }
    content += Master(id::BlockGroup, {Element(id::Block, BlockData(1, 240, 0, 0, 200)),
                                       Unsigned(id::BlockDuration, 40),
                                       Element(id::SimpleBlock, BlockData(1, 999))});
    content += Element(id::Void, QByteArray(90, '\0'));
    content += Element(id::Block, BlockData(1, 777));  // outside a group: skipped
    content += Unsigned(id::Timecode, 123800, 8);
    content += Master(id::BlockGroup, {Unsigned(id::BlockDuration, 40),
                                       Element(id::Block, BlockData(2, 5, 0, 0, 1))});
    return content;
}

class ClusterScanTest : public ::testing::Test {
protected:
    // What the element reader records for content of declared Size.
    TClusterContent ReadWhole(const QByteArray& content, uint64_t size) {
        const QString path =
            WriteFile(dir.path(), "cluster.mkv", QByteArray(ContentStart, 'x') + content);
        BufferedFile file;
        EXPECT_TRUE(file.open(path));
        TElementReader reader(file);
        TClusterContent read;
        ReadClusterContent(reader, ContentStart, size, read);
        return read;
    }

    // The scan, given windows of WindowSize bytes cut from the content.
    static TClusterScan::TStep Scan(const QByteArray& content, uint64_t size, qint64 windowSize,
                                    TClusterContent& read,
                                    const std::atomic<bool>& abort = NeverAborted) {
        TClusterScan scan(ContentStart, size, read, abort);
        for (;;) {
            const qint64 offset = scan.WindowStart() - ContentStart;
            const QByteArray window = content.mid(offset, windowSize);
            const auto step =
                scan.Take(reinterpret_cast<const uint8_t*>(window.constData()), window.size());
            if (step != TClusterScan::TStep::NeedWindow) return step;
        }
    }

    // Every window size gives the reader's events, or leaves the Cluster to it.
    void ExpectReadAsTheReaderDoes(const QByteArray& content, uint64_t size, bool mustScan) {
        const TClusterContent whole = ReadWhole(content, size);
        for (qint64 windowSize : {TClusterScan::MaxElementHead, qint64{25}, qint64{37}, qint64{64},
                                  qint64{333}, qint64{4096}}) {
            TClusterContent scanned;
            const auto step = Scan(content, size, windowSize, scanned);
            if (step == TClusterScan::TStep::Unusual && !mustScan) continue;
            ASSERT_EQ(step, TClusterScan::TStep::Done) << "window " << windowSize;
            EXPECT_TRUE(whole.Read) << "window " << windowSize;
            EXPECT_TRUE(scanned.Read);
            EXPECT_TRUE(scanned.Events == whole.Events) << "window " << windowSize;
            EXPECT_EQ(scanned.ClippedChildren, whole.ClippedChildren) << "window " << windowSize;
        }
    }

    QTemporaryDir dir;
};

TEST_F(ClusterScanTest, RecordsWhatTheReaderRecords) {
    const QByteArray content = ClusterContent();
    ExpectReadAsTheReaderDoes(content, content.size(), true);
    EXPECT_EQ(ReadWhole(content, content.size()).Events.size(), 23u);
    ExpectReadAsTheReaderDoes(content, 0, true);
    // A declared size shorter than the content ends the Cluster inside an element.
    for (qsizetype size = content.size() - 1; size > 0; size -= 3)
        ExpectReadAsTheReaderDoes(content, size, false);
}

TEST_F(ClusterScanTest, CutOrDamagedContentIsReadAsTheReaderReadsIt) {
    const QByteArray content = ClusterContent();
    // Cut files: the declared size goes on past the end.
    for (qsizetype cut = content.size() - 1; cut > 0; cut -= 5)
        ExpectReadAsTheReaderDoes(content.left(cut), content.size(), false);
    for (const QByteArray& bytes : MangledCopies(content, 300, 4242, 3))
        ExpectReadAsTheReaderDoes(bytes, bytes.size(), false);
}

TEST_F(ClusterScanTest, AnAbortIsLeftToTheReader) {
    const QByteArray content = ClusterContent();
    const std::atomic<bool> aborted{true};
    TClusterContent scanned;
    EXPECT_EQ(Scan(content, content.size(), 4096, scanned, aborted), TClusterScan::TStep::Unusual);
}

}  // namespace
