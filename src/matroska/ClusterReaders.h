#pragma once
// Worker threads that read Clusters while the analysis walks the Segment. The
// walk hands each Cluster of known size over and skips it; the Clusters come
// back in the order they were given, for the analysis to take as if it had read
// them itself. Each worker reads through its own handle on the file, many
// Clusters at once: one batch of reads takes the next window of each.

#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "BatchReads.h"
#include "uMatroska.h"

class TClusterReaders {
public:
    // FromDisk: the file is not in memory; the workers then read past the
    // system's cache, only the pages around the headers. Abort stops them.
    TClusterReaders(const QString& FileName, int Count, bool FromDisk,
                    const std::atomic<bool>& Abort);
    ~TClusterReaders();
    TClusterReaders(const TClusterReaders&) = delete;
    TClusterReaders& operator=(const TClusterReaders&) = delete;

    // False when no worker could open the file: the caller reads alone then.
    bool Usable() const { return !FThreads.empty(); }
    // Clusters handed over, at most this many ahead of the one taken last.
    size_t Capacity() const { return (ScansPerWorker + 8) * FThreads.size(); }
    size_t Pending();
    bool OldestRead();

    // The Cluster content of Size bytes at Start.
    void Submit(qint64 Start, uint64_t Size);
    // The oldest Cluster handed over, once read.
    TClusterContent TakeOldest();
    // Clusters the element reader read again, out of the ordinary.
    int ReadAgain() const { return FReadAgain; }
    // Events taken, for a later Cluster to record into: reusing them spares
    // the memory allocator, whose returns to the system cost more than the reads.
    void GiveBack(std::vector<TClusterEvent>&& Events);

private:
    // Clusters a worker reads at once; past a few dozen a batch saves little more.
    static constexpr unsigned ScansPerWorker = 32;
    // A window holds an element header and the small elements after it; the
    // frames between two windows are skipped.
    static constexpr uint32_t WindowSize = 4 * 1024;

    struct TJob {
        qint64 Start;
        uint64_t Size;
        TClusterContent Content;
        bool Done = false;
    };
    struct TScan;
    void Work(TAnalyseFichierMKV& Reader);
    // Takes the window read for the scan; answers whether its Cluster is read.
    bool TakeWindow(TAnalyseFichierMKV& Reader, TScan& Scan, const TBatchRead& Window);

    std::mutex FMutex;
    std::condition_variable FJobAdded;
    std::condition_variable FJobDone;
    std::deque<TJob> FJobs;
    size_t FStarted = 0;  // jobs at the front of FJobs that a worker took
    std::vector<std::vector<TClusterEvent>> FSpareEvents;
    bool FFromDisk;
    const std::atomic<bool>& FAbort;
    std::atomic<int> FReadAgain{0};
    bool FStopping = false;
    std::vector<std::unique_ptr<TAnalyseFichierMKV>> FReaders;
    std::vector<std::thread> FThreads;
};
