#pragma once
// The closing of jumps written by the program itself: a copy of the file in
// which only the times after each jump change, each in its own bytes. Closing
// a jump only makes later times smaller, so every value keeps its width;
// nothing is parsed of a frame, nothing re-laced, nothing moves.
//
// The times rewritten: each Cluster's Timestamp, a block's time relative to
// its Cluster where a jump lies inside that Cluster, a ReferenceBlock that
// reaches across a jump, CueTime, the Segment's Duration, chapter start and
// end times, and the DURATION statistics tags. A CRC-32 of an element that
// changed is computed again.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "Jumps.h"

// The closing in a file's own units. Each jump closes by a whole number of
// TimecodeScale units (its length rounded down, so that no frame lands before
// the one it followed), starting from the first unit at or after its start.
class TClosing {
public:
    TClosing(const std::vector<TTimeSpan>& Jumps, int64_t TimecodeScale);

    // A time in TimecodeScale units, once closed; a time inside a jump goes
    // to the jump's start. Never moves a time by more than the times before
    // it moved: two times are never further apart than they were.
    int64_t Scaled(int64_t Time) const;
    // The same for a time in nanoseconds (chapters, statistics tags).
    int64_t Nanoseconds(int64_t Ns) const;
    // The same for the Segment's Duration, in TimecodeScale units.
    double ScaledDuration(double Duration) const;
    // Whether times in [From, To] (units) close by different amounts.
    bool Uneven(int64_t From, int64_t To) const;
    bool Empty() const { return FSteps.empty(); }
    int64_t TimecodeScale() const { return FScale; }

private:
    struct TStep {
        int64_t Start;   // units
        int64_t Length;  // units, at least 1
        int64_t Before;  // the lengths of the steps before
    };
    const TStep* LastStepFrom(int64_t Time) const;

    std::vector<TStep> FSteps;
    int64_t FScale;
};

// One value's new bytes at its place in the file.
struct TByteEdit {
    int64_t Offset = 0;
    QByteArray Bytes;
};

// A CRC-32 element and the bytes of its parent that it covers.
struct TCrcScope {
    int64_t ValueOffset = 0;
    int64_t DataStart = 0;
    int64_t DataEnd = 0;
    int Depth = 0;
};

struct TClosingPlan {
    std::vector<TByteEdit> Edits;  // in file order
    std::vector<TCrcScope> Crcs;   // those over a change, innermost first
    int ClusterTimestamps = 0;
    int BlockTimes = 0;
    int References = 0;
    int CueTimes = 0;
    int ChapterTimes = 0;
    int DurationTags = 0;
    bool Duration = false;
};

// Why a closing cannot be written in place.
enum class TInPlaceRefusal {
    None,
    Unreadable,    // an element the walk cannot read or follow
    BelowZero,     // a time would fall below zero
    DoesNotFit,    // a value's new form needs more bytes than it has
    MisplacedCrc,  // a CRC-32 that is not its parent's first child covers a change
    Aborted,
};

// Walks the file open on Handle (its first Segment) and lists what the
// closing changes; None when all of it can be written in place.
// AbortAsked is polled every few thousand elements; true stops the walk
// (Aborted).
TInPlaceRefusal PlanClosing(int Handle, const TClosing& Closing, TClosingPlan& Plan,
                            const std::function<bool()>& AbortAsked);
inline TInPlaceRefusal PlanClosing(int Handle, const TClosing& Closing, TClosingPlan& Plan,
                                   const std::atomic<bool>& Abort) {
    return PlanClosing(Handle, Closing, Plan, [&Abort] { return Abort.load(); });
}
// Writes the plan's edits into the copy open on Handle, then its CRC-32s.
bool ApplyClosing(int Handle, const TClosingPlan& Plan);
// Whether every value and CRC-32 the plan wrote reads back as written.
bool ClosingReadsBack(int Handle, const TClosingPlan& Plan);

// The reason, in one sentence for the report.
QString InPlaceRefusalReason(TInPlaceRefusal Refusal);
