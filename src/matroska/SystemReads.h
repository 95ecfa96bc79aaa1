#pragma once
// Every system-specific file call of the analysis, each with its plain
// fallback beside it: reads at a place, a second handle past the system's
// cache, whether the system holds a place in memory, read-ahead hints, fresh
// memory mapped at once, and many reads in flight together. On Linux they use
// O_DIRECT, preadv2, posix_fadvise, madvise and io_uring; elsewhere, or where
// the kernel refuses, they fall back to plain reads and do nothing more.

#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace SystemReads {

// Up to Length bytes of the open file Handle at Position; the count read, 0 at
// the end of the file, -1 on an error.
qint64 ReadAt(int Handle, void* Buffer, qint64 Length, qint64 Position);

// A reading handle on the regular file Name; -1 with errno set when it cannot
// be opened, and with EINVAL for anything else (a FIFO, a socket, a device, a
// folder), told at once without waiting for a writer. Closed with Close.
int OpenRegularFile(const char* Name);

// A handle of its own on the very file Handle is open on, never opened by name
// again: a file renamed over it meanwhile is not read. With Direct its reads go
// past the system's cache and must start, end and land on the device's blocks
// (4 KB serves every device in use). -1 where that cannot be. Closed with Close.
int Reopen(int Handle, bool Direct);
void Close(int Handle);

enum class TCached { Yes, No, CannotTell };
// Whether the byte at Position would be read from memory, answered at once.
TCached IsCached(int Handle, qint64 Position);

// Asks the system to read Length bytes at Position ahead, and goes on.
void ReadAhead(int Handle, qint64 Position, qint64 Length);

// Maps the pages of fresh memory between Start and End in one call, where
// writing them would fault once per page; small spans are left to fault.
void PrepareForWriting(void* Start, void* End);

}  // namespace SystemReads

// Handles of each worker's own on one file, closed with it: threads reading
// through one shared handle contend for it in the kernel. Whoever reads
// through them is stopped before they close.
class TWorkerHandles {
public:
    TWorkerHandles(int FileHandle, int Count) : FFileHandle(FileHandle) {
        FHandles.reserve(static_cast<size_t>(std::max(Count, 0)));
    }
    ~TWorkerHandles() {
        for (int handle : FHandles) SystemReads::Close(handle);
    }
    TWorkerHandles(const TWorkerHandles&) = delete;
    TWorkerHandles& operator=(const TWorkerHandles&) = delete;

    // One more, reopened from the file; -1 when the system refuses it.
    int Add() {
        const int handle = SystemReads::Reopen(FFileHandle, false);
        if (handle >= 0) FHandles.push_back(handle);
        return handle;
    }

private:
    int FFileHandle;
    std::vector<int> FHandles;
};

// Reads of many places in one file, in flight together: through io_uring where
// the kernel offers it (one system call starts or collects many reads), one
// pread each otherwise. Reading a Cluster's headers costs one small read per
// frame; in memory the system call is most of that cost, and from the disk
// the wait, which many reads in flight share.
struct TBatchRead {
    qint64 Offset = 0;
    uint8_t* Buffer = nullptr;
    uint32_t Length = 0;
    qint64 Result = 0;  // bytes read, 0 at the end of the file, -1 on an error
    int Handle = -1;    // another open file to read it from; -1: the batch's own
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
    // Once Stop is set, the reads done one by one are not made: each is given
    // back done, with Result -1. On slow storage a batch of them takes seconds.
    void StopWhen(const std::atomic<bool>& Stop) { FStop = &Stop; }
    // Runs before each read done one by one (tests make storage slow with it).
    std::function<void()> BeforeEachRead;

private:
    struct TRing;
    // Hands the queued reads to the kernel; with Wait, waits for one to be done.
    void Enter(bool Wait);
    // After a failure of the ring: what it was not given is read one by one,
    // and it goes once nothing it was given is in flight.
    void GiveUpRing();
    // Takes the completions there are; answers how many.
    unsigned Harvest();
    void ReadOne(TBatchRead& Read) const;

    int FHandle;
    unsigned FCapacity;
    TRing* FRing = nullptr;
    bool FRingFailed = false;
    unsigned FUnsubmitted = 0;
    unsigned FInFlight = 0;
    std::vector<TBatchRead*> FDone;
    const std::atomic<bool>* FStop = nullptr;
};
