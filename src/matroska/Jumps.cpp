/*
 * Merges the sorted frame times of the video and audio tracks into one timeline and finds the
 * stretches no frame covers, then the pauses of single tracks that those stretches do not account
 * for. The resulting jumps, sorted and disjoint, feed the rest: ClosedTimestamp and
 * WriteClosedFiles shift times back by them, while JumpGap and JumpsOutsideGaps set them beside
 * Cluster gaps. FrameLength underlies all the coverage sums, and the timestamps must already be
 * sorted, since the passes here only move forward. Times are nanoseconds; tolerances and gap
 * timecodes are milliseconds and are scaled by NsPerMs.
 */
#include "Jumps.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <charconv>

#include "SystemWrites.h"
#include "VxSnippets.h"

namespace {

// The stretch of [From, To) that no jump covers. Jumps are sorted; First is the
// first jump that may still reach From, and moves on as the callers' stretches do.
int64_t LengthOutsideJumps(int64_t From, int64_t To, const std::vector<TTimeSpan>& Jumps,
                           size_t& First) {
    while (First < Jumps.size() && Jumps[First].End <= From) ++First;
    // Each jump is clipped to the stretch before it is subtracted; as jumps are disjoint, nothing
    // is subtracted twice. From 100 to 500 with a jump [200, 300) leaves 300.
    int64_t inside = 0;
    // A separate index, because a jump that reaches beyond To may also overlap the next stretch,
    // so First must not pass it yet.
    for (size_t j = First; j < Jumps.size() && Jumps[j].Start < To; ++j) {
        inside += std::min(To, Jumps[j].End) - std::max(From, Jumps[j].Start);
    }
    return To - From - inside;
}

// The frames of a lace without DefaultDuration all carry their block's time:
// those zero distances are left out, so that such a frame lasts the distance
// between blocks rather than nothing, and a jump never starts under a block's
// sound that is still playing.
int64_t MedianDistance(const TTimecodeList& List) {
    // The list's Count() is one more than the timestamps read from it, here and in the loops
    // below.
    const size_t count = static_cast<size_t>(List.Count() - 1);
    std::vector<int64_t> distances;
    for (size_t i = 1; i < count; ++i) {
        const int64_t distance = List.Nanoseconds(i) - List.Nanoseconds(i - 1);
        if (distance > 0) distances.push_back(distance);
    }
    // A single frame, or frames that all share one time, give no distance and so a length of 0.
    if (distances.empty()) return 0;
    // With an even number of distances this is the upper of the two middle ones: 20 and 40 give
    // 40. nth_element puts just that element in its place, which is cheaper than a full sort.
    const auto middle = distances.begin() + static_cast<std::ptrdiff_t>(distances.size() / 2);
    std::nth_element(distances.begin(), middle, distances.end());
    return *middle;
}

// A timeline track's sorted timestamps, read in place.
struct TimelineTrack {
    int Index;
    // Borrowed: the track must outlive this view of it.
    const TTrack* Track;
    size_t Count;
    int64_t Length;

    int64_t Time(size_t I) const { return Track->Timecodes.Nanoseconds(I); }
};

std::vector<TimelineTrack> TimelineTracks(const std::vector<std::unique_ptr<TTrack>>& Tracks) {
    std::vector<TimelineTrack> timeline;
    for (size_t i = 0; i < Tracks.size(); ++i) {
        const TTrack& track = *Tracks[i];
        if (!IsTimelineTrack(track) || track.Timecodes.Count() <= 1) continue;
        // The index is the position in Tracks, not in this shorter list, so that a drop-out names
        // the right track.
        timeline.push_back({static_cast<int>(i), &track,
                            static_cast<size_t>(track.Timecodes.Count() - 1), FrameLength(track)});
    }
    return timeline;
}

}  // namespace

int64_t TFrameCheck::JumpsLength() const {
    int64_t total = 0;
    for (const TTimeSpan& jump : Jumps) total += jump.Length();
    return total;
}

// The macro only marks the words for translation and returns them unchanged; a caller that shows
// them has to translate them in the context "TrackType".
const char* TrackTypeName(uint8_t TrackType) {
    switch (TrackType) {
        case TrackTypeVideo:
            return QT_TRANSLATE_NOOP("TrackType", "video");
        case TrackTypeAudio:
            return QT_TRANSLATE_NOOP("TrackType", "audio");
        case TrackTypeSubtitle:
            return QT_TRANSLATE_NOOP("TrackType", "subtitle");
        default:
            return QT_TRANSLATE_NOOP("TrackType", "other");
    }
}

bool IsTimelineTrack(const TTrack& Track) {
    return Track.TrackType == TrackTypeVideo || Track.TrackType == TrackTypeAudio;
}

std::vector<int64_t> TrackTimestamps(const TTrack& Track) {
    const TTimecodeList& list = Track.Timecodes;
    std::vector<int64_t> times(static_cast<size_t>(list.Count() - 1));
    for (size_t i = 0; i < times.size(); ++i) times[i] = list.Nanoseconds(i);
    return times;
}

int64_t FrameLength(const TTrack& Track) {
    if (Track.DefaultDuration > 0) return Track.DefaultDuration;
    return MedianDistance(Track.Timecodes);
}

std::vector<TTimeSpan> CoveredTime(const TTrack& Track, int32_t ToleranceMs) {
    const int64_t tolerance = std::max<int64_t>(static_cast<int64_t>(ToleranceMs) * NsPerMs, 1);
    const int64_t length = IsTimelineTrack(Track) ? FrameLength(Track) : 0;
    std::vector<TTimeSpan> covered;
    const size_t count = static_cast<size_t>(Track.Timecodes.Count() - 1);
    for (size_t i = 0; i < count; ++i) {
        const int64_t start = Track.Timecodes.Nanoseconds(i);
        const int64_t end = start + length;
        // The difference is negative when frames overlap, so these merge too. The minimum
        // tolerance of 1 ns lets a frame that starts exactly at the previous end merge even when
        // ToleranceMs is 0.
        if (!covered.empty() && start - covered.back().End < tolerance)
            covered.back().End = std::max(covered.back().End, end);
        else
            covered.push_back({start, end});
    }
    return covered;
}

TFrameCheck CheckFrames(const std::vector<std::unique_ptr<TTrack>>& Tracks, int32_t ToleranceMs) {
    TFrameCheck check;
    // A stretch has a length: with a tolerance of 0, frames that follow each
    // other without a pause make no jump.
    const int64_t tolerance = std::max<int64_t>(static_cast<int64_t>(ToleranceMs) * NsPerMs, 1);
    const std::vector<TimelineTrack> timeline = TimelineTracks(Tracks);

    // Jumps: the frames of every timeline track in time order, and the end of
    // the time they cover so far; the timeline starts at 0.
    std::vector<size_t> next(timeline.size(), 0);
    int64_t coveredEnd = 0;
    // A merge of the tracks: each round takes the earliest frame not yet taken, the lower track on
    // a tie, and ends when every track is used up.
    for (;;) {
        int chosen = -1;
        for (size_t k = 0; k < timeline.size(); ++k) {
            if (next[k] < timeline[k].Count &&
                (chosen < 0 || timeline[k].Time(next[k]) < timeline[chosen].Time(next[chosen])))
                chosen = static_cast<int>(k);
        }
        if (chosen < 0) break;
        const int64_t start = timeline[chosen].Time(next[chosen]++);
        // The covered end never moves back, which keeps the jumps sorted and disjoint. With 1000
        // ms covered and a tolerance of 100 ms, a next frame at 1500 ms gives the jump [1000,
        // 1500). A late first frame gives a jump that starts at 0.
        if (start - coveredEnd >= tolerance) check.Jumps.push_back({coveredEnd, start});
        coveredEnd = std::max(coveredEnd, start + timeline[chosen].Length);
    }

    // Drop-outs: a pause of one track alone, what the jumps do not explain.
    for (const TimelineTrack& track : timeline) {
        // Starts over for each track, whose stretches begin again at the front of the timeline.
        size_t firstJump = 0;
        for (size_t i = 1; i < track.Count; ++i) {
            const int64_t from = track.Time(i - 1) + track.Length;
            const int64_t to = track.Time(i);
            if (to - from < tolerance) continue;
            // A pause of 600 ms that holds a jump of 500 ms leaves 100 ms of its own, and only
            // that remainder is held against the tolerance.
            if (LengthOutsideJumps(from, to, check.Jumps, firstJump) >= tolerance)
                check.Dropouts.push_back({track.Index, track.Track->TrackNumber, {from, to}});
        }
    }
    // Drop-outs were gathered track by track; the stable sort puts them in time order and keeps
    // the track order for equal starts.
    std::stable_sort(
        check.Dropouts.begin(), check.Dropouts.end(),
        [](const TDropout& a, const TDropout& b) { return a.Span.Start < b.Span.Start; });
    return check;
}

int64_t TimelineEnd(const std::vector<std::unique_ptr<TTrack>>& Tracks) {
    int64_t end = 0;
    for (const TimelineTrack& track : TimelineTracks(Tracks)) {
        end = std::max(end, track.Time(track.Count - 1) + track.Length);
    }
    return end;
}

// Needs the jumps in time order. With [1000, 1500) and [3000, 3200), 2000 becomes 1500, 3100
// inside the second jump becomes 3000 - 500 = 2500, and 4000 becomes 3300.
int64_t ClosedTimestamp(int64_t Ns, const std::vector<TTimeSpan>& Jumps) {
    int64_t back = 0;
    for (const TTimeSpan& jump : Jumps) {
        if (jump.End <= Ns) {
            back += jump.Length();
        } else {
            if (jump.Start < Ns) return jump.Start - back;
            break;
        }
    }
    return Ns - back;
}

QByteArray MsNumberText(int64_t Ns) {
    char text[32];
    char* out = text;
    const bool negative = Ns < 0;
    // Negated as unsigned, since the most negative value has no positive counterpart in int64_t.
    const uint64_t magnitude =
        negative ? static_cast<uint64_t>(0) - static_cast<uint64_t>(Ns) : static_cast<uint64_t>(Ns);
    if (negative) *out++ = '-';
    out = std::to_chars(out, text + sizeof text, magnitude / NsPerMs).ptr;
    uint64_t fraction = magnitude % NsPerMs;
    if (fraction != 0) {
        *out++ = '.';
        // Filled from the right so that leading zeros stay: 1000005 ns becomes "1.000005".
        for (int digit = 5; digit >= 0; --digit) {
            out[digit] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        out += 6;
    }
    return QByteArray(text, out - text);
}

QString SpanTimeText(int64_t Ns) {
    // Halves away from zero, without negating (the most negative has no opposite).
    const int64_t rest = Ns % NsPerMs;
    // 1500000 ns gives 2 ms, 1499999 gives 1, and -1500000 gives -2.
    const int64_t ms = Ns / NsPerMs + (rest >= NsPerMs / 2 ? 1 : rest <= -NsPerMs / 2 ? -1 : 0);
    return MsToTimeText(ms);
}

TGap JumpGap(const TTimeSpan& Jump, int32_t ToleranceMs) {
    TGap gap(SpanTimeText(Jump.Start), SpanTimeText(Jump.End),
             Jump.Length() > static_cast<int64_t>(ToleranceMs) * NsPerMs);
    // These are cut to whole milliseconds while the texts are rounded: a start of 20010666667 ns
    // is 20010 here but reads as 20.011 seconds.
    gap.StartTimecode = Jump.Start / NsPerMs;
    gap.EndTimecode = Jump.End / NsPerMs;
    return gap;
}

int JumpsOutsideGaps(const std::vector<TTimeSpan>& Jumps,
                     const std::vector<std::unique_ptr<TGap>>& Gaps) {
    const auto covered = [&Gaps](const TTimeSpan& jump) {
        return std::any_of(Gaps.begin(), Gaps.end(), [&jump](const auto& gap) {
            // Both comparisons are strict, so a gap that merely touches a jump's end does not
            // cover it.
            return jump.Start < gap->EndTimecode * NsPerMs &&
                   gap->StartTimecode * NsPerMs < jump.End;
        });
    };
    return static_cast<int>(std::count_if(
        Jumps.begin(), Jumps.end(), [&covered](const TTimeSpan& jump) { return !covered(jump); }));
}

namespace {

bool WriteClosedFiles(TAnalyseFichierMKV& Analyser, const std::vector<TTimeSpan>& Jumps) {
    for (size_t i = 0; i < Analyser.Tracks.size(); ++i) {
        TTrack& track = *Analyser.Tracks[i];
        if (track.Timecodes.Count() <= 1) continue;
        // A track without a file name gets its folder and name first; one that has a name is
        // written over.
        const bool fresh = track.TimecodeFile.isEmpty();
        if (fresh && !Analyser.MakeTimecodeFolder()) return false;
        if (fresh) track.TimecodeFile = Analyser.TimecodeFileName(i);
        QFile file;
        if (!SystemWrites::OpenForWriting(file, track.TimecodeFile, fresh)) return false;
        QByteArray text = QByteArray(TimecodeFileHeader) + "\r\n";
        // Sorted timestamps, and closing keeps their order: one pass with the
        // shift of the jumps passed so far.
        size_t jump = 0;
        // Gives the same times as ClosedTimestamp, but carries the shift along instead of adding
        // up the jumps again for every frame.
        int64_t back = 0;
        for (size_t f = 0; f + 1 < static_cast<size_t>(track.Timecodes.Count()); ++f) {
            const int64_t time = track.Timecodes.Nanoseconds(f);
            while (jump < Jumps.size() && Jumps[jump].End <= time) back += Jumps[jump++].Length();
            const bool inside = jump < Jumps.size() && Jumps[jump].Start < time;
            text += MsNumberText((inside ? Jumps[jump].Start : time) - back) + "\r\n";
            // Written out in pieces of about 1 MiB, so that a long track's text does not pile up
            // in memory.
            if (text.size() > (1 << 20)) {
                if (file.write(text) != text.size()) return false;
                text.clear();
            }
        }
        // QFile buffers what it is given, so a full disk may show only at the flush; without this
        // check a cut file could pass as whole.
        if (file.write(text) != text.size() || !file.flush()) return false;
    }
    return true;
}

}  // namespace

bool WriteClosedTimecodeFiles(TAnalyseFichierMKV& Analyser, const std::vector<TTimeSpan>& Jumps) {
    // Some closed, one cut: none of them is worth keeping.
    if (WriteClosedFiles(Analyser, Jumps)) return true;
    Analyser.RemoveTimecodeFiles();
    return false;
}
