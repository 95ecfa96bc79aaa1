#pragma once
// Where the file's index (its Cues, found through the SeekHead) says the
// Clusters begin, and a thread that asks the system to read those places ahead.
// Walking the Segment from Cluster to Cluster is one read after another, each
// waiting for the disk; read ahead, the walk finds them in memory. The index
// only tells where to read ahead: what is found there is read and checked as
// always, so a wrong or missing index costs time, never a result.

#include <QString>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "AnalysisRun.h"
#include "ElementReader.h"

// The Cluster positions the Cues give, ascending, for the Segment whose data
// runs from SegmentStart to SegmentEnd, read with Reader; empty when there is
// no usable index, or when Stop answered true (asked between elements).
std::vector<qint64> CueClusterPositions(
    TElementReader& Reader, qint64 SegmentStart, qint64 SegmentEnd,
    const std::function<bool()>& Stop = [] { return false; });

// The thread is optional: when the system refuses it, nothing is read ahead.
// It reads the file the analysis opened, and stops at the run's abort.
class TClusterHints {
public:
    // FileHandle is the analysis' own, on the file it opened.
    TClusterHints(int FileHandle, qint64 SegmentStart, qint64 SegmentEnd, const TAnalysisRun& Run);
    ~TClusterHints();
    TClusterHints(const TClusterHints&) = delete;
    TClusterHints& operator=(const TClusterHints&) = delete;

private:
    std::atomic<bool> FStopping{false};
    std::thread FThread;
};
