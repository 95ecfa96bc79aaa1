#pragma once
// Where the file's index (its Cues, found through the SeekHead) says the
// Clusters begin, and a thread that asks the system to read those places ahead.
// Walking the Segment from Cluster to Cluster is one read after another, each
// waiting for the disk; read ahead, the walk finds them in memory. The index
// only tells where to read ahead: what is found there is read and checked as
// always, so a wrong or missing index costs time, never a result.

#include <QString>
#include <atomic>
#include <thread>
#include <vector>

// The Cluster positions the Cues give, ascending, for the Segment whose data
// runs from SegmentStart to SegmentEnd; empty when there is no usable index.
std::vector<qint64> CueClusterPositions(const QString& FileName, qint64 SegmentStart,
                                        qint64 SegmentEnd);

class TClusterHints {
public:
    TClusterHints(const QString& FileName, qint64 SegmentStart, qint64 SegmentEnd);
    ~TClusterHints();
    TClusterHints(const TClusterHints&) = delete;
    TClusterHints& operator=(const TClusterHints&) = delete;

private:
    std::atomic<bool> FStopping{false};
    std::thread FThread;
};
