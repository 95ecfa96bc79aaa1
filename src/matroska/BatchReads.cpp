/*
 * Fills the buffers of a group of reads from one file handle and returns when each has its Result.
 * ReadAll marks the reads as pending and offers them to ReadThroughRing, which queues them in the
 * shared ring, enters the kernel and harvests completions until all are done. Whatever is still
 * pending after that goes through ReadOne. FRing decides the path: it is null when batching is off
 * or the ring could not be opened, and it becomes null for good once the ring fails.
 */
#include "BatchReads.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <linux/io_uring.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#endif

#if defined(Q_OS_LINUX) && defined(__NR_io_uring_setup) && defined(__NR_io_uring_enter)
// The ring is driven by raw system calls, so both call numbers must be known when building.
// Otherwise TRing is empty, FRing stays null and the reads go to ReadOne.
#define VARNOCK_IO_URING 1

namespace {
// One mapping of the ring's shared memory, given back on destruction.
struct TMapping {
    void* Address = MAP_FAILED;
    size_t Length = 0;

    // A failed mmap gives MAP_FAILED, not null, and the destructor tests for the same value.
    bool Map(int Fd, size_t Size, off_t Offset) {
        Length = Size;
        Address = ::mmap(nullptr, Size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, Fd, Offset);
        return Address != MAP_FAILED;
    }
    // Offset counts bytes from the start of the mapping, whatever T is, and is not checked against
    // Length.
    template <typename T>
    T* At(uint32_t Offset) const {
        return reinterpret_cast<T*>(static_cast<char*>(Address) + Offset);
    }
    ~TMapping() {
        if (Address != MAP_FAILED) ::munmap(Address, Length);
    }
};

// Answers how many entries the kernel took, or -1 with errno set. IORING_ENTER_GETEVENTS is what
// makes the call wait for MinComplete completions.
int Enter(int Fd, unsigned ToSubmit, unsigned MinComplete) {
    return static_cast<int>(::syscall(__NR_io_uring_enter, Fd, ToSubmit, MinComplete,
                                      IORING_ENTER_GETEVENTS, nullptr, 0));
}
}  // namespace

struct TBatchReads::TRing {
    int Fd = -1;
    TMapping Rings;
    TMapping Entries;
    unsigned* SqTail = nullptr;
    unsigned SqMask = 0;
    unsigned* SqArray = nullptr;
    io_uring_sqe* Sqes = nullptr;
    unsigned* CqHead = nullptr;
    unsigned* CqTail = nullptr;
    unsigned CqMask = 0;
    io_uring_cqe* Cqes = nullptr;

    // On failure the object is left half open; its destructor and those of the mappings release
    // what was obtained. The kernel rounds Capacity up to a power of two, which is why indices can
    // be masked: 100 gives 128 entries and the mask 127.
    bool Open(unsigned Capacity) {
        io_uring_params params{};
        Fd = static_cast<int>(::syscall(__NR_io_uring_setup, Capacity, &params));
        // Kernels before 5.4 map the two rings apart: those read one by one.
        if (Fd < 0 || !(params.features & IORING_FEAT_SINGLE_MMAP)) return false;
        const size_t sqSize = params.sq_off.array + params.sq_entries * sizeof(unsigned);
        const size_t cqSize = params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe);
        // Both rings share one mapping, so it has to reach the end of the longer one.
        if (!Rings.Map(Fd, std::max(sqSize, cqSize), IORING_OFF_SQ_RING) ||
            !Entries.Map(Fd, params.sq_entries * sizeof(io_uring_sqe), IORING_OFF_SQES)) {
            return false;
        }
        SqTail = Rings.At<unsigned>(params.sq_off.tail);
        SqMask = *Rings.At<unsigned>(params.sq_off.ring_mask);
        SqArray = Rings.At<unsigned>(params.sq_off.array);
        Sqes = Entries.At<io_uring_sqe>(0);
        CqHead = Rings.At<unsigned>(params.cq_off.head);
        CqTail = Rings.At<unsigned>(params.cq_off.tail);
        CqMask = *Rings.At<unsigned>(params.cq_off.ring_mask);
        Cqes = Rings.At<io_uring_cqe>(params.cq_off.cqes);
        return true;
    }
    ~TRing() {
        if (Fd >= 0) ::close(Fd);
    }

    // Reads must not outnumber the ring's entries; ReadAll ensures this by cutting them to
    // FCapacity.
    void Queue(std::span<TBatchRead> Reads, int Handle) {
        const unsigned tail = *SqTail;  // only this thread moves it
        for (unsigned i = 0; i < Reads.size(); ++i) {
            // The tail counts on without being reduced, and the mask finds the slot: with 8
            // entries and a tail of 14, three reads take the slots 6, 7 and 0.
            const unsigned index = (tail + i) & SqMask;
            io_uring_sqe& entry = Sqes[index];
            std::memset(&entry, 0, sizeof entry);
            entry.opcode = IORING_OP_READ;
            entry.fd = Handle;
            entry.addr = reinterpret_cast<uint64_t>(Reads[i].Buffer);
            entry.len = Reads[i].Length;
            entry.off = static_cast<uint64_t>(Reads[i].Offset);
            // Completions can arrive in any order; this index leads Harvest back to the read.
            entry.user_data = i;
            SqArray[index] = index;
        }
        // The release store makes the filled entries visible before the new tail.
        __atomic_store_n(SqTail, tail + static_cast<unsigned>(Reads.size()), __ATOMIC_RELEASE);
    }

    // Takes the completions there are; answers how many.
    unsigned Harvest(std::span<TBatchRead> Reads) {
        unsigned head = *CqHead;
        const unsigned tail = __atomic_load_n(CqTail, __ATOMIC_ACQUIRE);
        unsigned taken = 0;
        for (; head != tail; ++head, ++taken) {
            const io_uring_cqe& completion = Cqes[head & CqMask];
            // The kernel reports an error as a negative number, stored here as -1; a short count
            // is kept as it is.
            Reads[completion.user_data].Result = completion.res < 0 ? -1 : completion.res;
        }
        // Moved only after the results are copied, since the kernel may then reuse those slots.
        __atomic_store_n(CqHead, head, __ATOMIC_RELEASE);
        return taken;
    }
};
#else
struct TBatchReads::TRing {};
#endif

TBatchReads::TBatchReads(int Handle, unsigned Capacity, bool Batch)
    : FHandle(Handle), FCapacity(Capacity) {
#ifdef VARNOCK_IO_URING
    if (!Batch) return;
    // Where io_uring is missing or forbidden (old kernels, sandboxes), one pread each.
    auto ring = new TRing;
    if (ring->Open(Capacity))
        FRing = ring;
    else
        delete ring;
#else
    (void)Batch;
#endif
}

TBatchReads::~TBatchReads() { delete FRing; }

// Reads beyond FCapacity are left untouched, their Result included.
void TBatchReads::ReadAll(std::span<TBatchRead> Reads) {
    Reads = Reads.first(std::min<size_t>(Reads.size(), FCapacity));
    for (TBatchRead& read : Reads) read.Result = -2;  // not done yet
    if (FRing == nullptr || !ReadThroughRing(Reads)) {
        for (TBatchRead& read : Reads) {
            // Reads that the ring finished before it failed keep their results.
            if (read.Result == -2) ReadOne(FHandle, read);
        }
    }
}

bool TBatchReads::ReadThroughRing(std::span<TBatchRead> Reads) {
#ifdef VARNOCK_IO_URING
    FRing->Queue(Reads, FHandle);
    auto toSubmit = static_cast<unsigned>(Reads.size());
    unsigned inFlight = 0;
    unsigned done = 0;
    // With three reads, the first Enter may submit all three and Harvest take two; the next Enter
    // submits none and waits for the last. After an error with reads in flight the loop goes on,
    // because the kernel may still write into their buffers.
    while (done < Reads.size()) {
        const int entered = Enter(FRing->Fd, toSubmit, 1);
        if (entered >= 0) {
            toSubmit -= static_cast<unsigned>(entered);
            inFlight += static_cast<unsigned>(entered);
        } else if (errno != EINTR && inFlight == 0) {
            // Nothing of the kernel's still writes into the buffers: the ring
            // goes, with what it was not given, and the rest is read one by one.
            delete FRing;
            FRing = nullptr;
            return false;
        }
        const unsigned taken = FRing->Harvest(Reads);
        done += taken;
        inFlight -= taken;
    }
    return true;
#else
    (void)Reads;
    return false;
#endif
}

void TBatchReads::ReadOne(int Handle, TBatchRead& Read) {
#ifdef Q_OS_UNIX
    ssize_t got;
    // pread leaves the handle's own position alone; a signal before any data arrived just repeats
    // it.
    do got = ::pread(Handle, Read.Buffer, Read.Length, Read.Offset);
    while (got < 0 && errno == EINTR);
    Read.Result = got;
#else
    (void)Handle;
    Read.Result = -1;
#endif
}
