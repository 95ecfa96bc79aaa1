#include "ClusterReaders.h"

#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "ClusterScan.h"
#include "SystemReads.h"

struct TClusterReaders::TWorkerFile {
    // For the Clusters the window scan leaves: reads of a few pages.
    BufferedFile File;
    TElementReader Reader{File};
    // For a share of dense Clusters, read front to back in large requests;
    // made at the first share, as a file of sparse Clusters needs none.
    std::optional<BufferedFile> Sequential;
    std::optional<TElementReader> SequentialReader;

    // Null when the handle cannot be taken again.
    TElementReader* ShareReader() {
        if (!SequentialReader) {
            Sequential.emplace(ShareReadSize, ShareReadSize);
            if (!Sequential->open(File.handle())) return nullptr;
            SequentialReader.emplace(*Sequential);
        }
        return &*SequentialReader;
    }
};

TClusterReaders::TClusterReaders(int FileHandle, bool FromDisk, TAnalysisRun& Run)
    : FFromDisk(FromDisk),
      FRun(Run),
      FOptions(Run.Options),
      FAbort(Run.AbortAnalysis),
      FHandles(FileHandle, Run.Options.ThreadCount) {
    const int count = std::max(Run.Options.ThreadCount, 0);
    // Room taken first: a thread started must never be dropped unjoined.
    FFiles.reserve(static_cast<size_t>(count));
    FThreads.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int handle = FHandles.Add();
        if (handle < 0) break;
        auto file = std::make_unique<TWorkerFile>();
        if (!file->File.open(handle)) break;
        {
            std::lock_guard lock(FMutex);
            ++FWorkersLeft;
        }
        std::thread thread = StartThread(FOptions, TAnalysisFault::WorkerStart, i,
                                         [this, i, f = file.get()] { Work(i, *f); });
        if (!thread.joinable()) {
            std::lock_guard lock(FMutex);
            --FWorkersLeft;
            break;
        }
        FFiles.push_back(std::move(file));
        FThreads.push_back(std::move(thread));
    }
}

TClusterReaders::~TClusterReaders() {
    {
        std::lock_guard lock(FMutex);
        FStopping = true;
    }
    FJobAdded.notify_all();
    for (std::thread& thread : FThreads) thread.join();
    FFiles.clear();
}

size_t TClusterReaders::Pending() {
    std::lock_guard lock(FMutex);
    return FJobs.size();
}

bool TClusterReaders::OldestRead() {
    std::lock_guard lock(FMutex);
    return !FJobs.empty() && FJobs.front().Done;
}

bool TClusterReaders::Deliver(size_t MaxPending, const TTake& Take) {
    for (size_t pending = Pending(); pending > 0; --pending) {
        if (pending <= MaxPending && !OldestRead()) break;
        std::optional<TJob> job = TakeOldest();
        if (!job) return false;
        const bool taken = Take(job->Start, job->Size, job->Content);
        GiveBack(std::move(job->Content.Events));
        if (!taken) return false;
    }
    return true;
}

void TClusterReaders::Submit(qint64 Start, uint64_t Size, bool Dense) {
    bool released = false;
    {
        std::lock_guard lock(FMutex);
        FJobs.push_back({Start, Size, Dense, {}, false});
        FHeldBackBytes += Size;
        const size_t heldBack = FJobs.size() - FReleased;
        // Dense Clusters go out once every worker has a share worth a run of
        // large reads; sparse ones a worker's batch at a time.
        const bool due =
            Dense ? FHeldBackBytes >= ShareBytes * FThreads.size() || heldBack >= Capacity() / 2
                  : heldBack >= RunLength;
        if (due) released = ReleaseAll();
    }
    if (released) {
        if (Dense)
            FJobAdded.notify_all();
        else
            FJobAdded.notify_one();
    }
}

bool TClusterReaders::ReleaseAll() {
    const bool heldBack = FReleased < FJobs.size();
    FReleased = FJobs.size();
    FHeldBackBytes = 0;
    // What is out and not taken, in as many shares as there are workers.
    const size_t workers = std::max<size_t>(FThreads.size(), 1);
    FShareLength = std::max<size_t>(1, (FReleased - FStarted + workers - 1) / workers);
    return heldBack;
}

std::optional<TClusterReaders::TJob> TClusterReaders::TakeOldest() {
    // Slow storage keeps a Cluster for seconds: Ctrl+C must not wait for it.
    constexpr auto abortPoll = std::chrono::milliseconds(20);
    std::unique_lock lock(FMutex);
    // The walk waits for the oldest: what it handed over goes out now.
    if (ReleaseAll()) FJobAdded.notify_all();
    const auto taken = [this] { return FJobs.front().Done || FWorkersLeft == 0; };
    while (!FJobDone.wait_for(lock, abortPoll, taken)) {
        lock.unlock();
        const bool aborted = FRun.PollAbort();
        lock.lock();
        if (aborted) return std::nullopt;
    }
    TJob job = std::move(FJobs.front());
    FJobs.pop_front();
    if (FStarted > 0) --FStarted;
    if (FReleased > 0) --FReleased;
    // Gone workers gave back what they held: one not done was never started.
    if (!job.Done) job.Content.Unread = true;
    return job;
}

// A Cluster being read, and the window read for it.
struct TClusterReaders::TScan {
    TJob* Job = nullptr;
    std::optional<TClusterScan> Scan;
    bool Reading = false;
};

void TClusterReaders::GiveBack(std::vector<TClusterEvent>&& Events) {
    // A Cluster of very many blocks keeps its memory to itself.
    constexpr size_t largestKept = 16 * 1024;
    if (Events.capacity() > largestKept) return;
    Events.clear();
    std::lock_guard lock(FMutex);
    if (FSpareEvents.size() < Capacity()) FSpareEvents.push_back(std::move(Events));
}

namespace {
// The window at Start read past the system's cache, from the start of its block.
TBatchRead DirectWindow(qint64 Start, uint8_t* Buffer) {
    constexpr uint32_t block = 4096;
    // Less than this of the window in its first block is worth a second
    // block: a block header and the start of what follows it.
    constexpr uint32_t enough = 256;
    const qint64 first = Start & ~qint64{block - 1};
    const bool oneBlock = Start - first <= block - enough;
    return {first, Buffer, oneBlock ? block : 2 * block};
}

// The analysed file, read past the system's cache where it can be.
struct TDirectHandle {
    int Handle = -1;
    TDirectHandle(int Opened, bool Wanted)
        : Handle(Wanted ? SystemReads::Reopen(Opened, true) : -1) {}
    ~TDirectHandle() { SystemReads::Close(Handle); }
    TDirectHandle(const TDirectHandle&) = delete;
    TDirectHandle& operator=(const TDirectHandle&) = delete;
};

struct TFreeAligned {
    void operator()(uint8_t* Memory) const { std::free(Memory); }
};
}  // namespace

void TClusterReaders::Work(int Index, TWorkerFile& File) {
    try {
        Read(Index, File);
    } catch (const std::bad_alloc&) {
        // What it held is given back below.
    }
    std::lock_guard lock(FMutex);
    --FWorkersLeft;
    for (size_t i = 0; i < FStarted; ++i) {
        TJob& job = FJobs[i];
        if (job.Worker != Index || job.Done) continue;
        job.Content = {};
        job.Content.Unread = true;
        job.Done = true;
    }
    FJobDone.notify_all();
}

void TClusterReaders::Read(int Index, TWorkerFile& File) {
    const int fileHandle = File.File.handle();
    // Reads past the cache must start and end on the device's blocks: each
    // then takes the block of the window's start, and the next one too
    // when little of the window lies in the first.
    const TDirectHandle direct(fileHandle, FFromDisk);
    const bool aligned = direct.Handle >= 0;
    // Each scan's room takes a window read past the cache: two blocks.
    constexpr uint32_t readSize = 2 * WindowSize;
    const std::unique_ptr<uint8_t, TFreeAligned> windows(
        FOptions.Fails(TAnalysisFault::WorkerBuffers, Index)
            ? nullptr
            : static_cast<uint8_t*>(
                  std::aligned_alloc(WindowSize, size_t{ScansPerWorker} * readSize)));
    if (!windows) throw std::bad_alloc();
    std::vector<TScan> scans(ScansPerWorker);
    std::vector<TBatchRead> windowReads(ScansPerWorker);  // scan i's in place i
    // Declared after the windows, so gone first: it waits for what is in flight.
    // Storage made slow reads one window at a time, as a batch cannot be held up.
    TBatchReads reads(aligned ? direct.Handle : fileHandle, ScansPerWorker,
                      !FOptions.BeforeWorkerRead);
    reads.StopWhen(FAbort);
    reads.BeforeEachRead = FOptions.BeforeWorkerRead;
    // Room for every read at once: nothing is allocated from here on but events.
    std::vector<TBatchRead*> toRead;
    std::vector<TBatchRead*> done;
    std::vector<TJob*> read;
    std::vector<TJob*> share;
    toRead.reserve(ScansPerWorker);
    done.reserve(ScansPerWorker);
    read.reserve(ScansPerWorker);
    std::unique_lock lock(FMutex);
    for (;;) {
        const bool reading =
            std::ranges::any_of(scans, [](const TScan& scan) { return scan.Job != nullptr; });
        FJobAdded.wait(lock, [&] { return FStopping || reading || FStarted < FReleased; });
        // Aborted, what it holds goes back unread.
        if (FStopping || FAbort) return;
        // Jobs stay in place while others are added and taken: a deque keeps
        // references to its elements across both.
        if (!reading && FJobs[FStarted].Dense) {
            TakeShare(Index, share);
            lock.unlock();
            ReadShare(File, share);
            lock.lock();
            continue;
        }
        for (size_t i = 0; i < scans.size() && FStarted < FReleased; ++i) {
            TScan& scan = scans[i];
            if (scan.Job != nullptr) continue;
            // Dense Clusters are read by shares, once the windows in flight are in.
            if (FJobs[FStarted].Dense) break;
            TJob& job = FJobs[FStarted++];
            job.Worker = Index;
            if (!FSpareEvents.empty()) {
                job.Content.Events = std::move(FSpareEvents.back());
                FSpareEvents.pop_back();
            }
            scan.Job = &job;
            scan.Scan.emplace(job.Start, job.Size, job.Content, FAbort);
        }
        lock.unlock();

        toRead.clear();
        for (size_t i = 0; i < scans.size(); ++i) {
            TScan& scan = scans[i];
            if (scan.Job == nullptr || scan.Reading) continue;
            const qint64 start = scan.Scan->WindowStart();
            // The walk read the Cluster's first page to find it: that is in
            // the cache, and read from the disk once only.
            const bool cached = start == scan.Job->Start;
            uint8_t* const room = windows.get() + i * readSize;
            windowReads[i] = cached || !aligned ? TBatchRead{start, room, WindowSize, 0, fileHandle}
                                                : DirectWindow(start, room);
            scan.Reading = true;
            toRead.push_back(&windowReads[i]);
        }
        reads.Start(toRead);
        reads.Wait(done);
        if (FAbort) return;
        read.clear();
        for (TBatchRead* window : done) {
            TScan& scan = scans[static_cast<size_t>(window - windowReads.data())];
            scan.Reading = false;
            if (!TakeWindow(File, scan, *window)) continue;
            read.push_back(scan.Job);
            scan.Job = nullptr;
        }

        lock.lock();
        for (TJob* job : read) job->Done = true;
        if (!read.empty()) FJobDone.notify_all();
    }
}

void TClusterReaders::TakeShare(int Index, std::vector<TJob*>& Share) {
    Share.clear();
    while (Share.size() < FShareLength && FStarted < FReleased && FJobs[FStarted].Dense) {
        TJob& job = FJobs[FStarted++];
        job.Worker = Index;
        if (!FSpareEvents.empty()) {
            job.Content.Events = std::move(FSpareEvents.back());
            FSpareEvents.pop_back();
        }
        Share.push_back(&job);
    }
}

void TClusterReaders::ReadShare(TWorkerFile& File, const std::vector<TJob*>& Share) {
    // Each Cluster goes back as soon as it is read: the walk takes them in
    // order while the rest of the share is read.
    TElementReader* const reader = File.ShareReader();
    for (TJob* job : Share) {
        if (FAbort) return;
        if (FOptions.BeforeWorkerRead) FOptions.BeforeWorkerRead();
        // Unread, the walk reads it itself.
        if (reader != nullptr)
            ReadClusterContent(*reader, job->Start, job->Size, job->Content, FAbort);
        else
            job->Content.Unread = true;
        std::lock_guard lock(FMutex);
        job->Done = true;
        FJobDone.notify_all();
    }
}

bool TClusterReaders::TakeWindow(TWorkerFile& File, TScan& Scan, const TBatchRead& Window) {
    TJob& job = *Scan.Job;
    // The window proper starts where the scan asked, inside what was read.
    const qint64 skipped = Scan.Scan->WindowStart() - Window.Offset;
    const qint64 length = Window.Result < skipped ? 0 : Window.Result - skipped;
    try {
        switch (Scan.Scan->Take(Window.Buffer + skipped, length)) {
            case TClusterScan::TStep::NeedWindow:
                return false;
            case TClusterScan::TStep::Done:
                break;
            case TClusterScan::TStep::Unusual:
                // The element reader tells what is wrong, and where, as it would alone.
                ++FReadAgain;
                job.Content = {};
                ReadClusterContent(File.Reader, job.Start, job.Size, job.Content, FAbort);
                break;
        }
    } catch (const std::bad_alloc&) {
        job.Content = {};
        job.Content.Unread = true;
    }
    return true;
}
