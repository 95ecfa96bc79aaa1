/*
 * Turns a FileReport into a picture of its tracks over time. TimelineModel gathers lanes, marks
 * and the stretch of time they span; DrawTimeline then lays them out in pixels as boxes and texts,
 * with TAxis giving the columns, TLaneGeometry the rows and TBoxRow merging spans too close to
 * tell apart. The order of the boxes matters: later ones lie on top, and TimelineTipAt searches
 * from the end to find what the pointer is over. Boxes refer to marks and lanes by index, so a
 * drawing has to be used with the model it was made from.
 */
#include "TimelinePicture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A mark narrower than this would not be seen.
constexpr int MinMarkWidth = 2;
// The frame's colour shows through this row, as a line between lanes.
constexpr int LaneGap = 1;
// Hovering a mark of two pixels is easier with a pixel's slack on each side.
constexpr int MarkSlack = 1;

TLaneKind KindOf(uint8_t TrackType) {
    switch (TrackType) {
        case TrackTypeVideo:
            return TLaneKind::Video;
        case TrackTypeAudio:
            return TLaneKind::Audio;
        case TrackTypeSubtitle:
            return TLaneKind::Subtitles;
        default:
            return TLaneKind::Other;
    }
}

// Lanes of kind Other share the subtitles' colour, which is why AddLegend names that colour for
// either kind.
uint32_t CoveredColour(TLaneKind Kind) {
    switch (Kind) {
        case TLaneKind::Video:
            return TimelineColour::Video;
        case TLaneKind::Audio:
            return TimelineColour::Audio;
        default:
            return TimelineColour::Subtitles;
    }
}

// Spans are half-open, so two that merely touch, such as 0-10 and 10-20, do not overlap.
bool Overlap(const TTimeSpan& A, int64_t Start, int64_t End) {
    return A.Start < End && Start < A.End;
}

// From the timeline's time to the picture's columns.
struct TAxis {
    int Left = 0;
    int Right = 0;  // past the last column
    int64_t Start = 0;
    // X divides by this, so it must not be zero; DrawTimeline keeps it at 1 or more.
    int64_t Length = 1;

    // Start falls on Left and Start + Length on Right: with Left 1, Right 101, Start 0 and Length
    // 1000, time 500 gives 1 + 500 * 100 / 1000 = 51. The conversion to double comes before the
    // multiplication, so nanoseconds times pixels cannot overflow an integer.
    double X(int64_t Ns) const {
        return Left +
               static_cast<double>(Ns - Start) * (Right - Left) / static_cast<double>(Length);
    }
};

// Boxes of one colour in one band, from spans in time order: spans that the
// picture cannot tell apart become one box.
class TBoxRow {
public:
    // Boxes and Axis are kept by reference and must outlive the row.
    TBoxRow(std::vector<TPictureBox>& Boxes, const TAxis& Axis, int Y, int Height, uint32_t Colour,
            int Lane, int MinWidth)
        : FBoxes(Boxes),
          FAxis(Axis),
          FY(Y),
          FHeight(Height),
          FColour(Colour),
          FLane(Lane),
          FMinWidth(MinWidth) {}

    // Each span is compared with the row's last box alone, so spans have to come in order of time.
    // Mark is an index into the model's marks, or -1 for plain coverage.
    void Add(const TTimeSpan& Span, int Mark = -1) {
        // Rounding down here and up for the end takes in each column the span touches, even in
        // part.
        int x0 = static_cast<int>(std::floor(FAxis.X(Span.Start)));
        int x1 = std::max(x0 + FMinWidth, static_cast<int>(std::ceil(FAxis.X(Span.End))));
        x1 = std::min(x1, FAxis.Right);
        // A narrow box at the right edge grows to the left instead: with Right 100 and a minimum
        // of 2, a span from 99.5 to 100 first gets 99-101, is cut to 100, and ends as 98-100.
        x0 = std::max(FAxis.Left, std::min(x0, x1 - FMinWidth));
        const int marks = Mark >= 0 ? 1 : 0;
        // Touching counts as joined: after a box at 10 of width 5, a span starting at 15 widens
        // it, while one at 16 opens a new box.
        if (FLast < FBoxes.size() && x0 <= FBoxes[FLast].X + FBoxes[FLast].Width) {
            TPictureBox& last = FBoxes[FLast];
            // A span that ends inside the box must not shrink it.
            last.Width = std::max(last.Width, x1 - last.X);
            // The first mark of a merged box gives its tip; the later ones are only counted.
            if (last.Mark < 0) last.Mark = Mark;
            last.MarkCount += marks;
            return;
        }
        // An index, since push_back may move the boxes, and other rows add to the same vector.
        FLast = FBoxes.size();
        FBoxes.push_back({x0, FY, x1 - x0, FHeight, FColour, FLane, Mark, marks});
    }

private:
    std::vector<TPictureBox>& FBoxes;
    const TAxis& FAxis;
    int FY;
    int FHeight;
    uint32_t FColour;
    int FLane;
    int FMinWidth;
    // Beyond any real index, so the first Add opens a box instead of widening one of another row.
    size_t FLast = std::numeric_limits<size_t>::max();
};

struct TLaneGeometry {
    int Top = 0;
    int Height = 0;  // of one lane
    int Count = 0;

    // With Top 1 and Height 10, lane 2 starts at 1 + 2 * 11 = 23.
    int Y(int Lane) const { return Top + Lane * (Height + LaneGap); }
    // The row just past the last lane, without the gap that would follow it: three such lanes end
    // at 34 - 1 = 33.
    int Bottom() const { return Y(Count) - LaneGap; }
};

int TextRow(const TTimelineSize& Size) { return Size.FontPixels + 4; }
int LegendRow(const TTimelineSize& Size) { return Size.Legend ? Size.FontPixels + 6 : 0; }
// Room for "subtitles 12".
int NameColumn(const TTimelineSize& Size) { return Size.FontPixels * 6; }
bool NamesFit(int LaneHeight, const TTimelineSize& Size) {
    return LaneHeight >= Size.FontPixels + 2;
}

QString LaneLabel(const TTimelineLane& Lane) {
    switch (Lane.Kind) {
        case TLaneKind::Video:
            return QStringLiteral("video ") + QString::number(Lane.TrackNumber);
        case TLaneKind::Audio:
            return QStringLiteral("audio ") + QString::number(Lane.TrackNumber);
        case TLaneKind::Subtitles:
            return QStringLiteral("subtitles ") + QString::number(Lane.TrackNumber);
        case TLaneKind::Other:
            break;
    }
    return QStringLiteral("track ") + QString::number(Lane.TrackNumber);
}

// Lengths are in nanoseconds, so 1,500,000,000 reads "(1.500 s)".
QString SpanText(const TTimeSpan& Span) {
    return SpanTimeText(Span.Start) + u'-' + SpanTimeText(Span.End) + QStringLiteral(" (") +
           QString::number(static_cast<double>(Span.Length()) / 1e9, 'f', 3) +
           QStringLiteral(" s)");
}

// The colours the picture uses, named in a line under it.
void AddLegend(const TTimelineModel& Model, const TTimelineSize& Size, int Y,
               TTimelineDrawing& Drawing) {
    // Only colours that the model gives a reason to draw are collected, in a fixed order.
    std::vector<std::pair<uint32_t, QString>> items;
    const auto hasLane = [&Model](TLaneKind Kind) {
        return std::any_of(Model.Lanes.begin(), Model.Lanes.end(),
                           [Kind](const TTimelineLane& Lane) { return Lane.Kind == Kind; });
    };
    const auto hasMark = [&Model](TMarkKind Kind) {
        return std::any_of(Model.Marks.begin(), Model.Marks.end(),
                           [Kind](const TTimelineMark& Mark) { return Mark.Kind == Kind; });
    };
    if (hasLane(TLaneKind::Video))
        items.emplace_back(TimelineColour::Video, QStringLiteral("video frames"));
    if (hasLane(TLaneKind::Audio))
        items.emplace_back(TimelineColour::Audio, QStringLiteral("audio frames"));
    if (hasLane(TLaneKind::Subtitles) || hasLane(TLaneKind::Other))
        items.emplace_back(TimelineColour::Subtitles, QStringLiteral("subtitles"));
    // In precise mode the same marks stand for jumps, so the word changes while the colour stays.
    if (hasMark(TMarkKind::Gap))
        items.emplace_back(TimelineColour::Gap,
                           Model.Precise ? QStringLiteral("jump") : QStringLiteral("gap"));
    if (hasMark(TMarkKind::ExtraJump))
        items.emplace_back(TimelineColour::ExtraJump, QStringLiteral("jump (precise mode)"));
    if (hasMark(TMarkKind::Dropout))
        items.emplace_back(TimelineColour::Dropout, QStringLiteral("drop-out"));
    const int square = Size.FontPixels - 2;
    int x = 1;
    // Each square stands on the text's baseline. At 10 font pixels, "gap" after x = 1 moves x on
    // by 8 + 4 + 18 + 12, to 43.
    for (const auto& [colour, text] : items) {
        Drawing.Boxes.push_back({x, Y - square, square, square, colour});
        Drawing.Texts.push_back({x + square + 4, Y, TTextAnchor::Start, text});
        // Wide enough for Arial and its substitutes at this size.
        x += square + 4 + static_cast<int>(text.size() * Size.FontPixels * 0.6) + 12;
    }
}

}  // namespace

TTimelineModel TimelineModel(const FileReport& Report) {
    TTimelineModel model;
    model.Precise = Report.precise;
    // Starting both at zero keeps time zero in the picture: a first frame at 5 s leaves an empty
    // stretch before it, and a negative time moves the start further left.
    int64_t start = 0;
    int64_t end = 0;
    const auto take = [&start, &end](const TTimeSpan& Span) {
        start = std::min(start, Span.Start);
        end = std::max(end, Span.End);
    };
    // One lane per track, in the report's order; a lane's index is what marks and boxes refer to
    // later.
    for (const TrackReport& track : Report.tracks) {
        model.Lanes.push_back({track.track, KindOf(track.trackType), track.covered});
        for (const TTimeSpan& span : track.covered) take(span);
    }
    for (const GapReport& gap : Report.gaps) {
        model.Marks.push_back({TMarkKind::Gap, {gap.startNs, gap.endNs}});
        take(model.Marks.back().Span);
    }
    // The extra jumps are those the precise mode would add, so they are marked only when the
    // report was made without it.
    if (!Report.precise) {
        for (const SpanReport& jump : Report.jumps) {
            const TTimeSpan span{jump.startNs, jump.endNs};
            const bool inGap = std::any_of(
                Report.gaps.begin(), Report.gaps.end(),
                [&span](const GapReport& Gap) { return Overlap(span, Gap.startNs, Gap.endNs); });
            // The gap's own mark already covers this place.
            if (inGap) continue;
            model.Marks.push_back({TMarkKind::ExtraJump, span});
            take(span);
        }
    }
    for (const DropoutReport& dropout : Report.dropouts) {
        const auto lane = std::find_if(
            model.Lanes.begin(), model.Lanes.end(),
            [&dropout](const TTimelineLane& Lane) { return Lane.TrackNumber == dropout.track; });
        // Without a lane there is no row to draw the drop-out in.
        if (lane == model.Lanes.end()) continue;
        model.Marks.push_back({TMarkKind::Dropout,
                               {dropout.startNs, dropout.endNs},
                               static_cast<int>(lane - model.Lanes.begin())});
        take(model.Marks.back().Span);
    }
    // A file without a frame still has a picture, of one empty second.
    model.Extent = {start, end > start ? end : start + 1000 * NsPerMs};
    return model;
}

// The reverse of the sums in DrawTimeline, with lanes two pixels taller than NamesFit asks. For
// two lanes at 10 font pixels without a legend it gives 2 + 28 + 1 + 14 = 45, from which
// DrawTimeline gets back a lane height of (30 - 1 - 1) / 2 = 14.
int TimelineHeightWithNames(const TTimelineModel& Model, const TTimelineSize& Size) {
    const int lanes = std::max<int>(1, static_cast<int>(Model.Lanes.size()));
    const int laneHeight = Size.FontPixels + 4;
    return 2 + lanes * laneHeight + (lanes - 1) * LaneGap + TextRow(Size) + LegendRow(Size);
}

TTimelineDrawing DrawTimeline(const TTimelineModel& Model, const TTimelineSize& Size) {
    TTimelineDrawing drawing;
    drawing.Size = Size;
    std::vector<TPictureBox>& boxes = drawing.Boxes;

    TLaneGeometry lanes;
    // A model without lanes still gets one empty lane, which also keeps the division below from
    // dividing by zero.
    lanes.Count = std::max<int>(1, static_cast<int>(Model.Lanes.size()));
    lanes.Top = 1;
    const int bottom = Size.Height - TextRow(Size) - LegendRow(Size) - 1;
    // A lane keeps at least one row however many there are, so in a low picture the lanes can
    // reach past bottom.
    lanes.Height = std::max(1, (bottom - lanes.Top - (lanes.Count - 1) * LaneGap) / lanes.Count);
    // Lanes share one height, so either all of them are named or none.
    const bool names = NamesFit(lanes.Height, Size) && !Model.Lanes.empty();

    TAxis axis;
    axis.Left = names ? NameColumn(Size) : 1;
    // At least one column wide, even when the names take up the whole width.
    axis.Right = std::max(axis.Left + 1, Size.Width - 1);
    axis.Start = Model.Extent.Start;
    axis.Length = std::max<int64_t>(Model.Extent.Length(), 1);

    // One pixel larger than the lanes on each side and added first, so that the lanes cover all
    // but its border and the gaps between them.
    boxes.push_back({axis.Left - 1, lanes.Top - 1, axis.Right - axis.Left + 2,
                     lanes.Bottom() - lanes.Top + 2, TimelineColour::Frame});
    for (int lane = 0; lane < lanes.Count; ++lane)
        boxes.push_back({axis.Left, lanes.Y(lane), axis.Right - axis.Left, lanes.Height,
                         TimelineColour::Empty,
                         lane < static_cast<int>(Model.Lanes.size()) ? lane : -1});
    for (size_t lane = 0; lane < Model.Lanes.size(); ++lane) {
        const TTimelineLane& source = Model.Lanes[lane];
        const int index = static_cast<int>(lane);
        // A row of its own for each lane, as spans of different lanes must not merge.
        TBoxRow row(boxes, axis, lanes.Y(index), lanes.Height, CoveredColour(source.Kind), index,
                    1);
        for (const TTimeSpan& span : source.Covered) row.Add(span);
        if (names)
            drawing.Texts.push_back({2, lanes.Y(index) + (lanes.Height + Size.FontPixels) / 2 - 1,
                                     TTextAnchor::Start, LaneLabel(source)});
    }

    // The marks, the most telling last, on top.
    const int allHeight = lanes.Bottom() - lanes.Top;
    // Marks that concern the whole file run across all lanes and belong to none, hence the -1.
    TBoxRow extraJumps(boxes, axis, lanes.Top, allHeight, TimelineColour::ExtraJump, -1,
                       MinMarkWidth);
    // The loops over the marks pass m, the place in Model.Marks, because MarkTip looks the mark up
    // by it.
    for (size_t m = 0; m < Model.Marks.size(); ++m) {
        if (Model.Marks[m].Kind == TMarkKind::ExtraJump)
            extraJumps.Add(Model.Marks[m].Span, static_cast<int>(m));
    }
    // One row per lane, in lane order, so that a mark's Lane picks its row directly.
    std::vector<TBoxRow> dropouts;
    for (int lane = 0; lane < static_cast<int>(Model.Lanes.size()); ++lane)
        dropouts.emplace_back(boxes, axis, lanes.Y(lane), lanes.Height, TimelineColour::Dropout,
                              lane, MinMarkWidth);
    for (size_t m = 0; m < Model.Marks.size(); ++m) {
        const TTimelineMark& mark = Model.Marks[m];
        if (mark.Kind == TMarkKind::Dropout && mark.Lane >= 0 &&
            mark.Lane < static_cast<int>(dropouts.size()))
            dropouts[static_cast<size_t>(mark.Lane)].Add(mark.Span, static_cast<int>(m));
    }
    // Added after the other marks, so a gap lies on top and is the first that TimelineTipAt finds.
    TBoxRow gaps(boxes, axis, lanes.Top, allHeight, TimelineColour::Gap, -1, MinMarkWidth);
    for (size_t m = 0; m < Model.Marks.size(); ++m) {
        if (Model.Marks[m].Kind == TMarkKind::Gap)
            gaps.Add(Model.Marks[m].Span, static_cast<int>(m));
    }

    // Counted from where the lanes really end, since rounding their height down can leave rows
    // unused above bottom.
    const int timesBaseline = lanes.Bottom() + 1 + TextRow(Size) - 3;
    drawing.Texts.push_back(
        {axis.Left, timesBaseline, TTextAnchor::Start, SpanTimeText(Model.Extent.Start)});
    drawing.Texts.push_back(
        {axis.Right, timesBaseline, TTextAnchor::End, SpanTimeText(Model.Extent.End)});
    if (Size.Legend) AddLegend(Model, Size, timesBaseline + LegendRow(Size), drawing);
    return drawing;
}

// The longer form, for tips; LaneLabel gives the short one that fits the name column.
QString LaneName(const TTimelineLane& Lane) {
    QString name = QStringLiteral("track ") + QString::number(Lane.TrackNumber);
    switch (Lane.Kind) {
        case TLaneKind::Video:
            return name + QStringLiteral(" (video)");
        case TLaneKind::Audio:
            return name + QStringLiteral(" (audio)");
        case TLaneKind::Subtitles:
            return name + QStringLiteral(" (subtitles)");
        case TLaneKind::Other:
            break;
    }
    return name;
}

// Mark must be an index into Model.Marks; at() throws for any other.
QString MarkTip(const TTimelineModel& Model, int Mark) {
    const TTimelineMark& mark = Model.Marks.at(static_cast<size_t>(Mark));
    switch (mark.Kind) {
        case TMarkKind::Gap:
            return Model.Precise ? QStringLiteral("Jump ") + SpanText(mark.Span) +
                                       QStringLiteral(": the repair closes it")
                                 : QStringLiteral("Gap ") + SpanText(mark.Span) +
                                       QStringLiteral(": the repair cuts it out");
        case TMarkKind::ExtraJump:
            return QStringLiteral("Jump ") + SpanText(mark.Span) +
                   QStringLiteral(", found frame by frame: the precise mode closes it");
        case TMarkKind::Dropout:
            return QStringLiteral("Drop-out of ") +
                   LaneName(Model.Lanes.at(static_cast<size_t>(mark.Lane))) + u' ' +
                   SpanText(mark.Span) + QStringLiteral(": kept as it is");
    }
    return {};
}

// Marks are tried before lanes in a pass of their own, so the slack around a narrow mark wins over
// the lane beneath it. Empty when the point is on neither.
QString TimelineTipAt(const TTimelineModel& Model, const TTimelineDrawing& Drawing, int X, int Y) {
    // Slack widens a box sideways only: one at 50 of width 2 answers from 49 to 52 with a slack of
    // 1.
    const auto inside = [X, Y](const TPictureBox& Box, int Slack) {
        return X >= Box.X - Slack && X < Box.X + Box.Width + Slack && Y >= Box.Y &&
               Y < Box.Y + Box.Height;
    };
    const auto& boxes = Drawing.Boxes;
    for (auto box = boxes.rbegin(); box != boxes.rend(); ++box) {
        if (box->Mark < 0 || !inside(*box, MarkSlack)) continue;
        QString tip = MarkTip(Model, box->Mark);
        // MarkCount includes the mark already described, so three merged marks read "and 2 more".
        if (box->MarkCount > 1)
            tip += QStringLiteral("\nand %1 more at this place").arg(box->MarkCount - 1);
        return tip;
    }
    for (auto box = boxes.rbegin(); box != boxes.rend(); ++box) {
        // No slack here, so a point in the line between two lanes names neither.
        if (box->Lane >= 0 && inside(*box, 0))
            return LaneName(Model.Lanes.at(static_cast<size_t>(box->Lane)));
    }
    return {};
}
