#pragma once
// Reads of many places in one file, in flight together: through io_uring where
// the kernel offers it (one system call starts or collects many reads), one
// pread each otherwise. Reading a Cluster's headers costs one small read per
// frame; in memory the system call is most of that cost, and from the disk
// the wait, which many reads in flight share.

#include <QtGlobal>
#include <cstdint>
#include <span>
#include <vector>

struct TBatchRead {
    qint64 Offset = 0;
    uint8_t* Buffer = nullptr;
    uint32_t Length = 0;
    qint64 Result = 0;  // bytes read, 0 at the end of the file, -1 on an error
};

class TBatchReads {
public:
    // Up to Capacity reads in flight from the open file Handle; one by one
    // when not Batch.
    TBatchReads(int Handle, unsigned Capacity, bool Batch = true);
    // Waits for the reads in flight: their buffers are written until they are done.
    ~TBatchReads();
    TBatchReads(const TBatchReads&) = delete;
    TBatchReads& operator=(const TBatchReads&) = delete;

    // Starts the reads; those beyond Capacity in flight are done at once, one
    // by one. Each stays in place until Wait gives it back done.
    void Start(std::span<TBatchRead* const> Reads);
    // Waits until a read is done, unless none is in flight; answers every read done since the last
    // call.
    void Wait(std::vector<TBatchRead*>& Done);

private:
    struct TRing;
    // Hands the queued reads to the kernel; with Wait, waits for one to be done.
    void Enter(bool Wait);
    // After a failure of the ring: what it was not given is read one by one,
    // and it goes once nothing it was given is in flight.
    void GiveUpRing();
    void Harvest();
    static void ReadOne(int Handle, TBatchRead& Read);

    int FHandle;
    unsigned FCapacity;
    TRing* FRing = nullptr;
    bool FRingFailed = false;
    unsigned FUnsubmitted = 0;
    unsigned FInFlight = 0;
    std::vector<TBatchRead*> FDone;
};
