#pragma once
// The streaming form of the closing: a new file written from the source, for
// recordings a player cannot seek in (no Cues, no Duration, Clusters of
// unknown size) or that stop inside a Cluster. The EBML header, Tracks,
// Chapters, Tags and Attachments are copied as they are; Info gets a Duration
// measured from the frames; every Cluster is copied with a known size (of a
// cut one, its complete children only); new Cues, a SeekHead and the
// Segment's size are written. The closing's edits are applied to the copied
// bytes at their new places. Frames are copied, never parsed: only element
// headers and the first bytes of each block are read, and each block's bytes
// are digested on both sides, the source's while it is copied.

#include <atomic>
#include <cstdint>
#include <functional>

#include "ClosingWriter.h"
#include "FrameDigest.h"
#include "OutputFile.h"

// What the written file holds.
struct TSeekableSummary {
    int Clusters = 0;
    int CuePoints = 0;
    // The end of the last frame, closed, in the file's own units.
    double Duration = 0;
    // The source stops inside a Cluster or an element: only what was whole is kept.
    bool CutOff = false;
    // The last time kept, in nanoseconds: where the recording stops.
    int64_t LastFrameEndNs = 0;
    // The digests of the frames copied, the source's and the new file's alike.
    TFrameDigests Frames;
};

enum class TSeekableFailure {
    None,
    Unreadable,  // the source's header, Segment, Info or Tracks cannot be read
    NotWritten,  // a write failed (a full disk) or did not read back
    // The new file's frames are not the source's, byte for byte, in order.
    FramesDiffer,
    Aborted,
};

// Writes the first Segment of the file open on Source, closed by Closing (whose
// edits, in the source's offsets, Plan lists), into the empty file open on
// Target, then reads the new file's frames back against the source's.
// Abort is looked at between Clusters; Progress hears the source's bytes done
// so far.
TSeekableFailure WriteSeekable(int Source, int Target, const TClosing& Closing,
                               const TClosingPlan& Plan, const std::atomic<bool>& Abort,
                               TSeekableSummary& Summary,
                               const std::function<void(int64_t Done)>& Progress = {},
                               TRangeCopy Copy = CopyRange);
