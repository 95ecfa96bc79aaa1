#include "SystemReads.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <linux/io_uring.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#endif

#include <string>

namespace SystemReads {

qint64 ReadAt(int Handle, void* Buffer, qint64 Length, qint64 Position) {
#ifdef Q_OS_UNIX
    ssize_t got;
    do got = ::pread(Handle, Buffer, static_cast<size_t>(Length), Position);
    while (got < 0 && errno == EINTR);
    return got;
#else
    (void)Handle;
    (void)Buffer;
    (void)Length;
    (void)Position;
    return -1;
#endif
}

int OpenRegularFile(const char* Name) {
    // Non-blocking: a FIFO's open would wait for a writer.
    const int handle = ::open(Name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (handle < 0) {
        // A socket cannot be opened at all: it is no regular file either.
        if (errno == ENXIO) errno = EINVAL;
        return -1;
    }
    struct stat status {};
    if (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(handle);
        errno = EINVAL;
        return -1;
    }
    ::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) & ~O_NONBLOCK);
    return handle;
}

int Reopen(int Handle, bool Direct) {
#if defined(Q_OS_LINUX) && defined(O_DIRECT)
    // The handle's own entry in /proc names the open file, whatever its name
    // now; what it opens is checked to be that file.
    const std::string entry = "/proc/self/fd/" + std::to_string(Handle);
    const int reopened = ::open(entry.c_str(), O_RDONLY | O_CLOEXEC | (Direct ? O_DIRECT : 0));
    if (reopened >= 0) {
        struct stat before {};
        struct stat after {};
        if (::fstat(Handle, &before) == 0 && ::fstat(reopened, &after) == 0 &&
            before.st_dev == after.st_dev && before.st_ino == after.st_ino)
            return reopened;
        ::close(reopened);
    }
#endif
#ifdef Q_OS_UNIX
    // The plain fallback: the same open file, shared.
    if (!Direct) return ::fcntl(Handle, F_DUPFD_CLOEXEC, 0);
#endif
    (void)Handle;
    (void)Direct;
    return -1;
}

void Close(int Handle) {
#ifdef Q_OS_UNIX
    if (Handle >= 0) ::close(Handle);
#else
    (void)Handle;
#endif
}

TCached IsCached(int Handle, qint64 Position) {
#if defined(Q_OS_LINUX) && defined(RWF_NOWAIT)
    uint8_t byte = 0;
    iovec vector{&byte, 1};
    // Answers at once, with EAGAIN when the byte would have to be read from the
    // disk; any other refusal (a file system without the flag) tells nothing.
    if (::preadv2(Handle, &vector, 1, Position, RWF_NOWAIT) >= 0) return TCached::Yes;
    return errno == EAGAIN ? TCached::No : TCached::CannotTell;
#else
    (void)Handle;
    (void)Position;
    return TCached::CannotTell;
#endif
}

void ReadAhead(int Handle, qint64 Position, qint64 Length) {
#if defined(Q_OS_UNIX) && defined(POSIX_FADV_WILLNEED)
    ::posix_fadvise(Handle, Position, Length, POSIX_FADV_WILLNEED);
#else
    (void)Handle;
    (void)Position;
    (void)Length;
#endif
}

void PrepareForWriting(void* Start, void* End) {
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    const auto pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(Start) + pageSize - 1) & ~(pageSize - 1);
    const uintptr_t last = reinterpret_cast<uintptr_t>(End) & ~(pageSize - 1);
    // Older kernels refuse the advice: the pages then fault in as before.
    // Small ones are left to fault: the call would cost more than it saves.
    constexpr uintptr_t worthIt = 256 << 10;
    if (last > first + worthIt)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
    (void)Start;
    (void)End;
#endif
}

}  // namespace SystemReads

#if defined(Q_OS_LINUX) && defined(__NR_io_uring_setup) && defined(__NR_io_uring_enter)
#define VARNOCK_IO_URING 1

namespace {
// One mapping of the ring's shared memory, given back on destruction.
struct TMapping {
    void* Address = MAP_FAILED;
    size_t Length = 0;

    bool Map(int Fd, size_t Size, off_t Offset) {
        Length = Size;
        Address =
            ::mmap(nullptr, Size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, Fd, Offset);
        return Address != MAP_FAILED;
    }
    template <typename T>
    T* At(uint32_t Offset) const {
        return reinterpret_cast<T*>(static_cast<char*>(Address) + Offset);
    }
    ~TMapping() {
        if (Address != MAP_FAILED) ::munmap(Address, Length);
    }
};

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

    bool Open(unsigned Capacity) {
        io_uring_params params{};
        Fd = static_cast<int>(::syscall(__NR_io_uring_setup, Capacity, &params));
        // Kernels before 5.4 map the two rings apart: those read one by one.
        if (Fd < 0 || !(params.features & IORING_FEAT_SINGLE_MMAP)) return false;
        const size_t sqSize = params.sq_off.array + params.sq_entries * sizeof(unsigned);
        const size_t cqSize = params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe);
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

    void Queue(std::span<TBatchRead* const> Reads, int Handle) {
        const unsigned tail = *SqTail;  // only this thread moves it
        for (unsigned i = 0; i < Reads.size(); ++i) {
            const unsigned index = (tail + i) & SqMask;
            io_uring_sqe& entry = Sqes[index];
            std::memset(&entry, 0, sizeof entry);
            entry.opcode = IORING_OP_READ;
            entry.fd = Reads[i]->Handle >= 0 ? Reads[i]->Handle : Handle;
            entry.addr = reinterpret_cast<uint64_t>(Reads[i]->Buffer);
            entry.len = Reads[i]->Length;
            entry.off = static_cast<uint64_t>(Reads[i]->Offset);
            entry.user_data = reinterpret_cast<uint64_t>(Reads[i]);
            SqArray[index] = index;
        }
        __atomic_store_n(SqTail, tail + static_cast<unsigned>(Reads.size()), __ATOMIC_RELEASE);
    }

    // The Count reads queued last, not given to the kernel.
    TBatchRead* Queued(unsigned Count, unsigned I) const {
        return reinterpret_cast<TBatchRead*>(Sqes[(*SqTail - Count + I) & SqMask].user_data);
    }

    // Takes the completions there are into Done; answers how many.
    unsigned Harvest(std::vector<TBatchRead*>& Done) {
        unsigned head = *CqHead;
        const unsigned tail = __atomic_load_n(CqTail, __ATOMIC_ACQUIRE);
        unsigned taken = 0;
        for (; head != tail; ++head, ++taken) {
            const io_uring_cqe& completion = Cqes[head & CqMask];
            auto* read = reinterpret_cast<TBatchRead*>(completion.user_data);
            read->Result = completion.res < 0 ? -1 : completion.res;
            Done.push_back(read);
        }
        __atomic_store_n(CqHead, head, __ATOMIC_RELEASE);
        return taken;
    }
};
#else
struct TBatchReads::TRing {};
#endif

TBatchReads::TBatchReads(int Handle, unsigned Capacity, bool Batch)
    : FHandle(Handle), FCapacity(Capacity) {
    // Taken now, so that a worker allocates nothing once it reads.
    FDone.reserve(Capacity);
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

TBatchReads::~TBatchReads() {
    std::vector<TBatchRead*> done;
    while (FInFlight > 0) Wait(done);
    delete FRing;
}

void TBatchReads::Start(std::span<TBatchRead* const> Reads) {
    if (Reads.empty()) return;
    if (FRing == nullptr || FRingFailed) {
        for (TBatchRead* read : Reads) {
            ReadOne(*read);
            FDone.push_back(read);
        }
        return;
    }
#ifdef VARNOCK_IO_URING
    // More than the ring holds would overwrite entries it has not taken yet.
    const size_t room = FCapacity - std::min(FCapacity, FInFlight + FUnsubmitted);
    const auto queued = Reads.first(std::min(room, Reads.size()));
    FRing->Queue(queued, FHandle);
    FUnsubmitted += static_cast<unsigned>(queued.size());
    Enter(false);
    for (TBatchRead* read : Reads.subspan(queued.size())) {
        ReadOne(*read);
        FDone.push_back(read);
    }
#endif
}

void TBatchReads::Wait(std::vector<TBatchRead*>& Done) {
    Done.swap(FDone);
    FDone.clear();
    if (FRing == nullptr) return;
    Harvest();
    if (Done.empty() && FDone.empty() && FInFlight + FUnsubmitted > 0) {
        Enter(true);
        Harvest();
    }
    Done.insert(Done.end(), FDone.begin(), FDone.end());
    FDone.clear();
    if (FRingFailed && FInFlight == 0) {
        delete FRing;
        FRing = nullptr;
    }
}

unsigned TBatchReads::Harvest() {
#ifdef VARNOCK_IO_URING
    const unsigned taken = FRing->Harvest(FDone);
    FInFlight -= taken;
    return taken;
#else
    return 0;
#endif
}

void TBatchReads::Enter(bool Wait) {
#ifdef VARNOCK_IO_URING
    // A ring short of room stays so only while reads complete: a few tries.
    constexpr int busyTries = 64;
    for (int busy = 0;;) {
        const unsigned flags = Wait ? IORING_ENTER_GETEVENTS : 0;
        const int entered = static_cast<int>(::syscall(__NR_io_uring_enter, FRing->Fd, FUnsubmitted,
                                                       Wait ? 1 : 0, flags, nullptr, 0));
        if (entered >= 0) {
            FUnsubmitted -= static_cast<unsigned>(entered);
            FInFlight += static_cast<unsigned>(entered);
            return;
        }
        if (errno == EINTR) continue;
        if ((errno == EAGAIN || errno == EBUSY) && ++busy <= busyTries) {
            // The kernel frees room as its completions are collected; one
            // collected is also what a wait asks for.
            if (FInFlight > 0 && (!Wait || Harvest() > 0)) return;
            continue;
        }
        GiveUpRing();
        return;
    }
#else
    (void)Wait;
#endif
}

void TBatchReads::GiveUpRing() {
#ifdef VARNOCK_IO_URING
    // Never entered again, the reads still queued stay unread by the kernel.
    FRingFailed = true;
    for (unsigned i = 0; i < FUnsubmitted; ++i) {
        TBatchRead* read = FRing->Queued(FUnsubmitted, i);
        ReadOne(*read);
        FDone.push_back(read);
    }
    FUnsubmitted = 0;
#endif
}

void TBatchReads::ReadOne(TBatchRead& Read) const {
    if (FStop != nullptr && FStop->load(std::memory_order_relaxed)) {
        Read.Result = -1;
        return;
    }
    if (BeforeEachRead) BeforeEachRead();
    Read.Result = SystemReads::ReadAt(Read.Handle >= 0 ? Read.Handle : FHandle, Read.Buffer,
                                      Read.Length, Read.Offset);
}
