// The frame-level check on tracks built in memory: what is a jump and what is a
// drop-out, frame lengths, and where the closing moves a timestamp.

#include <gtest/gtest.h>

#include <cmath>

#include "Jumps.h"

namespace {

// Feeds hand-made frame times to the jump check and compares the spans it finds to the nanosecond.
// The tables hold milliseconds; MakeTracks turns them into sorted tracks and Ms turns the expected
// spans into nanoseconds, both by the same rounding, so plain equality is enough. A pause common
// to picture and sound is expected as a jump, a pause of one track alone as a drop-out. The later
// tests take single steps: frame length, timeline end, jumps set against gaps, moved timestamps
// and their texts. The tests share no state.
constexpr uint8_t Subtitles = 0x11;

// Mixed units: the frame times are milliseconds, the default duration is nanoseconds. A duration
// of 0 stands for a track without one, whose frame length must come from the distances between its
// frames.
struct TrackSpec {
    int32_t number;
    uint8_t type;
    int64_t defaultDurationNs;
    std::vector<double> ms;  // frame timestamps
};

// Includes the end: Every(40, 0, 960) gives 25 times. The 1e-9 keeps a last time that repeated
// adding has pushed a hair past the end. The step must be above 0, or the loop does not finish; a
// start after the end gives an empty list.
std::vector<double> Every(double step, double from, double to) {
    std::vector<double> times;
    for (double t = from; t <= to + 1e-9; t += step) times.push_back(t);
    return times;
}

// Appends without sorting, so a list may step back in time or hold the same time twice; MakeTracks
// sorts later.
std::vector<double> Join(std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::unique_ptr<TTrack>> MakeTracks(const std::vector<TrackSpec>& specs) {
    std::vector<std::unique_ptr<TTrack>> tracks;
    for (const TrackSpec& spec : specs) {
        auto track = std::make_unique<TTrack>();
        track->TrackNumber = spec.number;
        track->TrackType = spec.type;
        track->DefaultDuration = spec.defaultDurationNs;
        for (const double ms : spec.ms) {
            const int64_t ns = std::llround(ms * 1e6);
            // Whole milliseconds go in as a block's time, which is counted in milliseconds;
            // anything finer would lose its fraction there and goes in as a laced frame in
            // nanoseconds. 40 ms becomes AddBlock(40), 21.333333 ms becomes AddLacedFrame(0,
            // 21333333).
            if (ns % NsPerMs == 0) {
                track->Timecodes.AddBlock(ns / NsPerMs);
            } else {
                track->Timecodes.AddLacedFrame(0, ns);
            }
        }
        // Needed because a table may list times out of order: the laced case joins 0 to 900 twice,
        // and distances between neighbours mean nothing until equal times stand together.
        track->Timecodes.Sort();
        tracks.push_back(std::move(track));
    }
    return tracks;
}

struct Span {
    int64_t startNs;
    int64_t endNs;
};
// Rounds instead of cutting off: a product such as 1023.999984 * 1e6 may come out just below the
// whole number and would then be one nanosecond short.
Span Ms(double start, double end) { return {std::llround(start * 1e6), std::llround(end * 1e6)}; }

TEST(FrameCheck, JumpsAndDropoutsByTheirDefinitions) {
    constexpr int64_t Video40 = 40'000'000;
    constexpr int64_t Audio20 = 20'000'000;
    struct Dropout {
        int32_t track;
        // The track's whole pause, including the part a jump already covers: with a jump from 1000
        // to 2400, a picture missing until 3000 is still expected as 1000 to 3000.
        Span span;
    };
    struct Case {
        const char* name;
        std::vector<TrackSpec> tracks;
        int tolerance;
        std::vector<Span> jumps;
        std::vector<Dropout> dropouts;
    };
    // A pause runs from the end of the last frame, not from its timestamp: frames of 40 ms up to
    // 960 end at 1000, so a next frame at 1500 leaves exactly 500. For a drop-out beside a jump
    // only the part outside the jump counts against the tolerance: 3000 - 2400 = 600 reaches 500,
    // 3000 - 2600 = 400 does not.
    const Case cases[] = {
        {"picture and sound without a pause",
         {{1, TrackTypeVideo, Video40, Every(40, 0, 960)},
          {2, TrackTypeAudio, Audio20, Every(20, 0, 980)}},
         500,
         {},
         {}},
        {"a pause of exactly the tolerance is a jump",
         {{1, TrackTypeVideo, Video40, Join(Every(40, 0, 960), Every(40, 1500, 2000))}},
         500,
         {Ms(1000, 1500)},
         {}},
        {"one millisecond below the tolerance is none",
         {{1, TrackTypeVideo, Video40, Join(Every(40, 0, 960), Every(40, 1500, 2000))}},
         501,
         {},
         {}},
        // 48 frames of 21.333333 ms end at 1023.999984, not at 48 × 21 = 1008.
        {"the frame length is exact, not whole milliseconds",
         {{1, TrackTypeAudio, 21'333'333, Join(Every(21.333333, 0, 1002.67), {2024})}},
         500,
         {Ms(1023.999984, 2024)},
         {}},
        // Without DefaultDuration a frame lasts the median distance: 40 here,
        // not the 640 of the pause nor the mean of all distances.
        {"without DefaultDuration the median distance",
         {{1, TrackTypeVideo, 0, Join(Every(40, 0, 960), Every(40, 1600, 2560))}},
         500,
         {Ms(1000, 1600)},
         {}},
        // mkvmerge laces Vorbis and Opus without a DefaultDuration: every frame of
        // a block has the block's time, and the block lasts until the next.
        {"laced frames without DefaultDuration last the distance between blocks",
         {{1, TrackTypeAudio, 0, Join(Join(Every(100, 0, 900), Every(100, 0, 900)), {2000})}},
         500,
         {Ms(1000, 2000)},
         {}},
        {"at a tolerance of 0, only a pause",
         {{1, TrackTypeVideo, Video40, Join(Every(40, 0, 960), Every(40, 1001, 2001))}},
         0,
         {Ms(1000, 1001)},
         {}},
        {"a first frame at the tolerance gives a jump from 0",
         {{1, TrackTypeVideo, Video40, Every(40, 500, 1000)}},
         500,
         {Ms(0, 500)},
         {}},
        {"a first frame before the tolerance gives none",
         {{1, TrackTypeVideo, Video40, Every(40, 499, 1000)}},
         500,
         {},
         {}},
        {"the picture pauses, the sound goes on",
         {{1, TrackTypeVideo, Video40, Join(Every(40, 0, 960), Every(40, 3000, 3960))},
          {2, TrackTypeAudio, Audio20, Every(20, 0, 3980)}},
         500,
         {},
         {{1, Ms(1000, 3000)}}},
        {"the sound pauses under running picture",
         {{1, TrackTypeVideo, Video40, Every(40, 0, 3960)},
          {2, TrackTypeAudio, Audio20, Join(Every(20, 0, 980), Every(20, 2000, 3980))}},
         500,
         {},
         {{2, Ms(1000, 2000)}}},
        // Both pause from 1000; the sound comes back at 2400, the picture at 3000:
        // 600 ms of the picture's pause lie outside the jump.
        {"a longer pause of one track is a jump and a drop-out",
         {{1, TrackTypeVideo, Video40, Join(Every(40, 0, 960), Every(40, 3000, 3960))},
          {2, TrackTypeAudio, Audio20, Join(Every(20, 0, 980), Every(20, 2400, 3980))}},
         500,
         {Ms(1000, 2400)},
         {{1, Ms(1000, 3000)}}},
        {"what lies outside the jump must reach the tolerance",
         {{1, TrackTypeVideo, Video40, Join(Every(40, 0, 960), Every(40, 3000, 3960))},
          {2, TrackTypeAudio, Audio20, Join(Every(20, 0, 980), Every(20, 2600, 3980))}},
         500,
         {Ms(1000, 2600)},
         {}},
        {"subtitles do not fill the timeline",
         {{1, TrackTypeVideo, Video40, Join(Every(40, 0, 960), Every(40, 5000, 5960))},
          {3, Subtitles, 0, {2000, 3000}}},
         500,
         {Ms(1000, 5000)},
         {}},
        {"several jumps, from 0.6 s to two minutes",
         {{1, TrackTypeVideo, Video40,
           Join(Join(Every(40, 0, 960), Every(40, 1600, 2560)), Every(40, 120000, 121000))},
          {2, TrackTypeAudio, Audio20,
           Join(Join(Every(20, 0, 980), Every(20, 1600, 2580)), Every(20, 120000, 121000))}},
         500,
         {Ms(1000, 1600), Ms(2600, 120000)},
         {}},
    };
    for (const Case& c : cases) {
        const auto tracks = MakeTracks(c.tracks);
        const TFrameCheck check = CheckFrames(tracks, c.tolerance);
        // Stops the test on a wrong count, since the loop below would otherwise index past the end
        // of the spans found.
        ASSERT_EQ(check.Jumps.size(), c.jumps.size()) << c.name;
        for (size_t i = 0; i < c.jumps.size(); ++i) {
            EXPECT_EQ(check.Jumps[i].Start, c.jumps[i].startNs) << c.name << ", jump " << i;
            EXPECT_EQ(check.Jumps[i].End, c.jumps[i].endNs) << c.name << ", jump " << i;
        }
        ASSERT_EQ(check.Dropouts.size(), c.dropouts.size()) << c.name;
        for (size_t i = 0; i < c.dropouts.size(); ++i) {
            EXPECT_EQ(check.Dropouts[i].TrackNumber, c.dropouts[i].track) << c.name;
            EXPECT_EQ(check.Dropouts[i].Span.Start, c.dropouts[i].span.startNs) << c.name;
            EXPECT_EQ(check.Dropouts[i].Span.End, c.dropouts[i].span.endNs) << c.name;
        }
    }
}

TEST(FrameCheck, FrameLengthAndTimelineEnd) {
    const auto tracks = MakeTracks({{1, TrackTypeVideo, 0, {0, 40, 80, 1000}},
                                    {2, TrackTypeAudio, 21'333'333, {0, 1021.333333}},
                                    {3, Subtitles, 0, {5000}}});
    // The distances are 40, 40 and 920: their median is 40, their mean would be about 333.
    EXPECT_EQ(FrameLength(*tracks[0]), 40 * NsPerMs);
    // A given duration wins over the only distance in this track, 1021.333333 ms. The sound
    // therefore ends at 1042.666666 ms, later than the picture's 1000 + 40.
    EXPECT_EQ(FrameLength(*tracks[1]), 21'333'333);
    // The subtitle at 5000 does not lengthen the timeline.
    EXPECT_EQ(TimelineEnd(tracks), 1021'333'333 + 21'333'333);
}

TEST(FrameCheck, JumpsAsGapsAndJumpsOutsideTheGaps) {
    // Marked as a gap is: longer than the tolerance, not equal to it.
    const TGap exact = JumpGap({Ms(1000, 1500).startNs, Ms(1000, 1500).endNs}, 500);
    EXPECT_EQ(exact.Description(), "00:00:01.000-00:00:01.500");
    // Both descriptions show the same times because 999.5 is rounded to 1000 in the text. The
    // colour must come from the finer values: 500.5 ms is longer than 500, while the rounded times
    // are just 500 apart.
    const TGap longer = JumpGap({Ms(999.5, 1500).startNs, Ms(999.5, 1500).endNs}, 500);
    EXPECT_EQ(longer.Description(), "<color Maroon>00:00:01.000-00:00:01.500</color>");

    std::vector<std::unique_ptr<TGap>> gaps;
    gaps.push_back(std::make_unique<TGap>("", "", true));
    // Gaps are kept in milliseconds and jumps in nanoseconds, so the comparison has to convert.
    // This gap runs from 10 s to 20 s.
    gaps.back()->StartTimecode = 10000;
    gaps.back()->EndTimecode = 20000;
    // Each jump is paired with the count expected outside the gap. One shared millisecond is
    // enough to belong to it; merely touching an end is not.
    const std::pair<Span, int> cases[] = {
        {Ms(12000, 15000), 0},  // inside
        {Ms(9000, 10001), 0},   // overlapping its start
        {Ms(19999, 25000), 0},  // overlapping its end
        {Ms(5000, 10000), 1},   // ending where it starts
        {Ms(20000, 21000), 1},  // starting where it ends
    };
    for (const auto& [jump, outside] : cases) {
        EXPECT_EQ(JumpsOutsideGaps({{jump.startNs, jump.endNs}}, gaps), outside) << jump.startNs;
        // With no gaps to compare against, each of these jumps counts as outside.
        EXPECT_EQ(JumpsOutsideGaps({{jump.startNs, jump.endNs}}, {}), 1);
    }
}

TEST(ClosingJumps, LaterTimestampsMoveBackByTheJumpsBeforeThem) {
    const std::vector<TTimeSpan> jumps = {{Ms(1000, 5000).startNs, Ms(1000, 5000).endNs},
                                          {Ms(6000, 6500).startNs, Ms(6000, 6500).endNs}};
    // The jumps take out 4000 and 500 ms. A time after both moves by the sum, 7000.5 - 4500 =
    // 2500.5. A time inside a jump falls to that jump's start, itself already moved: 6200 goes to
    // 6000 - 4000 = 2000, the same place as 6000 and 6500.
    const std::pair<double, double> cases[] = {
        {0, 0},       {999, 999},   {1000, 1000},  // before the first jump, and its start
        {3000, 1000},                              // a subtitle inside a jump: to its start
        {5000, 1000}, {5500, 1500}, {6000, 2000}, {6200, 2000}, {6500, 2000}, {7000.5, 2500.5},
    };
    for (const auto& [before, after] : cases) {
        EXPECT_EQ(ClosedTimestamp(std::llround(before * 1e6), jumps), std::llround(after * 1e6))
            << before;
    }
}

TEST(ClosingJumps, TimestampTexts) {
    EXPECT_EQ(MsNumberText(0), "0");
    EXPECT_EQ(MsNumberText(30000 * NsPerMs), "30000");
    // Six decimals appear as soon as the value is not a whole millisecond, so no nanosecond is
    // lost.
    EXPECT_EQ(MsNumberText(1'023'999'984), "1023.999984");
    EXPECT_EQ(MsNumberText(-20 * NsPerMs), "-20");
    // The sign has to be written separately from the whole part, which is 0 here and carries none.
    EXPECT_EQ(MsNumberText(-500'000), "-0.500000");
    // This text is rounded to the nearest millisecond, not cut: 1023.999984 reads as 1.024 s.
    EXPECT_EQ(SpanTimeText(1'023'999'984), "00:00:01.024");
    EXPECT_EQ(SpanTimeText(20'010'666'667), "00:00:20.011");
}

}  // namespace
