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

// What a player needs to seek, as the first Segment of a file has it.
struct TSeekingFacts {
    bool Cues = false;          // a Cues element, or a SeekHead naming one
    bool Duration = false;      // Info holds a Duration
    bool UnknownSizes = false;  // the Segment or a Cluster has an unknown size
    bool Readable = false;      // the EBML header and the Segment were read
    // The file stops inside its Segment: a top-level element, or the
    // Segment's declared size, goes past its end.
    bool CutOff = false;

    // A live recording (a browser's, ffmpeg's -live, GStreamer's streamable):
    // no index, and no length or sizes to find its end by. A file without
    // Cues but with a Duration and known sizes is left alone: players find
    // their way through it, and a made-up test file is one of those.
    bool NoIndex() const { return Readable && !Cues && (!Duration || UnknownSizes); }
    bool NoDuration() const { return Readable && !Duration; }
};

// Reads the top-level headers of the file open on Handle up to its first
// Cluster of unknown size (which cannot be stepped over without reading it),
// or, in a Segment the file holds whole, up to its Info once a SeekHead
// named the Cues.
TSeekingFacts SeekingFacts(int Handle);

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
