// The timeline from events alone, no file: the gap rule, overlaps, sound
// alone, damage, laced frames and progress, each case a list of events.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Timeline.h"

namespace {

// Nanoseconds, while the events and the expected gaps count in milliseconds at the default
// TimecodeScale. A video frame at 40 therefore ends at 80, and three laced sound frames from 10
// stand at 10, 31.333333 and 52.666666.
constexpr int64_t Frame40ms = 40'000'000;
constexpr int64_t AacFrame = 21'333'333;

struct TrackSpec {
    int32_t number;
    uint8_t type;
    int64_t defaultDuration;
};
const std::vector<TrackSpec> VideoAndSound = {{1, TrackTypeVideo, Frame40ms}, {2, 2, AacFrame}};
const std::vector<TrackSpec> SoundAlone = {{2, 2, AacFrame}};

// Events at made-up places: each one's place is its index times 100.
TClusterEvent Timecode(uint64_t raw) { return {TClusterEvent::TKind::Timecode, 0, 0, 0, 0, raw}; }
// The last value is the slot that holds the raw time in a Timecode event; for a block it holds the
// track number. laceCount is one less than the frames in the block: 2 stands for three frames, 0
// for a single one.
TClusterEvent Block(uint64_t track, int16_t relative, uint8_t laceCount = 0) {
    return {TClusterEvent::TKind::Block, laceCount, relative, 10, 0, track};
}

// The cases fill this by position, so the order of the fields matters, and a case that sets a late
// field must spell out those before it. Gaps are pairs of start and end in milliseconds, whatever
// the scale.
struct Case {
    const char* what;
    std::vector<TrackSpec> tracks;
    std::vector<TClusterEvent> events;
    std::vector<std::pair<int64_t, int64_t>> gaps;
    // Counts the reference Cluster itself, hence 1 where nothing overlaps: Clusters at 990 and 995
    // against video that ends at 1000 make it 3. It is 0 where no Cluster becomes a reference, as
    // with sound alone.
    int32_t overlapCount = 1;
    TAnalyseFailure failure = TAnalyseFailure::None;
    int failingEvent = -1;  // its index; -1 for the TimecodeScale's place
    bool acceptsAudioOnly = false;
    int64_t timecodeScale = DefaultTimecodeScale;
};

// A gap is measured from the end of the last video frame but reported from the reference Cluster's
// timestamp: 580 - 80 = 500 reaches the tolerance, and the gap reads 0 to 580, not 80 to 580. In
// the 100 µs case, block 400 is 40 ms and ends at 80 ms, so raw 10400, or 1040 ms, jumps by 960.
const Case Cases[] = {
    // The last frame at 40 ends at 80: a Cluster at 80 + d jumps by d.
    {"a jump of the tolerance is a gap",
     VideoAndSound,
     {Timecode(0), Block(1, 0), Block(1, 40), Timecode(580), Block(1, 0)},
     {{0, 580}}},
    {"a jump one below is none",
     VideoAndSound,
     {Timecode(0), Block(1, 0), Block(1, 40), Timecode(579), Block(1, 0)},
     {}},
    {"a late first Cluster is a gap from zero", VideoAndSound, {Timecode(5000)}, {{0, 5000}}},
    {"only the video's frames count",
     VideoAndSound,
     {Timecode(0), Block(1, 0), Block(2, 3000), Timecode(600)},
     {{0, 600}}},
    {"an overlapping Cluster keeps the gap's start",
     VideoAndSound,
     {Timecode(0), Block(1, 960), Timecode(1000), Block(1, 960), Timecode(1980), Timecode(9000)},
     {{1000, 9000}}},
    {"overlaps are counted until the next reference",
     VideoAndSound,
     {Timecode(0), Block(1, 960), Timecode(990), Timecode(995)},
     {},
     3},
    {"sound alone stops at its first Cluster",
     SoundAlone,
     {Block(2, 0), Timecode(0), Block(2, 0)},
     {},
     0,
     TAnalyseFailure::NoVideoTrack,
     1},
    {"sound alone is read whole when accepted",
     SoundAlone,
     {Timecode(0), Block(2, 0), Timecode(5000), Block(2, 0)},
     {},
     0,
     TAnalyseFailure::None,
     -1,
     true},
    {"a block of no track is damage",
     VideoAndSound,
     {Timecode(0), Block(1, 0), Block(7, 0)},
     {},
     1,
     TAnalyseFailure::Damaged,
     2},
    {"a time beyond what the analysis holds is damage",
     VideoAndSound,
     {Timecode(0), Timecode(static_cast<uint64_t>(MaxTimestampMs) + 1)},
     {},
     1,
     TAnalyseFailure::Damaged,
     1},
    {"a TimecodeScale of 0 is damage at its place",
     VideoAndSound,
     {Timecode(0)},
     {},
     0,
     TAnalyseFailure::Damaged,
     -1,
     false,
     0},
    {"times in a scale of 100 µs",
     VideoAndSound,
     {Timecode(0), Block(1, 400), Timecode(10400)},
     {{0, 1040}},
     1,
     TAnalyseFailure::None,
     -1,
     false,
     100'000},
};

// Not a multiple of 100, so it can't be mistaken for the place of an event.
constexpr qint64 ScalePlace = 7;

TEST(Timeline, TheGapRuleFromEventsAlone) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<TTrack>> tracks;
        for (const TrackSpec& spec : c.tracks) {
            // The reference stays valid while the vector grows, since the track itself lives on
            // the heap.
            auto& track = *tracks.emplace_back(std::make_unique<TTrack>());
            track.TrackNumber = spec.number;
            track.TrackType = spec.type;
            track.DefaultDuration = spec.defaultDuration;
        }
        std::vector<std::unique_ptr<TGap>> gaps;
        std::vector<std::pair<int64_t, int64_t>> told;
        TTimeline timeline(tracks, gaps);
        timeline.Start({.TimecodeScale = c.timecodeScale,
                        .TimecodeScaleStart = ScalePlace,
                        .GapTolerance = 500,
                        .AcceptsAudioOnly = c.acceptsAudioOnly,
                        .OnGapFound = [&told](int64_t s, int64_t e) { told.emplace_back(s, e); }});
        // Neither an index nor the -1 of failingEvent, so it means that no event was refused.
        int failed = -2;
        for (size_t i = 0; i < c.events.size(); ++i) {
            // A copy, because the table is const and the place has to be stamped on each event.
            TClusterEvent event = c.events[i];
            event.ElementStart = static_cast<qint64>(i) * 100;
            if (!timeline.Take(event)) {
                failed = static_cast<int>(i);
                break;
            }
        }
        EXPECT_EQ(timeline.Failure(), c.failure);
        if (c.failure != TAnalyseFailure::None) {
            // A failure has to show as a refused event even when its position is the scale's: with
            // a scale of 0, an event is refused but the place reported is 7.
            ASSERT_GE(failed, 0);
            EXPECT_EQ(timeline.FailurePosition(), c.failingEvent < 0 ? ScalePlace : failed * 100);
            if (c.failingEvent >= 0) {
                EXPECT_EQ(failed, c.failingEvent);
            }
        }
        // Gaps come out twice, through the callback and in the vector given to the constructor;
        // both must agree with the table in order and values.
        EXPECT_EQ(told, c.gaps);
        // Stops the test on a mismatch, as the loop below indexes both lists with the same i.
        ASSERT_EQ(gaps.size(), c.gaps.size());
        for (size_t i = 0; i < gaps.size(); ++i) {
            EXPECT_EQ(gaps[i]->StartTimecode, c.gaps[i].first);
            EXPECT_EQ(gaps[i]->EndTimecode, c.gaps[i].second);
        }
        EXPECT_EQ(timeline.GapCount(), static_cast<int32_t>(c.gaps.size()));
        EXPECT_EQ(timeline.OverlapCount(), c.overlapCount);
    }
}

TEST(Timeline, FramesLacedAndProgress) {
    std::vector<std::unique_ptr<TTrack>> tracks;
    auto& sound = *tracks.emplace_back(std::make_unique<TTrack>());
    sound.TrackNumber = 2;
    sound.TrackType = 2;
    sound.DefaultDuration = AacFrame;
    std::vector<std::unique_ptr<TGap>> gaps;
    std::vector<float> progress;
    TTimeline timeline(tracks, gaps);
    // Without a Duration, progress is the place of the Cluster's timestamp in the file.
    timeline.Start({.FileSize = 1000,
                    .AcceptsAudioOnly = true,
                    .OnProgress = [&progress](float percent) { progress.push_back(percent); }});
    // Halfway through the 1000 bytes of FileSize, which gives the 50 expected in progress; the
    // blocks add no entries of their own.
    TClusterEvent second = Timecode(1000);
    second.ElementStart = 500;
    for (const TClusterEvent& event : {Timecode(0), Block(2, 10, 2), second, Block(2, -5)})
        ASSERT_TRUE(timeline.Take(event));
    std::vector<QByteArray> lines;
    for (int i = 0; i < sound.Timecodes.Count(); ++i) lines.push_back(sound.Timecodes.Line(i));
    EXPECT_EQ(lines,
              (std::vector<QByteArray>{TimecodeFileHeader, "10", "31.333333", "52.666666", "995"}));
    // Blocks, not frames: the laced one counts once, though it wrote three of the four times.
    EXPECT_EQ(sound.BlockCount, 2);
    // The block at -5 lies before its own Cluster, 1000 - 5 = 995, and the Cluster's time stays at
    // 1000.
    EXPECT_EQ(sound.MaxTimecode, 995);
    EXPECT_EQ(progress, (std::vector<float>{0, 50}));
    EXPECT_EQ(timeline.ClusterTimecode(), 1000);
}

}  // namespace
