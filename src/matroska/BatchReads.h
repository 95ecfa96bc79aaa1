#pragma once
// Reads of many places in one file, done together: through one io_uring
// system call per batch where the kernel offers it, one pread each otherwise.
// Reading a Cluster's headers costs one small read per frame, and on a virtual
// machine the system call, not the copy, is most of that cost.

#include <QtGlobal>
#include <cstdint>
#include <span>

struct TBatchRead {
    qint64 Offset = 0;
    uint8_t* Buffer = nullptr;
    uint32_t Length = 0;
    qint64 Result = 0;  // bytes read, 0 at the end of the file, -1 on an error
};

class TBatchReads {
public:
    // Batches of up to Capacity reads from the open file Handle; one by one
    // when not Batch.
    TBatchReads(int Handle, unsigned Capacity, bool Batch = true);
    ~TBatchReads();
    TBatchReads(const TBatchReads&) = delete;
    TBatchReads& operator=(const TBatchReads&) = delete;

    // False where the reads go one by one.
    bool Batched() const { return FRing != nullptr; }
    unsigned Capacity() const { return FCapacity; }
    // Does every read of Reads (at most Capacity) before it answers.
    void ReadAll(std::span<TBatchRead> Reads);

private:
    struct TRing;
    // False when the ring failed and has been given up: the reads left are done one by one.
    bool ReadThroughRing(std::span<TBatchRead> Reads);
    static void ReadOne(int Handle, TBatchRead& Read);

    int FHandle;
    unsigned FCapacity;
    TRing* FRing = nullptr;
};
