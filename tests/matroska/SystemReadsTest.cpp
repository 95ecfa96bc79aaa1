// Batched reads give what one read each gives: the bytes, a short count at the
// end of the file, nothing past it, and an error for a handle that is not open.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <span>
#include <vector>

#include "EbmlWriter.h"
#include "SystemReads.h"

namespace {

// Starts the reads and waits until every one is done.
void ReadAll(TBatchReads& Reads, std::span<TBatchRead> Batch) {
    std::vector<TBatchRead*> started;
    for (TBatchRead& read : Batch) started.push_back(&read);
    Reads.Start(started);
    std::vector<TBatchRead*> done;
    for (size_t left = started.size(); left > 0; left -= done.size()) Reads.Wait(done);
}

TEST(BatchReads, ReadEveryPlaceInOneBatchOrOneByOne) {
    QTemporaryDir dir;
    QByteArray bytes(100'000, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 256);
    QFile file(WriteFile(dir.path(), "data.bin", bytes));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));

    struct Case {
        qint64 offset;
        qint64 expected;
    };
    const std::array<Case, 5> cases{
        {{0, 4096}, {5'000, 4096}, {99'990, 10}, {100'000, 0}, {250'000, 0}}};
    for (bool batch : {true, false}) {
        // Room for three in flight: the other two are read at once.
        TBatchReads reads(file.handle(), 3, batch);
        std::array<std::array<uint8_t, 4096>, cases.size()> buffers{};
        std::array<TBatchRead, cases.size()> batchReads{};
        for (size_t i = 0; i < cases.size(); ++i)
            batchReads[i] = {cases[i].offset, buffers[i].data(), 4096, 0};
        for (int round = 0; round < 3; ++round) {  // the ring is used again and again
            ReadAll(reads, batchReads);
            for (size_t i = 0; i < cases.size(); ++i) {
                ASSERT_EQ(batchReads[i].Result, cases[i].expected)
                    << "batch " << batch << ", read " << i;
                EXPECT_EQ(
                    QByteArray(reinterpret_cast<const char*>(buffers[i].data()), cases[i].expected),
                    bytes.mid(cases[i].offset, cases[i].expected));
            }
        }

        TBatchReads closed(-1, 8, batch);
        TBatchRead read{0, buffers[0].data(), 16, 0};
        ReadAll(closed, {&read, 1});
        EXPECT_EQ(read.Result, -1);
    }
}

}  // namespace
