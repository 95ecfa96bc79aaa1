#pragma once
// Worker threads that read Clusters while the analysis walks the Segment. The
// walk hands each Cluster of known size over and skips it; the Clusters come
// back in the order they were given, for the analysis to take as if it had read
// them itself. They are given out to the workers in runs of neighbours, not
// one by one: waking a worker for each small Cluster costs more than reading
// it. Each worker reads the file the analysis opened: sparse Clusters many at
// once, one batch of reads taking the next window of each; dense ones a share
// at a time, front to back. What a worker reads it gives back as events
// (TClusterContent), never into an analyser.
//
// Failing safely: a worker thread the system refuses is done without (none at
// all leaves the reading to the analysis); a worker that cannot set itself up,
// or runs out of memory, leaves its Clusters unread, for the analysis to read
// them itself; the analysis never waits for a worker that is gone.

#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "AnalysisRun.h"
#include "ClusterScan.h"
#include "SystemReads.h"

class TClusterReaders {
public:
    // Run.Options.ThreadCount workers on the open File. FromDisk: the file is
    // not in memory; the workers then read past the system's cache, only the
    // pages around the headers. The run's abort stops them before their next
    // read; it is asked for while a Cluster handed over is waited for.
    // FileHandle is the analysis' own, on the file it opened.
    TClusterReaders(int FileHandle, bool FromDisk, TAnalysisRun& Run);
    ~TClusterReaders();
    TClusterReaders(const TClusterReaders&) = delete;
    TClusterReaders& operator=(const TClusterReaders&) = delete;

    // False when no worker started: the caller reads alone then.
    bool Usable() const { return !FThreads.empty(); }
    // Clusters handed over, at most this many ahead of the one taken last.
    size_t Capacity() const { return (ScansPerWorker + 8) * FThreads.size(); }

    // The Cluster content of Size bytes at Start. Dense: nearly every page
    // holds a header; it is read in large windows, through the system's cache
    // even from the disk (the region is streamed into it).
    void Submit(qint64 Start, uint64_t Size, bool Dense = false);
    // Receives a Cluster handed over, in the order given; answers false to stop.
    // Content.Unread: no worker read it, the receiver reads it itself.
    using TTake = std::function<bool(qint64 Start, uint64_t Size, const TClusterContent& Content)>;
    // Hands the Clusters over to Take, oldest first, while more than MaxPending
    // wait or the oldest is read (0: every one, waiting for each). False once
    // Take answered false, or once the run was aborted while it waited.
    bool Deliver(size_t MaxPending, const TTake& Take);
    // Clusters the window scan left to the exact reading, out of the ordinary.
    int ReadAgain() const { return FReadAgain; }

private:
    struct TJob {
        qint64 Start;
        uint64_t Size;
        bool Dense;
        TClusterContent Content;
        bool Done = false;
        int Worker = -1;  // the one reading it
    };
    size_t Pending();
    bool OldestRead();
    // The oldest Cluster handed over, once read, or once no worker will read
    // it: its Content is then Unread. None when the run is aborted meanwhile.
    std::optional<TJob> TakeOldest();
    // Events taken, for a later Cluster to record into: reusing them spares
    // the memory allocator, whose returns to the system cost more than the reads.
    void GiveBack(std::vector<TClusterEvent>&& Events);

    // Clusters a worker reads at once; past a few dozen a batch saves little more.
    static constexpr unsigned ScansPerWorker = 32;
    // Clusters handed over are given out to the workers this many at a time,
    // a worker's batch; all at once when the walk waits for one of them.
    static constexpr size_t RunLength = ScansPerWorker;
    // A window holds an element header and the small elements after it; the
    // frames between two windows are skipped.
    static constexpr uint32_t WindowSize = 4 * 1024;
    // Where every page is read anyway, each worker reads a share of the
    // Clusters handed over, one after another, in requests this large; the
    // dense Clusters go out once each worker has a share of ShareBytes.
    static constexpr qint64 ShareReadSize = 256 * 1024;
    static constexpr uint64_t ShareBytes = 2 << 20;

    struct TScan;
    // A worker's own handle on the file, and its element reader over it.
    struct TWorkerFile;
    // A worker's thread: reads until stopped, then gives back what it holds unread.
    void Work(int Index, TWorkerFile& File);
    void Read(int Index, TWorkerFile& File);
    // Takes the window read for the scan; answers whether its Cluster is read.
    bool TakeWindow(TWorkerFile& File, TScan& Scan, const TBatchRead& Window);
    // Takes the next dense Clusters out, up to a share, for the worker of that Index.
    void TakeShare(int Index, std::vector<TJob*>& Share);
    // Reads the share front to back, each Cluster exactly; stops at an abort.
    void ReadShare(TWorkerFile& File, const std::vector<TJob*>& Share);

    std::mutex FMutex;
    std::condition_variable FJobAdded;
    std::condition_variable FJobDone;
    std::deque<TJob> FJobs;
    size_t FStarted = 0;          // jobs at the front of FJobs that a worker took
    size_t FReleased = 0;         // jobs at the front of FJobs that a worker may take
    uint64_t FHeldBackBytes = 0;  // of the jobs not yet released
    size_t FShareLength = 1;      // dense jobs a worker takes at once
    // Lets the workers take every job handed over; answers whether any was held back.
    bool ReleaseAll();
    std::vector<std::vector<TClusterEvent>> FSpareEvents;
    bool FFromDisk;
    TAnalysisRun& FRun;
    const TAnalysisOptions& FOptions;
    const std::atomic<bool>& FAbort;
    int FWorkersLeft = 0;  // started and not gone
    std::atomic<int> FReadAgain{0};
    bool FStopping = false;
    TWorkerHandles FHandles;  // on the analysed file
    std::vector<std::unique_ptr<TWorkerFile>> FFiles;
    std::vector<std::thread> FThreads;
};
