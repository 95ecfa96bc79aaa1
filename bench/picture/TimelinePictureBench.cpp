// How long the window takes to lay out and paint the timeline picture of an
// hour with 3,600 jumps (one a second) and as many drop-outs, at the window's
// size and at a full-screen width: the median of many paintings, in ms.
//
//   timeline-picture-bench [RUNS]
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "TimelinePicture.h"
#include "TimelineStrip.h"

namespace {

// Builds one pattern per second, with times in nanoseconds. For s = 2, video covers 2.0 to 2.5 s,
// audio 2.0 to 2.25 s and 2.333 to 2.5 s, the drop-out fills audio's hole between those two spans,
// and the gap runs from 2.5 to 3.0 s.
TTimelineModel HourOfJumps() {
    constexpr int64_t Second = 1000 * NsPerMs;
    TTimelineModel model;
    model.Precise = true;
    // One second past the last gap, which ends at 3600 s, so the picture closes on a stretch with
    // neither coverage nor marks.
    model.Extent = {0, 3601 * Second};
    TTimelineLane video{1, TLaneKind::Video, {}};
    TTimelineLane audio{2, TLaneKind::Audio, {}};
    TTimelineLane subtitles{3, TLaneKind::Subtitles, {}};
    for (int64_t s = 0; s < 3600; ++s) {
        video.Covered.push_back({s * Second, s * Second + Second / 2});
        audio.Covered.push_back({s * Second, s * Second + Second / 4});
        audio.Covered.push_back({s * Second + Second / 3, s * Second + Second / 2});
        // Start and end are equal, so the subtitle lane has to be drawn from spans of zero length.
        subtitles.Covered.push_back({s * Second, s * Second});
        model.Marks.push_back({TMarkKind::Gap, {s * Second + Second / 2, (s + 1) * Second}});
    }
    // A second loop puts all the drop-outs after all the gaps, so Marks is not in time order as a
    // whole.
    for (int64_t s = 0; s < 3600; ++s)
        model.Marks.push_back(
            {TMarkKind::Dropout, {s * Second + Second / 4, s * Second + Second / 3}, 1});
    model.Lanes = {video, audio, subtitles};
    return model;
}

// Runs must be at least 1, or the median would be read from an empty vector. Layout is timed
// together with painting, since DrawTimeline is called anew in each run.
double MedianMs(const TTimelineModel& Model, int Width, int Height, int Runs) {
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    for (int run = 0; run < Runs; ++run) {
        // Wiped before the clock starts, so every run paints on the same background and the fill
        // isn't counted.
        image.fill(Qt::lightGray);
        const auto start = std::chrono::steady_clock::now();
        QPainter painter(&image);
        PaintTimeline(painter, DrawTimeline(Model, {.Width = Width, .Height = Height}));
        // Ends the painting before the clock is read, so that finishing it falls within the
        // measured time.
        painter.end();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    // A full sort isn't needed: only the element at Runs / 2 must land in its place. With 200 runs
    // that is index 100, the upper of the two middle times.
    std::nth_element(times.begin(), times.begin() + Runs / 2, times.end());
    return times[static_cast<size_t>(Runs / 2)];
}

}  // namespace

int main(int argc, char** argv) {
    // Must be set before the application object exists, because Qt picks its platform plugin while
    // constructing it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Text that is not a number converts to 0 and is raised to 1, which keeps MedianMs within its
    // precondition.
    const int runs = app.arguments().size() > 1 ? std::max(1, app.arguments().at(1).toInt()) : 200;
    const TTimelineModel model = HourOfJumps();
    std::printf("timeline picture, 3,600 jumps and 3,600 drop-outs in three lanes, %d runs:\n",
                runs);
    for (const auto& [width, height] : {std::pair{548, 37}, std::pair{1900, 37}}) {
        std::printf("  %4d x %d px: %.2f ms (median; the goal is under 20 ms)\n", width, height,
                    MedianMs(model, width, height, runs));
    }
    // The goal is only printed: a slow result doesn't change the exit code.
    return 0;
}
