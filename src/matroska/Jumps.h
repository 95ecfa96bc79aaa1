#pragma once
// The timeline frame by frame, beside the Cluster scan: jumps, where no frame
// of any video or audio track lies, and drop-outs, where one of those tracks
// alone pauses while the others go on. And the repair that closes the jumps:
// every later timestamp of every track moves back, nothing is cut.
//
// Everything here reads the timestamps an analysis collected and sorted; the
// file is not read again. Times are in nanoseconds, so that frame lengths such
// as 21.333333 ms add up without drift.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "uMatroska.h"

inline constexpr uint8_t TrackTypeAudio = 2;
inline constexpr uint8_t TrackTypeSubtitle = 0x11;
inline constexpr int64_t NsPerMs = 1'000'000;

// [Start, End) in nanoseconds.
struct TTimeSpan {
    int64_t Start = 0;
    int64_t End = 0;

    int64_t Length() const { return End - Start; }
    friend bool operator==(const TTimeSpan&, const TTimeSpan&) = default;
};

struct TDropout {
    int TrackIndex = 0;  // in Tracks, as mkvmerge numbers the tracks
    int32_t TrackNumber = 0;
    TTimeSpan Span;
};

struct TFrameCheck {
    std::vector<TTimeSpan> Jumps;    // in time order, disjoint
    std::vector<TDropout> Dropouts;  // in time order

    int64_t JumpsLength() const;
};

// Video and audio tracks define the timeline; subtitles and the rest move with it.
bool IsTimelineTrack(const TTrack& Track);
// "video", "audio", "subtitle" or "other", as the reports name a track's kind.
const char* TrackTypeName(uint8_t TrackType);
// The time one frame of the track covers: its DefaultDuration, else the median
// distance between its consecutive frames; 0 when neither can be known.
int64_t FrameLength(const TTrack& Track);
// The track's frame timestamps in nanoseconds, in the order of its list.
std::vector<int64_t> TrackTimestamps(const TTrack& Track);

// The jumps and drop-outs of at least ToleranceMs, from the sorted timestamps
// of the tracks (as Analyse leaves them).
TFrameCheck CheckFrames(const std::vector<std::unique_ptr<TTrack>>& Tracks, int32_t ToleranceMs);
// The time the track's frames cover, in time order: a frame of a timeline
// track lasts its FrameLength, any other frame an instant; pauses shorter than
// ToleranceMs count as covered, as they make no jump or drop-out.
std::vector<TTimeSpan> CoveredTime(const TTrack& Track, int32_t ToleranceMs);
// The end of the last frame of the timeline tracks; 0 without a frame.
int64_t TimelineEnd(const std::vector<std::unique_ptr<TTrack>>& Tracks);

// Where a timestamp lands once the jumps are closed: back by the length of
// every jump that ends at or before it. A frame inside a jump (only a track
// outside the timeline can have one) goes to the jump's start.
int64_t ClosedTimestamp(int64_t Ns, const std::vector<TTimeSpan>& Jumps);
// A timestamp file line for a time: whole milliseconds as an integer, others
// with six decimals ("20010.666667").
QByteArray MsNumberText(int64_t Ns);
// "hh:mm:ss.mmm" of the nearest millisecond.
QString SpanTimeText(int64_t Ns);

// A jump as the lists of gaps show it: its ends as time texts, marked when it
// is longer than the tolerance, as a gap is.
TGap JumpGap(const TTimeSpan& Jump, int32_t ToleranceMs);
// How many jumps no gap of the Cluster comparison overlaps: what the frame-level
// check would add to a report of those gaps.
int JumpsOutsideGaps(const std::vector<TTimeSpan>& Jumps,
                     const std::vector<std::unique_ptr<TGap>>& Gaps);

// Writes every track's timestamp file (the analysis' names, overwritten) with
// the timestamps the jumps' closing gives. False when one cannot be written
// whole; every timestamp file is then removed.
bool WriteClosedTimecodeFiles(TAnalyseFichierMKV& Analyser, const std::vector<TTimeSpan>& Jumps);
