#pragma once
// Contiguous runs of the Segment read ahead by worker threads, each front to
// back in large requests: every element's header, and every Cluster's events.
// The runs start where the file's index says Clusters begin, or, in a file
// without one, at even steps, each worker looking for the first Cluster after
// its run's start; the walk takes a run's elements only where its own walk
// arrives at them, so a wrong index or a Cluster found in a frame's bytes
// costs time, never a result. A run stops at anything the walk must see for
// itself: a header it cannot read, an unknown size, an element that reaches
// the file's end, a Cluster that cannot be read whole.
//
// Failing safely: workers the system refuses are done without (none at all
// leaves every run unread); a run that a worker could not read has no
// elements, and the walk reads there itself.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "AnalysisRun.h"
#include "ClusterScan.h"
#include "SystemReads.h"

// A run's element: its header, and, for a Cluster, its content read exactly.
struct TRunElement {
    TElementHeader Header;
    bool Cluster = false;
    TClusterContent Content;
};

class TClusterRuns {
public:
    // What the run starts are: where elements begin (the first run's, and
    // those the index names), or any place, each but the first run's then
    // read from the first Cluster at it or after it.
    enum class TStarts { AtElements, Anywhere };
    // Runs from each of Starts (ascending) to the next, the last to End, on
    // Run.Options.ThreadCount workers reading FileHandle, the analysis' own.
    // Sparse: frames of many pages each, whose headers are read by small
    // windows; else every page is read, in large requests.
    TClusterRuns(int FileHandle, std::vector<qint64> Starts, qint64 End, TAnalysisRun& Run,
                 TStarts Kind = TStarts::AtElements, bool Sparse = false);
    ~TClusterRuns();
    TClusterRuns(const TClusterRuns&) = delete;
    TClusterRuns& operator=(const TClusterRuns&) = delete;

    bool Usable() const { return !FThreads.empty(); }
    // The element a run read at Position, once read; null when no run holds
    // one there, or the run was aborted meanwhile (the walk then stops at its
    // next step). Positions asked for must not go down: what lies before the
    // last one asked for is let go.
    const TRunElement* At(qint64 Position);

    // A worker reads at most this many runs ahead of the one the walk is in:
    // what the runs hold waits in memory until taken.
    static constexpr size_t RunsAhead = 2;
    // Requests of a run's reading.
    static constexpr qint64 ReadSize = 256 * 1024;
    // A sparse run's windows: a header and the small elements after it.
    static constexpr qint64 WindowSize = 4 * 1024;
    // Runs start at least this far apart: each is worth a worker's wake-up.
    static constexpr qint64 RunBytes = 2 << 20;

private:
    struct TRunState {
        qint64 From;
        qint64 To;
        bool FindCluster = false;          // From is no element's start
        std::deque<TRunElement> Elements;  // in place while more are added
        bool Ended = false;
    };
    struct TRunReader;
    void Work(int Handle);
    void ReadRun(TRunReader& Reader, size_t Index);
    // Reads the elements from From on, to To, giving each to Take.
    template <typename TTake>
    void ReadElements(TElementReader& Reader, qint64 From, qint64 To, TTake&& Take);
    // The first Cluster at From or after it, before To; -1 when there is none.
    qint64 FindCluster(TRunReader& Reader, qint64 From, qint64 To) const;
    // Whether a Cluster ending at End is followed by the Segment's end or by
    // another element of the Segment.
    bool EndsWell(TElementReader& Probe, qint64 End) const;

    std::mutex FMutex;
    std::condition_variable FReadForWalk;     // a run read on, or ended
    std::condition_variable FRoomForWorkers;  // the walk moved on, or the end
    std::deque<TRunState> FRuns;              // in place while workers fill them
    size_t FNextToRead = 0;
    size_t FAhead = 0;        // runs read ahead of the walk's at most
    size_t FWalkRun = 0;      // the run the walk is in
    size_t FWalkElement = 0;  // and the next of its elements
    bool FStopping = false;
    // The same, for a run being read: the walk is done, what is read is not wanted.
    std::atomic<bool> FStop{false};
    const qint64 FEnd;
    const bool FSparse;
    TAnalysisRun& FRun;
    TWorkerHandles FHandles;
    std::vector<std::thread> FThreads;
};
