/*
 * Judges from where a Cluster's events start whether its region is dense, and requests a streamed
 * walk's bytes ahead of it.
 */
#include "ReadPlan.h"

#include <algorithm>

#include "ElementReader.h"
#include "SystemReads.h"

double TReadPlan::HeaderPageShare(qint64 Start, uint64_t Size,
                                  std::span<const TClusterEvent> Events) {
    const qint64 end = EndOf(Start, Size);
    // Pages touched, not Size / PageSize: 200 bytes at 4000 lie on 2 pages.
    const qint64 pages = (end - 1) / PageSize - Start / PageSize + 1;
    if (Size == 0 || pages <= 0) return 0;
    // The Cluster's own header is read whichever way: its page counts.
    qint64 held = 1;
    qint64 last = Start / PageSize;
    for (const TClusterEvent& event : Events) {
        const qint64 page = event.ElementStart / PageSize;
        // Comparing with the previous page alone counts a page once only while Events are in file
        // order.
        if (page != last) ++held;
        last = page;
    }
    return std::min(1.0, static_cast<double>(held) / static_cast<double>(pages));
}

void TReadPlan::Measure(qint64 Start, uint64_t Size, std::span<const TClusterEvent> Events) {
    FMeasured = true;
    FDense = HeaderPageShare(Start, Size, Events) >= DenseShare;
}

void TStreamAhead::Reach(qint64 Position) {
    // What the walk skipped to is where streaming starts again.
    FAsked = std::max(FAsked, Position);
    const qint64 wanted = std::min(FEnd, Position + Distance);
    while (FAsked < wanted) {
        // May pass wanted, never FEnd: with 16 MB asked and Position at 1 MB, this asks up to 20
        // MB, so the next 3 MB need no request.
        const qint64 length = std::min(Chunk, FEnd - FAsked);
        SystemReads::ReadAhead(FHandle, FAsked, length);
        FAsked += length;
    }
}
