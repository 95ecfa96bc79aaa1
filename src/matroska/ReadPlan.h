#pragma once
// How the file is read from the disk, region by region, decided from what its
// Clusters show. Where headers are sparse (frames of many pages), the workers
// read only the pages around them. Where they are dense (small frames: nearly
// every page holds one), reading page by page costs a request per page: the
// region is streamed instead, the system reading ahead in large requests, and
// every reader finds its pages in memory. Only the way of reading changes,
// never what is read from the bytes.

#include <QtGlobal>
#include <cstdint>
#include <optional>
#include <span>

#include "Timeline.h"

class TReadPlan {
public:
    // A share of pages holding a header at least this large is dense.
    static constexpr double DenseShare = 0.5;
    static constexpr qint64 PageSize = 4096;

    // Forced (tests, or a caller that knows): every region dense, or none.
    explicit TReadPlan(std::optional<bool> Forced = std::nullopt) : FForced(Forced) {}

    // Takes what a Cluster of Size bytes at Start held.
    void Measure(qint64 Start, uint64_t Size, std::span<const TClusterEvent> Events);
    // Whether a Cluster was measured, or the plan forced: before, the next
    // Cluster is best read alone, to decide.
    bool Known() const { return FForced.has_value() || FMeasured; }
    // Whether the region the walk is in is dense: read in large windows, and
    // streamed from the disk.
    bool Dense() const { return FForced.value_or(FDense); }

    // The share, 0 to 1, of the pages of Size bytes at Start that hold the
    // start of one of the Events (in file order).
    static double HeaderPageShare(qint64 Start, uint64_t Size,
                                  std::span<const TClusterEvent> Events);

private:
    std::optional<bool> FForced;
    bool FMeasured = false;
    bool FDense = false;
};

// Keeps the system reading ahead of a streamed walk, in large requests.
class TStreamAhead {
public:
    // Asked for at a time, and how far ahead of the walk it keeps.
    static constexpr qint64 Chunk = 4 << 20;
    static constexpr qint64 Distance = 16 << 20;

    TStreamAhead(int Handle, qint64 End) : FHandle(Handle), FEnd(End) {}
    // The walk is at Position: what lies up to Distance beyond is asked for.
    void Reach(qint64 Position);

private:
    int FHandle;
    qint64 FEnd;
    qint64 FAsked = 0;  // asked for up to here
};
