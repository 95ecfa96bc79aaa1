#pragma once
// Digests of the frames' bytes, track by track: what a copy of a recording
// must keep as it was. A block counts with all its bytes but the two of its
// time relative to its Cluster, which a closing rewrites: its track number,
// its flags, its lace sizes and its frames. Frames are hashed, never parsed.

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

struct TTrackFrames {
    int64_t Blocks = 0;
    uint64_t Digest = 0;  // over the track's blocks, in file order
    friend bool operator==(const TTrackFrames&, const TTrackFrames&) = default;
};

// By track number.
using TFrameDigests = std::map<uint64_t, TTrackFrames>;

// The children of one Cluster: [Start, End) of the file.
struct TByteRange {
    int64_t Start = 0;
    int64_t End = 0;
};

// Digests the SimpleBlocks, and the Blocks of the BlockGroups, among the
// children in Ranges of the file open on Handle, in the order of Ranges; the
// reading is shared by a few threads. Nothing when a child does not lie whole
// inside its range, a read fails, or Abort is set.
std::optional<TFrameDigests> DigestFrames(int Handle, const std::vector<TByteRange>& Ranges,
                                          const std::atomic<bool>& Abort);
